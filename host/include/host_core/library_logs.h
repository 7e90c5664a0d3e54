#pragma once
// Where the lines that libraries and Qt write on their own go: into the application's log sink
// (the day's log once it is installed), never to the terminal. The note library logs through
// glog, which is set up here before the library's first line so that it keeps this set-up: no
// files of its own, no copy on standard error. Qt's messages (qDebug and its kin, and the
// console lines of the application's packages) go the same way, at their levels. Call once,
// first thing in main, before other threads start.

namespace iw::host {

void routeLibraryLogsToSink(const char* programName);

}  // namespace iw::host
