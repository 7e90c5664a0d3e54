#pragma once
// The open hook of a library that can hand its output lines to the program (an export
// "setLogWriter" taking void (*)(int level, const char* line)): it gives the library the log
// sink's writer, so the library's lines land in the application's log, not on the terminal. A
// library without the export keeps writing where it did.

#include "native_library/thread_library.h"

namespace iw {

void handLogWriter(ThreadLibrary& library);

}  // namespace iw
