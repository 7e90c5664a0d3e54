#include "lib_base/system_proxy_source.h"

#include <exception>

namespace iw {
namespace {

constexpr int proxyServerBufferUnits = 256;  // 512 bytes of UTF-16

}  // namespace

std::optional<QString> WindowsProxyHelper::getProxyFromRegistry(InternetSettingsRegistry& registry, const ConsolePrinter& print) {
    try {
        if (!registry.open()) return std::nullopt;
        QString answer = QStringLiteral("DIRECT");
        const std::optional<std::uint32_t> enabled = registry.readDword(QStringLiteral("ProxyEnable"));
        if (enabled && *enabled != 0) {
            const std::optional<QString> server = registry.readString(QStringLiteral("ProxyServer"), proxyServerBufferUnits);
            if (server && !server->isEmpty()) answer = QStringLiteral("PROXY ") + *server;
        }
        registry.close();
        return answer;
    } catch (const std::exception& error) {
        print(QStringLiteral("从注册表读取代理设置失败: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

InternetSettingsRegistry* systemInternetSettings() { return nullptr; }

}  // namespace iw
