#pragma once
// One event or the final result of an upload task. Results never carry credentials.

#include "oss_client/oss_part.h"

#include <QString>

#include <exception>
#include <optional>

namespace iw::oss {

enum class OssResultState { success, fail, uploading };
// "OssResultState.success", …
QString stateText(OssResultState state);

struct OssResult {
    QString id;  // the task id
    OssResultState state = OssResultState::uploading;
    std::optional<QString> url;  // the stored object's address, on success
    std::optional<QString> msg;  // the reason of a failure, or a progress step's note
    std::optional<qint64> count;  // bytes sent so far
    std::optional<qint64> total;  // bytes to send
    std::exception_ptr error;  // the caught error of a failure, when there was one
    std::optional<OssPartInfo> partInfo;  // the multipart record, on multipart failures

    static OssResult failure(QString id, QString msg, std::exception_ptr error = {}, std::optional<OssPartInfo> partInfo = {});

    bool isFinal() const { return state != OssResultState::uploading; }
    // "OssResult{id: …, state: …, url: …, msg: …, count: …, total: …, partInfo: …}", absent
    // values as null.
    QString text() const;
};

// A failure whose cause is the store's 404 "NoSuchUpload" answer: the upload id is unknown to it
// (expired, aborted or never made).
bool isNoSuchUpload(const OssResult& result);

}  // namespace iw::oss
