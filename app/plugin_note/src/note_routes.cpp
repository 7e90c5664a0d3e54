/*
 * Builds the table that maps the plugin's route names to their page builders. The main page's
 * entry has a function of its own, so the same page can be given under another name with the same
 * settings.
 */
#include "plugin_note/note_routes.h"

#include "plugin_note/activity/pages/note_main_page.h"
#include "plugin_note/activity/pages/windows_note_page_overview.h"
#ifdef IW_DEVELOPER_PAGES
#include "plugin_note/activity/pages/test_page.h"
#endif

namespace iw::plugin_note {

routing::RouteEntry noteMainRoute(const QString& name) {
    // The page is kept, not rebuilt, when the language changes; the same holds for both page views
    // below.
    return routing::RouteEntry{.name = name, .page = buildNoteMainPage, .rebuiltOnLanguageChange = false};
}

routing::RouteTable notePages() {
    routing::RouteTable pages{
        noteMainRoute(QStringLiteral("/")),
        routing::RouteEntry{.name = QStringLiteral("/page_view"), .page = buildNotePageView, .rebuiltOnLanguageChange = false},
        routing::RouteEntry{.name = QStringLiteral("/page2_view"), .page = buildNote2PageView, .rebuiltOnLanguageChange = false},
    };
#ifdef IW_DEVELOPER_PAGES
    // The developer's test page exists only in developer builds.
    pages.push_back(routing::RouteEntry{.name = QStringLiteral("/testView"), .page = buildTestPage});
#endif
    return pages;
}

}  // namespace iw::plugin_note
