/*
 * Keeps one HTTP client per owner name for file transfers. The first call for an owner builds a
 * client with logging and a proxy lookup; later calls get the same object from the shared map,
 * which is emptied, and its clients deleted, when the application object goes.
 */
#include "sync_base/transfer/file_client.h"

#include "lib_base/base_http_manager.h"
#include "sync_base/transfer/file_log_interceptor.h"

#include <QCoreApplication>

#include <map>

namespace iw::sync_base {
namespace {

std::map<QString, http::HttpClient*>& clients() {
    static std::map<QString, http::HttpClient*> byOwner;
    return byOwner;
}

std::unique_ptr<http::HttpClient> makeFileClient(LogLineSink sink) {
    http::HttpOptions options = base_http_manager::getOptions(QString());
    options.contentType.clear();
    auto client = std::make_unique<http::HttpClient>(options);
    client->addInterceptor(FileLogInterceptor(std::move(sink)));
    client->setProxyResolver([](const QUrl& address) {
        return base_http_manager::_getProxyForUrl(address, base_http_manager::processProxySources());
    });
    return client;
}

}  // namespace

// The sink factory runs only when the owner has no client yet, so another sink passed later for
// the same owner is ignored. The map owns the client; callers must not delete it.
http::HttpClient& fileClientOf(const QString& owner, const std::function<LogLineSink()>& sink) {
    std::map<QString, http::HttpClient*>& byOwner = clients();
    const auto found = byOwner.find(owner);
    if (found != byOwner.end()) return *found->second;
    // An empty map marks the first client, so further owners do not register the cleanup again.
    if (byOwner.empty()) {
        // The network managers must go before the application object does.
        qAddPostRoutine([] {
            for (auto& [name, client] : std::exchange(clients(), {})) delete client;
        });
    }
    http::HttpClient* client = makeFileClient(sink()).release();
    byOwner.emplace(owner, client);
    return *client;
}

}  // namespace iw::sync_base
