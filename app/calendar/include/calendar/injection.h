#pragma once
// The to-do registrations, lazy singletons of the note data layer's service locator: built on
// their first lookup, kept until unregister. init runs when the to-do tab is built, unregister
// when the to-do main controller closes. UI thread only.

#include <qcoro/qcorotask.h>

namespace iw::calendar::injection {

// Registers the cloud block: NetRepository (NetRepositoryImpl over the registered
// NetDatasource), SocketRepository (SocketRepositoryImpl over the registered
// SocketIODataSource), NetDatasource (over a CalendarApiService on the shared HTTP client),
// SocketIODataSource (over a SocketManager for "to-do", state -1); and then the local block:
// DBRepository (DBRepositoryImpl over the registered DBDatasource), DBDatasource. A type
// registered already fails its block: the cloud block then prints "locator init error" and
// the error to the debug console, the local block's failure is ignored; the registrations made
// before a failure stay. The loading overlay keeps its light mask and tap that does not close
// it, the landed indicator's defaults.
void init();

// Closes the registered data source's database (building the source when it was never looked
// up), then removes DBDatasource, DBRepository, NetDatasource, SocketIODataSource,
// NetRepository and SocketRepository, each in turn. Stops silently at the first
// failure (nothing registered, for one).
QCoro::Task<> unregister();

}  // namespace iw::calendar::injection
