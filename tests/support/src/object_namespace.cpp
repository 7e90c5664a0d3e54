// Linked into every test and benchmark program, whatever its main: before main runs, the process
// takes a namespace of its own for the machine-wide objects that the program's code names per
// user (the file manager's sync-status snapshot), so a test never meets the user's running
// program, a second checkout's tests or another test process. A process that a test starts (a
// death-test child, a reader or writer process, the program itself) keeps the namespace it
// inherits; the process that took it removes what is left under it at its end (what a writer
// killed by a test left).
#include "overlay_core/named_objects.h"

#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

bool takeObjectNamespace() {
    const char* variable = iw::overlay::kObjectNamespaceVariable;
    if (std::getenv(variable) != nullptr) return false;
#ifdef _WIN32
    return _putenv_s(variable, ("test" + std::to_string(_getpid())).c_str()) == 0;
#else
    return setenv(variable, ("test" + std::to_string(getpid())).c_str(), 0) == 0;
#endif
}

// The process that took the namespace removes its objects at its end.
[[maybe_unused]] const bool objectNamespaceTaken = takeObjectNamespace() && std::atexit(iw::overlay::RemoveNamedObjects) == 0;

}  // namespace
