#include "plugin_note/note_routes.h"

#include "plugin_note/activity/pages/note_main_page.h"
#ifdef IW_DEVELOPER_PAGES
#include "plugin_note/activity/pages/test_page.h"
#endif

namespace iw::plugin_note {

routing::RouteEntry noteMainRoute(const QString& name) {
    return routing::RouteEntry{.name = name, .page = buildNoteMainPage};
}

routing::RouteTable notePages() {
    using routing::standInRoute;
    routing::RouteTable pages{
        noteMainRoute(QStringLiteral("/")),
        standInRoute(QStringLiteral("/page_view"), QStringLiteral("NotePageView")),
        standInRoute(QStringLiteral("/page2_view"), QStringLiteral("Note2PageView")),
    };
#ifdef IW_DEVELOPER_PAGES
    // The developer's test page exists only in developer builds.
    pages.push_back(routing::RouteEntry{.name = QStringLiteral("/testView"), .page = buildTestPage});
#endif
    return pages;
}

}  // namespace iw::plugin_note
