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

    // Downloads url into the temporary file tempPath, which must lie inside the download cache
    // (else SyncException PATH_ILLEGAL before anything is touched). The file's length is the
    // resume point: a GET through fileClient with "Range: bytes=<length>-" when it is above 0;
    // a file as long as size costs no request (progress (size, size), status 200); a longer one
    // starts over from byte 0, and so does a ranged request answered 200. Chunks are written on
    // a worker as they arrive, each before the next is read; progress gets (bytes of the file
    // written, its total), both from byte 0. On any failure the file is cut back to its last
    // good byte, so the next call goes on from there; a 404 becomes SyncHttpException 404 with
    // the "file_explorer_download_file_not_exists" text and localPath. A private cloud's
    // address is moved onto the API base first (processUploadUrl). Cancelled by cancelAll.
    QCoro::Task<http::HttpResponse> downFile(QString tempPath, QString url, qint64 size, QString localPath,
                                             http::ProgressCallback progress);

    // Resume records of multipart uploads in "partStorage", stored as JSON text under the
    // resume key. A save (null clears the record) is awaited until it is on disk, so a killed
    // upload loses at most the part that was running.
    QCoro::Task<> keyStoreSave(QString key, std::optional<QString> text);
    // The record under key built from its JSON object; none when absent, cleared, or when the
    // text does not decode or build (logged).
    template <class Record>
    QCoro::Task<std::optional<Record>> keyStoreRead(QString key, std::function<Record(const Json&)> build);

    QCoro::Task<std::shared_ptr<KeyValueStore>> _getKeyStore();
    // <application-support>/<user id or "default">
    static QString _partStoragePath();
    void _keyStoreClear();

private:
    http::CancelToken listedToken();
    // The stored text decoded as a JSON object, or none (absent, null or undecodable; logged).
    QCoro::Task<std::optional<Json>> keyStoreReadObject(QString key);
    static void logUnreadableRecord(const QString& error);

    RandomCodeSource randomCode_;
    std::optional<QString> channel_;
    std::vector<http::CancelToken> cancelTokens_;
    std::shared_ptr<KeyValueStore> keyStore_;
};

template <class Record>
QCoro::Task<std::optional<Record>> ApiClient::keyStoreRead(QString key, std::function<Record(const Json&)> build) {
    const std::optional<Json> object = co_await keyStoreReadObject(std::move(key));
    if (!object) co_return std::nullopt;
    std::optional<Record> record;
    try {
        record = build(*object);
    } catch (const std::exception& error) {
        logUnreadableRecord(QString::fromUtf8(error.what()));
    }
    co_return record;
}

inline const QString partStorageName = QStringLiteral("partStorage");

}  // namespace iw::file_sync
