#pragma once
// One log upload of the feedback, in three steps through the cloud API: the signed apply, the
// file to the store the answer names (a PUT to its address for the servers of the com region,
// else the object store through ossUpload), and the finish. A refusal throws NetException, a
// missing field of the answer IwError, a transfer HttpError. Keys and signatures are never
// logged. UI thread.

#include "assistant/model/bean/account_beans.h"
#include "http_client/cancel_token.h"
#include "http_client/http_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace iw::file_explorer::feedback_util {

QCoro::Task<> uploadFileWithNormal(QString logName, QString path, QString firmwareVersion, QString equipmentNo,
                                   http::CancelToken cancelToken);
// The apply answer and the first value of its "Date" header.
struct ApplyAnswer {
    assistant::UploadLogFileApplyResponse body;
    QString serverDate;
};
QCoro::Task<ApplyAnswer> _uploadFileApply(QString logName, QString equipmentNo, http::CancelToken cancelToken);
QCoro::Task<> _uploadFileAmz(QString url, QString authorization, QString amzDate, QString file, http::CancelToken cancelToken);
QCoro::Task<> uploadFileFinish(QString logName, QString firmwareVersion, QString equipmentNo, http::CancelToken cancelToken);
// Whether the public API address is one of the com region's servers, which take the PUT.
bool usesDirectUpload();
// The client of the direct upload: 120 s limits, the base client's proxy decision.
http::HttpClient& downloadClient();

}  // namespace iw::file_explorer::feedback_util
