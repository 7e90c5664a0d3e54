#pragma once
// An operation sent to a thread of a note window: a named note-library wrapper with its
// arity, called with a list of copied arguments. Nothing but these copies crosses threads.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace iw::note {

struct NoteOperation {
    QString name;
    int arity = 0;
    std::function<QVariant(const QVariantList&)> invoke;  // given exactly `arity` arguments
};

namespace detail {

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Arguments = std::tuple<std::decay_t<A>...>;
    static constexpr std::size_t arity = sizeof...(A);
};

template <auto F, std::size_t... I>
QVariant callWith(const QVariantList& args, std::index_sequence<I...>) {
    using S = Signature<decltype(F)>;
    if constexpr (std::is_void_v<typename S::Result>) {
        F(args[I].template value<std::tuple_element_t<I, typename S::Arguments>>()...);
        return {};
    } else {
        return QVariant::fromValue(F(args[I].template value<std::tuple_element_t<I, typename S::Arguments>>()...));
    }
}

}  // namespace detail

// The operation of a plain function, named as the library wrapper it is.
template <auto F>
NoteOperation operationOf(QString name) {
    constexpr std::size_t arity = detail::Signature<decltype(F)>::arity;
    return {std::move(name), static_cast<int>(arity),
            [](const QVariantList& args) { return detail::callWith<F>(args, std::make_index_sequence<arity>()); }};
}

// Calls the operation with the list's elements in list order: none for an empty list, up to
// ten; a longer list calls nothing and yields null. A list that does not match the
// operation's arity throws IwError.
QVariant handleSubMethod(const NoteOperation& operation, const QVariantList& args);

}  // namespace iw::note
