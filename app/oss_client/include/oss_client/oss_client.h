#pragma once
// The object-store client: single uploads and multipart uploads that resume from a stored
// record. One process-wide object holds the tasks' event channels and cancel tokens; each task
// brings its own credentials, which sign its requests only. Everything runs on the UI event loop.
//
// A task (named by its id: the object key of a single upload, the caller's upload key of a
// multipart one) reports on its event channel: `uploading` steps and one final `success` or
// `fail`. Events sent while nobody listens are dropped; a channel goes away with its last
// listener.

#include "http_client/cancel_token.h"
#include "lib_base/alog.h"
#include "oss_client/oss_config.h"
#include "oss_client/oss_part.h"
#include "oss_client/oss_result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace iw::oss {

// The reason of every cancelled task.
inline const QString taskCancelledText = QStringLiteral("任务取消/暂停");

class OssClient {
public:
    using Listener = std::function<void(const OssResult& event)>;

    static OssClient& instance();

    // Where the client's log lines go (start-up passes ALog at debug level); until it is set
    // they are dropped. Lines never hold credentials.
    static void setLogSink(LogLineSink sink);

    // Event channels.
    int listen(const QString& taskId, Listener listener);
    void stopListening(const QString& taskId, int subscription);
    void send(const OssResult& event);

    // A fresh cancel token for the task's requests, replacing an earlier one of the same id.
    // The task removes it again with endTask when it ends.
    struct TaskTicket {
        QString taskId;
        std::uint64_t serial = 0;
        http::CancelToken token;
    };
    TaskTicket startTask(const QString& taskId);
    void endTask(const TaskTicket& ticket);
    // Cancels the task's running requests with the reason taskCancelledText; does nothing for
    // a task without a token.
    void cancelTask(const QString& taskId);

    // Uploads the file in one signed PUT and returns the final result; never throws. The task
    // token is in place before the call returns to its caller.
    QCoro::Task<OssResult> upload(OssConfig config, OssCredentials credentials, QString filePath, QString taskId,
                                  QString objectKey);

    // A fresh multipart upload: initiate, send the parts one at a time (storing the record
    // after each), merge. Every outcome is an event on the upload key's channel; never throws.
    QCoro::Task<> uploadMultipart(OssConfig config, OssCredentials credentials, QString filePath, QString uploadKey,
                                  QString objectKey);
    // Continues a stored upload: sends the parts without an ETag under its upload id, then merges.
    QCoro::Task<> uploadPartInfo(OssPartInfo record, QString uploadKey, OssCredentials credentials);
    // Continues the upload key's stored upload: starts uploadPartInfo on the record without
    // waiting and returns the record. Without a stored record it sends `fail` "本地数据不存在,
    // 请重新上传" on the key's channel and returns nothing. Throws OssRecordError for a stored
    // value that is not a record (the value stays).
    std::optional<OssPartInfo> resumeUpload(const QString& uploadKey, const OssCredentials& credentials);

private:
    OssClient() = default;

    QCoro::Task<> sendPartsAndMerge(OssPartInfo record, QString uploadKey, OssCredentials credentials,
                                    TaskTicket ticket);
    // Sends one part; true when the store accepted it with an ETag (the record then holds it).
    QCoro::Task<bool> uploadPart(OssPartInfo& record, std::size_t index, const QString& uploadKey,
                                 const OssCredentials& credentials, const http::CancelToken& token);
    QCoro::Task<> mergeCommit(QString uploadKey, OssPartInfo record, OssCredentials credentials);

    std::map<QString, std::map<int, Listener>> channels_;
    int nextSubscription_ = 0;
    std::map<QString, TaskTicket> tasks_;
    std::uint64_t nextSerial_ = 0;
};

}  // namespace iw::oss
