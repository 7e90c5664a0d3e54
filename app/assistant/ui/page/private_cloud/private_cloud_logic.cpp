#include "assistant/ui/page/private_cloud/private_cloud_logic.h"

#include "assistant/service/service_helper.h"
#include "http_client/http_client.h"
#include "lib_base/alog.h"
#include "lib_base/console.h"
#include "lib_base/http_manager.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/server_addresses.h"
#include "lib_base/settings_service.h"
#include "lib_base/translation.h"
#include "lib_base/ui/loading_overlay.h"
#include "lib_base/ui/toast_util.h"

#include <QRegularExpression>

namespace iw::assistant {
namespace {

constexpr int kNestedNavigatorId = 123;

bool matchesWhole(const QRegularExpression& pattern, const QString& text) { return pattern.match(text).hasMatch(); }

std::optional<QString> storedAddress() {
    if (!DependencyRegistry::instance().isRegistered<SettingsService>()) return std::nullopt;
    return DependencyRegistry::instance().find<SettingsService>()->privateCloudUrl();
}

}  // namespace

std::optional<QString>& pendingPrivateCloudUrl() {
    static std::optional<QString> pending;
    return pending;
}

PrivateCloudLogic::PrivateCloudLogic() = default;

void PrivateCloudLogic::setHostText(const QString& text) {
    if (text == host_) return;
    host_ = text;
    emit hostTextChanged(host_);
}

void PrivateCloudLogic::setPortText(const QString& text) {
    if (text == port_) return;
    port_ = text;
    emit portTextChanged(port_);
}

void PrivateCloudLogic::onInit() {
    const std::optional<QString> stored = storedAddress();
    printToStdout(QStringLiteral("privateCloudUrl: ") + stored.value_or(QStringLiteral("null")));
    if (!stored || stored->isEmpty()) return;
    const QUrl parsed(*stored, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) return;
    setHostText(parsed.host());
    setPortText(_hasExplicitPort(*stored, parsed) ? QString::number(parsed.port()) : QString());
    useHttps.setValue(parsed.scheme() == QStringLiteral("https"));
}

void PrivateCloudLogic::onClose() {
    if (!service_helper::isLogin()) HttpManager::_getInstance().setBaseUrl(F::publicBaseUrl());
}

bool PrivateCloudLogic::_isValidIpAddress(const QString& text) {
    static const QRegularExpression ipv4(QStringLiteral(
        "^((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)$"));
    static const QRegularExpression ipv6(QStringLiteral("^([0-9a-fA-F]{1,4}:){7}[0-9a-fA-F]{1,4}$|^::1$|^::$"));
    return matchesWhole(ipv4, text) || matchesWhole(ipv6, text);
}

bool PrivateCloudLogic::_isValidHostname(const QString& text) {
    static const QRegularExpression hostname(QStringLiteral(
        "^[a-zA-Z0-9]([a-zA-Z0-9\\-]{0,61}[a-zA-Z0-9])?(\\.[a-zA-Z0-9]([a-zA-Z0-9\\-]{0,61}[a-zA-Z0-9])?)*$"));
    return text.size() <= 253 && matchesWhole(hostname, text);
}

bool PrivateCloudLogic::_isValidPort(const QString& text) {
    bool isNumber = false;
    const int port = text.toInt(&isNumber, 10);
    return isNumber && port >= 1 && port <= 65535;
}

bool PrivateCloudLogic::_hasExplicitPort(const QString& stored, const QUrl& parsed) {
    if (stored.isEmpty() || parsed.host().isEmpty()) return false;
    const QString marker = parsed.scheme() + QStringLiteral("://");
    const qsizetype at = stored.indexOf(marker);
    if (at < 0) return false;
    const qsizetype afterHost = at + marker.size() + parsed.host().size();
    if (afterHost >= stored.size()) return false;
    static const QRegularExpression port(QStringLiteral("^:[0-9]"));
    return port.match(stored.mid(afterHost)).hasMatch();
}

QString PrivateCloudLogic::baseAddress(bool https, const QString& host, const QString& port) {
    const QString written = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    QString address = (https ? QStringLiteral("https://") : QStringLiteral("http://")) + written;
    if (!port.isEmpty()) address += QLatin1Char(':') + port;
    return address;
}

QCoro::Task<> PrivateCloudLogic::saveServerIp() {
    const QString host = host_.trimmed();
    const QString port = port_.trimmed();
    if (host.isEmpty()) co_return;
    if (!_isValidIpAddress(host) && !_isValidHostname(host)) {
        ui::toast_util::showError(iw::tr(QStringLiteral("assistant_private_cloud_invalid_host_hint")));
        co_return;
    }
    if (!port.isEmpty() && !_isValidPort(port)) {
        ui::toast_util::showError(iw::tr(QStringLiteral("assistant_private_cloud_invalid_port_hint")));
        co_return;
    }
    const QString base = baseAddress(useHttps.value(), host, port);
    printToStdout(QStringLiteral("privateCloudUrl base: ") + base);
    QCoro::Task<bool> testing = testHttpConnection(base);
    const bool passed = co_await std::move(testing);
    if (!passed) {
        ui::toast_util::showError(iw::tr(QStringLiteral("assistant_private_cloud_connect_error_hint")));
        co_return;
    }
    HttpManager::_getInstance().setBaseUrl(base + QStringLiteral("/api/"));
    pendingPrivateCloudUrl() = base;
    routing::pushRoute(kNestedNavigatorId, QStringLiteral("/login"));
}

QCoro::Task<bool> PrivateCloudLogic::testHttpConnection(QString baseUrl) {
    ui::toast_util::showLoading(iw::tr(QStringLiteral("assistant_private_cloud_test_connecting_loading")));
    http::HttpOptions options;
    options.connectTimeout = std::chrono::seconds(5);
    options.receiveTimeout = std::chrono::seconds(5);
    options.responseType = http::ResponseType::plain;
    http::HttpClient client(options);
    QString failure;
    try {
        QCoro::Task<http::HttpResponse> probing =
            client.send(client.prepare(QStringLiteral("GET"), baseUrl + QStringLiteral("/api/official/user/account/login/new")));
        co_await std::move(probing);
    } catch (const http::HttpError& error) {
        failure = error.text();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    ui::LoadingIndicator::instance().dismiss();
    if (failure.isEmpty()) co_return true;
    ALog(QStringLiteral("HTTP连接测试失败: ") + failure, ALogMode::error);
    co_return false;
}

}  // namespace iw::assistant
