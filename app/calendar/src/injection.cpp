/*
 * Fills the locator of the note plugin with the calendar's repositories and data sources, and
 * takes them out again. init runs two blocks of lazy registrations, the cloud block first and then
 * the local one. A factory looks up what it needs in the same locator only when it runs, so a
 * repository may be registered before its data source. unregister disposes the database source
 * first and then removes the six types.
 */
#include "calendar/injection.h"

#include "calendar/data/net/net_repository.h"
#include "calendar/data/socket/socket_io_data_source.h"
#include "calendar/domain/db_repository.h"
#include "plugin_note/injection.h"

#include <QDebug>

#include <functional>
#include <vector>

namespace iw::calendar::injection {
namespace {

using Registration = std::function<void(DependencyRegistry&)>;

// The registry keeps a second registration silently, so a present type fails here.
template <class T>
Registration lazySingleton(std::function<std::shared_ptr<T>()> factory) {
    // isRegistered is asked when the block runs, not when the list is built, so a type repeated
    // within one block fails too.
    return [factory = std::move(factory)](DependencyRegistry& locator) {
        if (locator.isRegistered<T>()) throw RegistryError(QStringLiteral("already registered"));
        locator.lazyPut<T>(factory);
    };
}

// Runs the registrations in order; the first failure ends the block and is returned.
std::exception_ptr registerBlock(const std::vector<Registration>& block) {
    try {
        // Entries registered before a failure stay in place; the ones after it are not tried.
        for (const Registration& registration : block) registration(note::injection::locator());
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// The pointer must hold an exception, since rethrowing a null one is undefined.
QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

std::vector<Registration> cloudBlock() {
    return {
        lazySingleton<NetRepository>([] {
            return std::make_shared<NetRepositoryImpl>(note::injection::locator().find<NetDatasource>());
        }),
        lazySingleton<SocketRepository>([] {
            return std::make_shared<SocketRepositoryImpl>(note::injection::locator().find<SocketIODataSource>());
        }),
        lazySingleton<NetDatasource>([] { return std::make_shared<NetDatasource>(std::make_shared<CalendarApiService>()); }),
        lazySingleton<SocketIODataSource>([] {
            return std::make_shared<SocketIODataSource>(std::make_unique<sync_base::SocketManager>(todoSocketEvent));
        }),
    };
}

std::vector<Registration> localBlock() {
    return {
        lazySingleton<DBRepository>([] {
            return std::make_shared<DBRepositoryImpl>(note::injection::locator().find<DBDatasource>());
        }),
        lazySingleton<DBDatasource>([] { return std::make_shared<DBDatasource>(); }),
    };
}

template <class T>
void removeOrThrow(DependencyRegistry& locator) {
    if (!locator.remove<T>()) throw RegistryError(QStringLiteral("not registered"));
}

}  // namespace

void init() {
    // A failure here is logged and goes no further, so the local block is still tried when the
    // cloud block stops early.
    if (const std::exception_ptr failure = registerBlock(cloudBlock()))
        qDebug().noquote() << "locator init error" << errorText(failure);
    registerBlock(localBlock());
}

QCoro::Task<> unregister() {
    DependencyRegistry& locator = note::injection::locator();
    try {
        // The shared pointer keeps the data source alive across the await, and its removal from
        // the locator waits until dispose has finished.
        const std::shared_ptr<DBDatasource> datasource = locator.find<DBDatasource>();
        QCoro::Task<> disposing = datasource->dispose();
        co_await std::move(disposing);
        removeOrThrow<DBDatasource>(locator);
        removeOrThrow<DBRepository>(locator);
        removeOrThrow<NetDatasource>(locator);
        removeOrThrow<SocketIODataSource>(locator);
        removeOrThrow<NetRepository>(locator);
        removeOrThrow<SocketRepository>(locator);
    } catch (...) {
    }
}

}  // namespace iw::calendar::injection
