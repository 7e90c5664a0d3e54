/*
 * Hands out one shared set of window callbacks, built on the first call: back only logs a warning,
 * closeWindow passes the id to the multi-window host.
 */
#include "plugin_note/activity/note_window_host.h"

#include "lib_base/alog.h"
#include "multi_window/multi_window_host.h"

namespace iw::plugin_note {

NoteWindowHost& noteWindowHost() {
    static NoteWindowHost host{
        .back = [] { ALog(QStringLiteral("note window: no navigator to go back with"), ALogMode::warning); },
        .closeWindow = [](int id) { multi_window::MultiWindowHost::instance().closeWindow(id); },
    };
    return host;
}

}  // namespace iw::plugin_note
