#pragma once
// Either a failure or a value: what an operation answers when its caller branches on the
// outcome instead of catching an error. The failure type is the caller's (the note package's
// failures, for one).

#include <utility>
#include <variant>

namespace iw {

template <class T, class F>
class Result {
public:
    static Result value(T v) { return Result(std::in_place_index<1>, std::move(v)); }
    static Result failure(F f) { return Result(std::in_place_index<0>, std::move(f)); }

    bool isValue() const noexcept { return state_.index() == 1; }
    bool isFailure() const noexcept { return state_.index() == 0; }

    // Only valid on the matching side; reading the other side throws std::bad_variant_access.
    const T& valueRef() const { return std::get<1>(state_); }
    T takeValue() { return std::move(std::get<1>(state_)); }
    const F& failureRef() const { return std::get<0>(state_); }

    bool operator==(const Result&) const = default;

private:
    template <std::size_t I, class V>
    Result(std::in_place_index_t<I> side, V&& v) : state_(side, std::forward<V>(v)) {}

    std::variant<F, T> state_;
};

}  // namespace iw
