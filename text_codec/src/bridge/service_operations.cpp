// The bridge's own operations: the greeting test call and the one-time set-up.

#include "bridge/diagnostics.h"
#include "operations.h"

namespace text_codec::operations {

Outcome<std::string> greet(std::string name) { return "Hello, " + name + "!"; }

Outcome<wire::Nothing> init_app() {
    bridge::switchOnDefaultDiagnostics();
    return wire::Nothing{};
}

}  // namespace text_codec::operations
