#include "plugin_note/activity/note_window_host.h"

#include "lib_base/alog.h"

namespace iw::plugin_note {

NoteWindowHost& noteWindowHost() {
    static NoteWindowHost host{
        .back = [] { ALog(QStringLiteral("note window: no navigator to go back with"), ALogMode::warning); },
        .closeWindow =
            [](int id) {
                ALog(QStringLiteral("note window: no window host to close window %1").arg(id), ALogMode::warning);
            },
    };
    return host;
}

}  // namespace iw::plugin_note
