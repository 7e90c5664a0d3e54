#include "host_win32/console.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace iw::host {
namespace {

// The stream goes to the console; failing that, its descriptor becomes a copy of standard
// output's.
void reopenOnConsole(FILE* stream, int descriptor) {
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0) _dup2(_fileno(stdout), descriptor);
}

}  // namespace

void CreateAndAttachConsole() {
    if (!AllocConsole()) return;
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    std::ios::sync_with_stdio();
}

}  // namespace iw::host
