#pragma once
// A console of the program's own, for a start under a debugger with no console to attach to:
// standard output and error go to it.

namespace iw::host {

void CreateAndAttachConsole();

}  // namespace iw::host
