#pragma once
// The developer's test page ("/testView", developer builds only): it signs a test user in
// without the application's start-up and opens the configured test note in the note main page.
// The access token, the user id and the note's three paths are settings (AppConfig); the token
// has no default and is never logged.

#include "lib_base/routing/route_entry.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace iw::plugin_note {

namespace test_page_keys {
inline constexpr const char* accessToken = "developer.testAccessToken";
inline constexpr const char* userId = "developer.testUserId";
inline constexpr const char* notePath = "developer.testNotePath";
inline constexpr const char* myscriptPath = "developer.testMyscriptPath";
inline constexpr const char* noteRootPath = "developer.testNoteRootPath";
}  // namespace test_page_keys

// Registers the settings and sign-in stores and the app database (each kept when registered
// already), writes the test user and token to "users", adds the token and logging interceptors
// to the shared HTTP client (once per process) and sets the flavour to cn. Without a configured
// token it logs one line and writes nothing to "users".
QCoro::Task<> initSetting();

// "/noteMainView" with the configured "notePath", "myscriptPath" and "noteRootPath".
QString testNoteRoute();

class TestPage : public QWidget {
    Q_OBJECT
public:
    // Starts initSetting (not waited for) and shows the one button "Page".
    explicit TestPage(QWidget* parent = nullptr);

    // Opens the test note on the main navigator.
    void onClick();
};

QWidget* buildTestPage(const routing::RouteSettings& settings);

}  // namespace iw::plugin_note
