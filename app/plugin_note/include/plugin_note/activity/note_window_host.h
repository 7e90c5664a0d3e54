#pragma once
// What a note window asks of the shell around it: leaving the note route, and ending a
// secondary window by its id. The shell installs `back`; `closeWindow` asks the window through
// the multi-window host.

#include <functional>

namespace iw::plugin_note {

struct NoteWindowHost {
    std::function<void()> back;              // one route back, when there is one to go back to
    std::function<void(int id)> closeWindow;  // ends the secondary window with that id
};

// The process's host (one note window per process).
NoteWindowHost& noteWindowHost();

}  // namespace iw::plugin_note
