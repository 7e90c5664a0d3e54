#include "lib_base/file_open_service_factory.h"

#include "core/copy_of.h"
#include "lib_base/alog.h"

#include <QDebug>

namespace iw {

QCoro::Task<> EmptyFileOpenService::open(const QString&, int) {
    throw NotImplementedError();
    co_return;
}

QCoro::Task<QVariant> CallbackResult::takePending() {
    if (!pending_) co_return QVariant();
    QCoro::Task<QVariant> task = std::move(*pending_);
    pending_.reset();
    co_return co_await std::move(task);
}

QCoro::Task<QVariant> CallbackResult::outcome() {
    if (pending_) co_return co_await takePending();
    co_return copyOf(value_);
}

FileOpenServiceFactory& FileOpenServiceFactory::instance() {
    static FileOpenServiceFactory factory;
    return factory;
}

QCoro::Task<QVariant> FileOpenServiceFactory::voidToVariant(QCoro::Task<> task) {
    co_await std::move(task);
    co_return QVariant();
}

void FileOpenServiceFactory::store(const QString& name, int arity, Invoker invoke) {
    for (Entry& entry : callbacks_) {
        if (entry.name != name) continue;
        entry.arity = arity;
        entry.invoke = std::make_shared<Invoker>(std::move(invoke));
        return;
    }
    callbacks_.push_back(Entry{name, arity, std::make_shared<Invoker>(std::move(invoke))});
}

bool FileOpenServiceFactory::isRegistered(const QString& name) const {
    return std::any_of(callbacks_.begin(), callbacks_.end(), [&](const Entry& entry) { return entry.name == name; });
}

QStringList FileOpenServiceFactory::names() const {
    QStringList listed;
    for (const Entry& entry : callbacks_) listed << entry.name;
    return listed;
}

CallbackResult FileOpenServiceFactory::callFunc(const QString& name, const std::optional<QVariant>& args) {
    const bool hasArgument = args.has_value() && args->isValid() && !args->isNull();
    // A console diagnostic only: it never reaches the log files.
    qDebug().noquote() << "FileOpenServiceFactory callFunc " + name + " " +
                              (hasArgument ? logText(*args) : QStringLiteral("null"));
    const auto entry = std::find_if(callbacks_.begin(), callbacks_.end(), [&](const Entry& e) { return e.name == name; });
    if (entry == callbacks_.end()) return {};
    const int given = hasArgument ? 1 : 0;
    if (entry->arity != given)
        throw CallbackArityError(QStringLiteral("callback %1 takes %2 argument(s), %3 given")
                                     .arg(name)
                                     .arg(entry->arity)
                                     .arg(given));
    // Hold the invoker: the callback may register callbacks and move the table.
    const std::shared_ptr<Invoker> invoke = entry->invoke;
    return (*invoke)(hasArgument ? &*args : nullptr);
}

std::shared_ptr<IFileOpenService> FileOpenServiceFactory::getOpenService() {
    if (!openService) openService = std::make_shared<EmptyFileOpenService>();
    return openService;
}

}  // namespace iw
