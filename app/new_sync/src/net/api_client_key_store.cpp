// The resume records of multipart uploads in the "partStorage" store.

#include "lib_base/alog.h"
#include "new_sync/net/api_client.h"

namespace iw::file_sync {

QCoro::Task<> ApiClient::keyStoreSave(QString key, std::optional<QString> text) {
    ALog(QStringLiteral("_keyStoreSave ") + key + QLatin1Char(' ') + text.value_or(QStringLiteral("null")));
    const std::shared_ptr<KeyValueStore> store = co_await _getKeyStore();
    StoreJson value = nullptr;
    if (text) value = text->toStdString();
    const StoreSave save = store->write(key, std::move(value));
    co_await save.wait();
}

QCoro::Task<std::optional<Json>> ApiClient::keyStoreReadObject(QString key) {
    const std::shared_ptr<KeyValueStore> store = co_await _getKeyStore();
    const StoreJson stored = store->read(key);
    const QString text = stored.is_string() ? QString::fromStdString(stored.get<std::string>()) : QString();
    ALog(QStringLiteral("_keyStoreRead  ") + key + QStringLiteral("  ") + (stored.is_string() ? text : QStringLiteral("null")));
    if (!stored.is_string()) co_return std::nullopt;
    std::optional<Json> object;
    try {
        Json parsed = Json::parse(text.toStdString());
        if (parsed.is_object()) object = std::move(parsed);
        else logUnreadableRecord(QStringLiteral("not a JSON object"));
    } catch (const Json::exception& error) {
        logUnreadableRecord(QString::fromUtf8(error.what()));
    }
    co_return object;
}

void ApiClient::logUnreadableRecord(const QString& error) {
    ALog(QStringLiteral("_keyStoreRead 反序列化失败: ") + error);
}

}  // namespace iw::file_sync
