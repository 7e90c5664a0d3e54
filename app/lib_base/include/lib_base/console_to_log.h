#pragma once
// The program sends its console lines (printToStdout of lib_base/console.h) to the application's
// log, at debug level, instead of standard output, so a terminal that started it stays quiet.
// Programs and tests that never call it keep the console. Call before other threads print.

namespace iw {

void sendConsoleLinesToLog();

}  // namespace iw
