/*
 * Joins the route entries of the shell and the feature packages into one table and looks names up
 * in it. The table is put together at the first getPages call and kept for the rest of the run;
 * generate copies the matching entry out of it, or falls back to the unknown page.
 */
#include "routes/application_route_config.h"

#include "assistant/routes/route_config.h"
#include "file_explorer/file_routes.h"
#include "knowledge_base/knowledge_routes.h"
#include "lib_base/alog.h"
#include "lib_base/dependency_registry.h"
#include "navigation/navigator.h"
#include "plugin_note/note_routes.h"
#include "ui/adaptive_view.h"
#include "ui/home/home_page.h"
#include "ui/init_agreement/init_agreement.h"
#include "ui/sign_in_state.h"
#include "ui/splash/splash_page.h"
#include "ui/unknown/unknown_page.h"

#include <QTimer>

namespace iw::shell {
namespace {

using routing::RouteEntry;
using routing::RouteSettings;
using routing::RouteTable;

// Goes back as soon as it shows; nothing of it is seen.
class ErrorPathPage final : public QWidget {
public:
    // The zero timer puts the back call off to the event loop, since the navigator is still
    // building and placing this page while the constructor runs. The page is the timer's context,
    // so nothing happens if it is deleted first.
    ErrorPathPage() {
        setAttribute(Qt::WA_TranslucentBackground);
        QTimer::singleShot(0, this, [this] {
            if (Navigator* navigator = Navigator::of(this)) navigator->back();
        });
    }
};

RouteTable shellFirstEntries() {
    RouteEntry errorPath{.name = QStringLiteral("/errorPath"),
                         .page = [](const RouteSettings&) -> QWidget* { return new ErrorPathPage(); },
                         .opaque = false};
    // Not rebuilt on a language change, so the AdaptiveView keeps its state and whatever it shows
    // inside.
    RouteEntry adaptive{.name = QStringLiteral("/adaptiveView"),
                        .page = [](const RouteSettings& settings) -> QWidget* { return new AdaptiveView(settings); },
                        .opaque = false,
                        .fullscreenDialog = true,
                        .transition = routing::RouteTransition::dialog,
                        .rebuiltOnLanguageChange = false};
    RouteEntry home{.name = QStringLiteral("/"),
                    .page = [](const RouteSettings& settings) -> QWidget* {
                        ALog(QStringLiteral("ApplicationRoute home page build isLogin=") +
                                 (isLogin() ? QStringLiteral("true") : QStringLiteral("false")) +
                                 QStringLiteral(" route=") + settings.name,
                             ALogMode::debug);
                        return new HomePage();
                    },
                    // RouteMiddleware: redirects nowhere and changes nothing.
                    .middlewares = {[](const QString&) -> std::optional<QString> { return std::nullopt; }}};
    return {errorPath, adaptive, home};
}

RouteTable shellLastEntries() {
    return {RouteEntry{.name = QStringLiteral("/initAgreement"),
                       .page = [](const RouteSettings&) -> QWidget* { return new InitAgreementPage(); }},
            RouteEntry{.name = QStringLiteral("/splash"), .page = [](const RouteSettings&) -> QWidget* { return new SplashPage(); }},
            RouteEntry{.name = QStringLiteral("/main"),
                       .page = [](const RouteSettings&) -> QWidget* { return new HomePage(); }}};
}

// The order of the parts matters: a lookup takes the first match, so when two parts hold the same
// name the earlier part wins. Each part is copied, so the result does not follow later changes to
// a package's own table.
RouteTable buildPages() {
    RouteTable pages;
    for (const RouteTable& part : {shellFirstEntries(), plugin_note::notePages(), knowledge_base::knowledgePages(),
                                   assistant::RouteConfig::getPages(), file_explorer::fileExplorerPages(),
                                   shellLastEntries()}) {
        pages.insert(pages.end(), part.begin(), part.end());
    }
    return pages;
}

}  // namespace

// The static is filled once. A route appended to the assistant's table after the first call never
// shows up here, so RouteTables::appendFeedbackRoute has to run before it.
const RouteTable& ApplicationRouteConfig::getPages() {
    static const RouteTable pages = buildPages();
    return pages;
}

RouteEntry ApplicationRouteConfig::unknownPage() { return unknownRoute(); }

// Returns a copy, so the caller can keep the entry with its route without pointing into the table.
RouteEntry ApplicationRouteConfig::generate(const RouteSettings& settings) {
    const RouteEntry* entry = routing::findRoute(getPages(), settings.name);
    return entry ? *entry : unknownPage();
}

}  // namespace iw::shell
