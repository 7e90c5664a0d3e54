/*
 * Sets up what a note needs when it is opened from a test page, and shows one button that opens
 * it. The constructor starts initSetting() detached: it registers the missing services, then signs
 * in the configured test user and installs the HTTP interceptors. The services are shared through
 * the dependency registry, where the interceptors look up the sign-in service on each request. A
 * click builds the route from the configured paths and pushes it.
 */
#include "plugin_note/activity/pages/test_page.h"

#include "lib_base/alog.h"
#include "lib_base/app_config.h"
#include "lib_base/auth_service.h"
#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/flavor.h"
#include "lib_base/guarded_context.h"
#include "lib_base/http_exchange_logger.h"
#include "lib_base/http_manager.h"
#include "lib_base/local_paths.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/settings_service.h"
#include "core/app_paths.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace iw::plugin_note {
namespace {

// Returns null when no service is registered, so callers can go on without one.
std::shared_ptr<AuthService> registeredAuth() {
    auto& registry = DependencyRegistry::instance();
    return registry.isRegistered<AuthService>() ? registry.find<AuthService>() : nullptr;
}

// The request stage sends the token the user box holds now; a 401 puts the test token back.
http::Interceptor accessTokenInterceptor(QString testToken) {
    // The interceptor looks the service up at each call instead of holding it, so it follows
    // whatever is registered then. Without a service the request goes out unchanged; with a
    // service but no token the header is sent empty.
    return http::Interceptor{
        .onRequest = [](http::HttpRequest request) -> QCoro::Task<http::RequestStep> {
            if (const std::shared_ptr<AuthService> auth = registeredAuth())
                request.setHeader(QStringLiteral("x-access-token"), auth->token().value_or(QString()));
            co_return http::RequestStep::next(std::move(request));
        },
        .onResponse = {},
        .onError = [testToken](http::HttpError error) -> QCoro::Task<http::ErrorStep> {
            const std::shared_ptr<AuthService> auth = registeredAuth();
            // An error without a response, such as a broken connection, leaves the token alone.
            // The error is passed on in every case, so a reset token serves later requests; the
            // failed one is not sent again here.
            if (auth && error.response() && error.response()->statusCode == 401) auth->setToken(testToken);
            co_return http::ErrorStep::next(std::move(error));
        },
    };
}

// The HTTP client is shared, so a second test page would otherwise add the interceptors again. The
// first token stays in force: a later call with another one changes nothing.
void installInterceptorsOnce(const QString& testToken) {
    static bool installed = false;
    if (installed) return;
    installed = true;
    http::HttpClient& client = HttpManager::_getInstance().client();
    client.addInterceptor(accessTokenInterceptor(testToken));
    client.addInterceptor(httpExchangeLogger([](const QString&, std::source_location) {}));
}

}  // namespace

// Services that are already registered are kept. The settings and sign-in services finish init()
// before they are registered, so a lookup does not find them half loaded.
QCoro::Task<> initSetting() {
    auto& registry = DependencyRegistry::instance();
    if (!registry.isRegistered<SettingsService>()) {
        auto settings = std::make_shared<SettingsService>(applicationSupportDir());
        co_await settings->init();
        registry.put(settings, {{}, Permanence::permanent});
    }
    if (!registry.isRegistered<AuthService>()) {
        auto auth = std::make_shared<AuthService>(applicationSupportDir());
        co_await auth->init();
        registry.put(auth, {{}, Permanence::permanent});
    }
    if (!registry.isRegistered<db::AppDatabase>())
        registry.put(std::make_shared<db::AppDatabase>(util::getUserId(), db::configuredDatabaseSettings()),
                     {{}, Permanence::permanent});

    QString token;
    qint64 userId = 0;
    // Both values are read before anything is written, so a missing one leaves the user box as it
    // was. In that case the interceptors are not installed and the flavor is not set either.
    try {
        token = AppConfig::text(test_page_keys::accessToken);
        // Text that is not a number gives the id 0 and no error.
        userId = AppConfig::text(test_page_keys::userId).toLongLong();
    } catch (const ConfigError&) {
        ALog(QStringLiteral("test page: no test access token or user id configured; nobody signed in"), ALogMode::warning);
        co_return;
    }
    KeyValueStore& users = registry.find<AuthService>()->userBox();
    users.write(auth_keys::user, StoreJson{{"userId", userId}});
    users.write(auth_keys::token, token.toStdString());
    installInterceptorsOnce(token);
    setFlavor(Flavor::cn);
}

// The paths are read from the configuration at the time of the click.
QString testNoteRoute() {
    return routing::routeWithQuery(QStringLiteral("/noteMainView"),
                                   {{QStringLiteral("notePath"), AppConfig::text(test_page_keys::notePath)},
                                    {QStringLiteral("myscriptPath"), AppConfig::text(test_page_keys::myscriptPath)},
                                    {QStringLiteral("noteRootPath"), AppConfig::text(test_page_keys::noteRootPath)}});
}

TestPage::TestPage(QWidget* parent) : QWidget(parent) {
    // The constructor does not wait for the set-up; the page appears while it may still be
    // running.
    startDetached(initSetting());
    auto* layout = new QVBoxLayout(this);
    auto* button = new QPushButton(QStringLiteral("Page"), this);
    button->setFlat(true);
    button->setObjectName(QStringLiteral("testPageButton"));
    connect(button, &QPushButton::clicked, this, &TestPage::onClick);
    layout->addWidget(button, 0, Qt::AlignCenter);
}

void TestPage::onClick() { routing::pushRoute(0, testNoteRoute()); }

QWidget* buildTestPage(const routing::RouteSettings&) { return new TestPage(); }

}  // namespace iw::plugin_note
