#include "plugin_note/note_routes.h"

namespace iw::plugin_note {

routing::RouteTable notePages() {
    using routing::standInRoute;
    return {
        standInRoute(QStringLiteral("/"), QStringLiteral("NoteMainPage")),
        standInRoute(QStringLiteral("/page_view"), QStringLiteral("NotePageView")),
        standInRoute(QStringLiteral("/page2_view"), QStringLiteral("Note2PageView")),
        standInRoute(QStringLiteral("/testView"), QStringLiteral("TestPage")),
    };
}

}  // namespace iw::plugin_note
