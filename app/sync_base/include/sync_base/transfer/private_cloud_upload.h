#pragma once
// The single form upload to a private cloud, the one both syncs send: one POST of the file as the
// form field "file" under its name to processUploadUrl(url), with the sign-in token as
// "x-access-token" and nothing else of the API's headers. The token goes only to the API base's
// origin: any other address fails with the caller's refusal before a request is made. Errors of
// the HTTP client propagate. UI thread.

#include "http_client/http_client.h"

#include <exception>
#include <functional>

namespace iw::sync_base {

struct PrivateCloudForm {
    QString url;
    QString file;
    QString fileName;
    http::ProgressCallback progress{};
    std::function<std::exception_ptr()> refused;
    std::function<void(const QString& line)> log;
};

QCoro::Task<http::HttpResponse> privateCloudFormUpload(http::HttpClient& client, PrivateCloudForm form);

}  // namespace iw::sync_base
