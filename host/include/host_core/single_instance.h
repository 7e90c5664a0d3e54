#pragma once
// One main instance: a start that is no secondary window takes window 0 of the multi-window
// host before anything else starts. When a live instance holds it, the start hands its
// command-line text to that instance ("handOver" on window 0's socket) and waits for the
// answer, at most kHandOverTimeoutMs; the start then ends with status 1, without a window.
// Window 0 refused for another reason (an unsafe socket folder) is logged and the start goes
// on, its window taking no calls.

#include <QString>

namespace iw::host {

inline constexpr int kHandOverTimeoutMs = 5000;

enum class InstanceStart {
    first,       // this process is the main instance
    handedOver,  // another instance got the text; end with status 1
};

InstanceStart takeMainWindow(const QString& handOverText);

}  // namespace iw::host
