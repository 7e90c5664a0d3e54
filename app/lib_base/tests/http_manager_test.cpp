/*
 * Sends a request through the shared HTTP manager to a raw capture and compares its head and body
 * as sent, then checks which headers the app metadata adds for file sync. Both use process-wide
 * state: the base URL and interceptors set on the manager outlast the first test, while the second
 * empties the build number at its end.
 */
#include "lib_base/app_meta.h"
#include "lib_base/http_manager.h"

#include "test_support/raw_http_capture.h"
#include "test_support/run_task.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace iw {
namespace {

using namespace http;

Interceptor addingHeader(QString name, QString value) {
    Interceptor interceptor;
    // The name and value are captured by copy because the hook runs after this function has
    // returned.
    interceptor.onRequest = [name, value](HttpRequest request) -> QCoro::Task<RequestStep> {
        request.headers.emplace_back(name, value);
        co_return RequestStep::next(std::move(request));
    };
    return interceptor;
}

TEST(HttpManager, SendsJsonWithTheBaseOptionsAndInterceptorHeadersInOrder) {
    test::RawHttpCapture capture;
    HttpManager& manager = HttpManager::_getInstance();
    EXPECT_EQ(&manager, &HttpManager::_getInstance());
    EXPECT_EQ(manager.client().options().receiveTimeout, std::chrono::seconds(120));
    manager.setBaseUrl(capture.baseUrl() + QStringLiteral("/api/"));
    manager.client().addInterceptor(addingHeader(QStringLiteral("x-access-token"), QStringLiteral("t1")));
    manager.client().addInterceptor(addingHeader(QStringLiteral("channel"), QStringLiteral("c2")));

    HttpRequest request = manager.client().prepare(QStringLiteral("POST"), QStringLiteral("user/login"));
    // The ordered object keeps phone, code, area as written; a plain nlohmann object would sort
    // the keys and the body comparison would fail.
    request.body = nlohmann::ordered_json{{"phone", "1"}, {"code", "2"}, {"area", "86"}};
    test::runTask(manager.client().send(request));

    ASSERT_EQ(capture.heads().size(), 1);
    const QStringList head = capture.heads()[0];
    EXPECT_EQ(head[0], QStringLiteral("POST /api/user/login HTTP/1.1"));
    // Filtering leaves three headers in the order sent, so this also checks that the interceptors
    // ran in the order they were added.
    EXPECT_EQ(head.filter(QRegularExpression(QStringLiteral("^(Content-Type|x-access-token|channel):"))),
              (QStringList{QStringLiteral("Content-Type: application/json"), QStringLiteral("x-access-token: t1"),
                           QStringLiteral("channel: c2")}));
    EXPECT_EQ(capture.bodies()[0], QByteArray(R"({"phone":"1","code":"2","area":"86"})"));
}

TEST(AppMeta, AddsTheBuildNumberOnlyWhenThereIsOne) {
    struct Row {
        const char* buildNumber;
        HttpHeaders expected;
    } rows[] = {
        {"1234", {{"fVersion", "1234"}, {"platform", "WINDOWS"}}},
        {"", {{"platform", "WINDOWS"}}},
    };
    for (const Row& row : rows) {
        AppMeta::init(QString::fromLatin1(row.buildNumber));
        // A header that is already there shows that the call appends and does not replace the
        // list.
        HttpHeaders headers{{QStringLiteral("x-kept"), QStringLiteral("1")}};
        AppMeta::applyFileSyncHeaders(headers);
        HttpHeaders expected{{QStringLiteral("x-kept"), QStringLiteral("1")}};
        expected.insert(expected.end(), row.expected.begin(), row.expected.end());
        EXPECT_EQ(headers, expected) << "build number '" << row.buildNumber << "'";
    }
    AppMeta::init({});
}

}  // namespace
}  // namespace iw
