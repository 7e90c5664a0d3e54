#include "new_sync/net/api_client.h"

#include "core/app_paths.h"
#include "core/copy_of.h"
#include "lib_base/alog.h"
#include "lib_base/app_meta.h"
#include "lib_base/cloud_channel.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/local_paths.h"
#include "lib_base/push_service.h"
#include "lib_base/socket_manager_client.h"
#include "new_sync/net/file_client.h"
#include "new_sync/net/http_result.h"
#include "net/json_text.h"

namespace iw::file_sync {
namespace {

QString clientId() { return DependencyRegistry::instance().find<LinkDeviceStorage>()->_getClientId(); }

// Outside the coroutine: GCC 12 cannot keep braced temporaries in a coroutine frame.
Json folderBody(const QString& cloudPath) { return Json{{"path", text(cloudPath)}, {"isAutorename", true}}; }

QCoro::Task<> eraseStore(QString folder) {
    const std::shared_ptr<KeyValueStore> store = co_await KeyValueStore::open(partStorageName, folder, std::nullopt);
    store->erase();
}

}  // namespace

ApiClient::ApiClient(RandomCodeSource randomCode) : randomCode_(std::move(randomCode)) {}

QString ApiClient::randomCode() const {
    return randomCode_ ? randomCode_() : SocketManagerClient::_getInstance().getRandomCode();
}

QString ApiClient::channel() {
    if (!channel_) channel_ = cloudChannel(randomCode());
    return *channel_;
}

QString ApiClient::equipmentNo() const { return push_service::deviceType() + QLatin1Char('-') + clientId(); }

http::CancelToken ApiClient::listedToken() {
    cancelTokens_.push_back(http::CancelToken());
    return cancelTokens_.back();
}

void ApiClient::cancelAll() {
    // Taken first: a cancelled call may resume inside cancel() and list nothing new here.
    const std::vector<http::CancelToken> tokens = std::exchange(cancelTokens_, {});
    for (http::CancelToken token : tokens) token.cancel();
}

QCoro::Task<ListFolderEntity> ApiClient::listFolder(QString cloudPath) {
    ALog(QStringLiteral("ApiClient listFolder()"));
    return apiService().getFileList(channel(), Json{{"path", text(cloudPath)}, {"recursive", true}, {"equipmentNo", text(equipmentNo())}},
                                    listedToken());
}

QCoro::Task<ListFolderEntity> ApiClient::listFolderByServerId(QString serverId) {
    ALog(QStringLiteral("ApiClient listFolderByServerId()"));
    return apiService().getFileListByIdV3(channel(), Json{{"id", text(serverId)}, {"recursive", true}, {"equipmentNo", text(equipmentNo())}},
                                          listedToken());
}

QCoro::Task<QueryEntityV3> ApiClient::getFileInfo(QString serverId) {
    ALog(QStringLiteral("ApiClient getFileInfo()"));
    return apiService().getFileByIdV3(channel(), Json{{"equipmentNo", text(equipmentNo())}, {"id", text(serverId)}}, listedToken());
}

QCoro::Task<QueryEntityV3> ApiClient::getFileByPathV3(QString cloudPath) {
    ALog(QStringLiteral("ApiClient getFileByPath() path:") + cloudPath);
    return apiService().getFileByPathV3(channel(), Json{{"path", text(cloudPath)}, {"equipmentNo", text(equipmentNo())}}, listedToken());
}

QCoro::Task<std::optional<FileModifyMetadata>> ApiClient::createFolder(QString cloudPath) {
    ALog(QStringLiteral("ApiClient createFolder() path:") + cloudPath);
    QCoro::Task<FileModifyEntity> call = apiService().createFolder(channel(), folderBody(cloudPath), listedToken());
    const FileModifyEntity answer = co_await std::move(call);
    ALog(QStringLiteral("ApiClient createFolder() result ") + QString::fromStdString(answer.toJson().dump()));
    Utils::parseHttpResult(resultFields(answer));
    co_return answer.metadata;
}

QCoro::Task<RenameEntityV3> ApiClient::renameFileById(QString serverId, QString toPath) {
    ALog(QStringLiteral("ApiClient renameFileById()"));
    return apiService().renameByIdV3(
        channel(), Json{{"autorename", false}, {"id", text(serverId)}, {"to_path", text(toPath)}, {"equipmentNo", text(equipmentNo())}},
        listedToken());
}

QCoro::Task<RenameEntityV3> ApiClient::copyById(QString serverId, QString toPath) {
    ALog(QStringLiteral("ApiClient copyById() id :%1 toPath:%2 ").arg(serverId, toPath));
    return apiService().copyByIdV3(
        channel(), Json{{"autorename", false}, {"id", text(serverId)}, {"to_path", text(toPath)}, {"equipmentNo", text(equipmentNo())}},
        listedToken());
}

QCoro::Task<FileModifyEntity> ApiClient::deleteById(QString serverId) {
    return apiService().deleteByIdV3(channel(), Json{{"id", text(serverId)}, {"equipmentNo", text(equipmentNo())}}, listedToken());
}

QCoro::Task<DownloadResponseEntityV3> ApiClient::queryDownloadById(QString serverId) {
    ALog(QStringLiteral("ApiClient queryDownloadById()"));
    return apiService().queryDownloadByIdV3(channel(), Json{{"id", text(serverId)}}, listedToken());
}

QCoro::Task<SynchronizeStartEntity> ApiClient::synchronizeStart() {
    ALog(QStringLiteral("ApiClient synchronizeStart()"));
    channel_.reset();
    return apiService().synchronizeStart(channel(), Json{{"equipmentNo", text(equipmentNo())}}, listedToken());
}

QCoro::Task<SynchronizeStartEntity> ApiClient::synchronizeEnd(QString flag) {
    if (flag == QLatin1String("Y")) _keyStoreClear();
    ALog(QStringLiteral("ApiClient synchronizeEnd()"));
    return apiService().synchronizeEnd(channel(), Json{{"flag", text(flag)}, {"equipmentNo", text(equipmentNo())}}, http::CancelToken());
}

QCoro::Task<BindStatusEntity> ApiClient::bindStatus() {
    ALog(QStringLiteral("ApiClient bindStatus()"));
    return apiService().bindStatus(listedToken());
}

QCoro::Task<http::HttpResponse> ApiClient::synchronizeEndByTempToken(QString baseUrl, QString token) {
    http::HttpClient& client = fileClient();
    http::HttpRequest request = client.prepare(QStringLiteral("POST"), baseUrl + QStringLiteral("file/2/files/synchronous/end"));
    request.setHeader(QStringLiteral("channel"), channel());
    request.setHeader(QStringLiteral("x-access-token"), token);
    AppMeta::applyFileSyncHeaders(request.headers);
    // What the client adds for a JSON object body.
    request.setHeader(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    request.body = Json{{"flag", "N"}, {"equipmentNo", text(equipmentNo())}};
    return client.send(std::move(request));
}

QString ApiClient::_partStoragePath() { return applicationSupportDir() + QLatin1Char('/') + util::getUserId(); }

QCoro::Task<std::shared_ptr<KeyValueStore>> ApiClient::_getKeyStore() {
    if (!keyStore_) {
        std::shared_ptr<KeyValueStore> store = co_await KeyValueStore::open(partStorageName, _partStoragePath(), std::nullopt);
        keyStore_ = std::move(store);
    }
    co_return copyOf(keyStore_);
}

void ApiClient::_keyStoreClear() {
    if (keyStore_) keyStore_->erase();
    else startDetached(eraseStore(_partStoragePath()));
}

}  // namespace iw::file_sync
