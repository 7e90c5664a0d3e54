#include "new_sync/net/file_client.h"

#include "lib_base/alog.h"
#include "lib_base/base_http_manager.h"
#include "new_sync/log/file_log_interceptor.h"

#include <QCoreApplication>

namespace iw::file_sync {
namespace {

http::HttpClient*& instanceSlot() {
    static http::HttpClient* instance = nullptr;
    return instance;
}

std::unique_ptr<http::HttpClient> makeFileClient() {
    http::HttpOptions options = base_http_manager::getOptions(QString());
    options.contentType.clear();
    auto client = std::make_unique<http::HttpClient>(options);
    client->addInterceptor(FileLogInterceptor(aLogSink()));
    client->setProxyResolver([](const QUrl& address) {
        return base_http_manager::_getProxyForUrl(address, base_http_manager::processProxySources());
    });
    return client;
}

}  // namespace

http::HttpClient& fileClient() {
    http::HttpClient*& instance = instanceSlot();
    if (!instance) {
        instance = makeFileClient().release();
        // The network manager must go before the application object does.
        qAddPostRoutine([] { delete std::exchange(instanceSlot(), nullptr); });
    }
    return *instance;
}

}  // namespace iw::file_sync
