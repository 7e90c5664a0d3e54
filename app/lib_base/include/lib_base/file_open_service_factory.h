#pragma once
// FileOpenServiceFactory: the registry of named callbacks and of the shell's three services.
// A callback takes no argument or exactly one (a QVariant) and returns nothing, a value or an
// asynchronous operation; callFunc hands that back unchanged without waiting for it.
// One instance per process (each window is a process of its own). UI thread only.

#include "lib_base/file_open_services.h"
#include "core/iw_error.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace iw {

// A callback called with the wrong number of arguments.
class CallbackArityError : public IwError {
public:
    using IwError::IwError;
};

// What a callback returned: nothing, a value, or an operation still running.
class CallbackResult {
public:
    CallbackResult() = default;
    CallbackResult(QVariant value) : value_(std::move(value)), hasValue_(true) {}
    CallbackResult(QCoro::Task<QVariant> pending) : pending_(std::move(pending)) {}

    bool isNone() const { return !hasValue_ && !pending_; }
    bool isPending() const { return pending_.has_value(); }
    const QVariant& value() const { return value_; }
    // The running operation; the caller awaits it. Empty for values and for none.
    QCoro::Task<QVariant> takePending();
    // Waits for the outcome: the value, the operation's result, or a null QVariant for none.
    QCoro::Task<QVariant> outcome();

private:
    QVariant value_;
    bool hasValue_ = false;
    std::optional<QCoro::Task<QVariant>> pending_;
};

class FileOpenServiceFactory {
public:
    static FileOpenServiceFactory& instance();

    // Stores the callback under the name, replacing an earlier one. F is callable with no
    // argument or with one QVariant and returns void, a value, QCoro::Task<> or QCoro::Task<T>.
    template <class F>
    void registerCallback(const QString& name, F callback) {
        if constexpr (std::is_invocable_v<F>) {
            store(name, 0, [callback = std::move(callback)](const QVariant*) mutable { return wrap(callback); });
        } else {
            static_assert(std::is_invocable_v<F, QVariant>, "a callback takes no argument or one QVariant");
            store(name, 1, [callback = std::move(callback)](const QVariant* argument) mutable {
                return wrap([&] { return callback(*argument); });
            });
        }
    }

    // Calls the named callback; an unregistered name gives none. A null or absent argument
    // calls the callback without argument. Throws CallbackArityError on a wrong argument count.
    CallbackResult callFunc(const QString& name, const std::optional<QVariant>& args = std::nullopt);

    bool isRegistered(const QString& name) const;
    // The registered names, in the order they were first registered.
    QStringList names() const;

    // The file-open service; the stand-by EmptyFileOpenService while none is set.
    std::shared_ptr<IFileOpenService> getOpenService();

    std::shared_ptr<IFileOpenService> openService;
    std::shared_ptr<ISyncFileService> syncFileService;
    std::shared_ptr<ISyncTodoService> todoService;

private:
    using Invoker = std::function<CallbackResult(const QVariant* argument)>;
    struct Entry {
        QString name;
        int arity = 0;
        // Shared, so a coroutine callback's captures stay alive while it runs, even when the
        // table grows under it; they live as long as the registration.
        std::shared_ptr<Invoker> invoke;
    };

    template <class Call>
    static CallbackResult wrap(Call&& call) {
        using R = std::invoke_result_t<Call>;
        if constexpr (std::is_void_v<R>) {
            call();
            return {};
        } else if constexpr (std::is_same_v<R, QCoro::Task<QVariant>>) {
            return CallbackResult(call());
        } else if constexpr (std::is_same_v<R, QCoro::Task<>>) {
            return CallbackResult(voidToVariant(call()));
        } else if constexpr (std::is_same_v<R, CallbackResult>) {
            return call();
        } else if constexpr (requires(R r) { r.operator co_await(); }) {
            return CallbackResult(toVariantTask(call()));
        } else {
            return CallbackResult(QVariant::fromValue(call()));
        }
    }
    static QCoro::Task<QVariant> voidToVariant(QCoro::Task<> task);
    template <class T>
    static QCoro::Task<QVariant> toVariantTask(QCoro::Task<T> task) {
        co_return QVariant::fromValue(co_await std::move(task));
    }

    void store(const QString& name, int arity, Invoker invoke);

    std::vector<Entry> callbacks_;
};

}  // namespace iw
