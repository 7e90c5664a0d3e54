#pragma once
// ApiClient: the identification values and request bodies of the file sync's API calls, one
// per cloud drive client (that is, per sync task).
//
// - channel: token "_" "WINDOWS" client id "_" random code; computed at the first call that
//   needs it and kept until the next synchronizeStart. Sent as the "channel" header.
// - equipmentNo: "WINDOWS-" client id, computed at each use, sent in most bodies.
// - randomCode: the push socket client's current code, asked each time.
// - Every call but synchronizeEnd takes a new cancel token and keeps it in cancelTokens();
//   cancelAll cancels them in order and empties the list. synchronizeEnd's own token is never
//   listed, so cancelling a task's requests lets the end of its sync finish.
// - The resume store "partStorage" (plain, in <application-support>/<user id or "default">)
//   is opened on first use and kept; _keyStoreClear erases it without waiting.
//
// The sign-in store and the device store are read from the dependency registry at each use.
// UI thread. Coroutines capture what they need before their first suspension, except the
// channel cache and token list, which need the client alive until the call is sent.

#include "http_client/http_response.h"
#include "lib_base/key_value_store.h"
#include "new_sync/net/api_service.h"

#include <functional>
#include <memory>
#include <vector>

namespace iw::file_sync {

class ApiClient {
public:
    using RandomCodeSource = std::function<QString()>;

    // Without a source the code comes from SocketManagerClient::_getInstance().
    explicit ApiClient(RandomCodeSource randomCode = {});

    QString channel();
    QString equipmentNo() const;
    QString randomCode() const;

    const std::vector<http::CancelToken>& cancelTokens() const { return cancelTokens_; }
    void cancelAll();

    QCoro::Task<ListFolderEntity> listFolder(QString cloudPath);
    QCoro::Task<ListFolderEntity> listFolderByServerId(QString serverId);
    QCoro::Task<QueryEntityV3> getFileInfo(QString serverId);
    QCoro::Task<QueryEntityV3> getFileByPathV3(QString cloudPath);
    // Checks the answer (Utils::parseHttpResult) and returns its metadata, which may be absent.
    QCoro::Task<std::optional<FileModifyMetadata>> createFolder(QString cloudPath);
    QCoro::Task<RenameEntityV3> renameFileById(QString serverId, QString toPath);
    QCoro::Task<RenameEntityV3> copyById(QString serverId, QString toPath);
    QCoro::Task<FileModifyEntity> deleteById(QString serverId);
    QCoro::Task<DownloadResponseEntityV3> queryDownloadById(QString serverId);
    // Clears the cached channel first, so every full sync starts with a fresh one.
    QCoro::Task<SynchronizeStartEntity> synchronizeStart();
    // "Y" (the sync succeeded) also starts emptying the resume store.
    QCoro::Task<SynchronizeStartEntity> synchronizeEnd(QString flag);
    QCoro::Task<BindStatusEntity> bindStatus();
    // Ends a sync after sign-out: through fileClient to baseUrl + "file/2/files/synchronous/end"
    // with "channel", the given token, "fVersion" and "platform" only. The token is used for
    // this one request and kept nowhere. The answer is returned unchecked.
    QCoro::Task<http::HttpResponse> synchronizeEndByTempToken(QString baseUrl, QString token);

    QCoro::Task<std::shared_ptr<KeyValueStore>> _getKeyStore();
    // <application-support>/<user id or "default">
    static QString _partStoragePath();
    void _keyStoreClear();

private:
    http::CancelToken listedToken();

    RandomCodeSource randomCode_;
    std::optional<QString> channel_;
    std::vector<http::CancelToken> cancelTokens_;
    std::shared_ptr<KeyValueStore> keyStore_;
};

inline const QString partStorageName = QStringLiteral("partStorage");

}  // namespace iw::file_sync
