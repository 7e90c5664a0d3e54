#pragma once
// One resumable download into a temporary file, the transfer both syncs run. The file's length
// is the resume point: a GET with "Range: bytes=<length>-" when it is above 0; a 200 to a ranged
// request replaces the partial file from byte 0; only a 2xx body is written (the HTTP client
// keeps any other). After a failure the file is cut back to its last valid position and the
// error goes on; after success it is closed whole and the answer returned. What differs between
// the syncs are the fields below. UI thread.

#include "sync_base/transfer/download_temp_file.h"

#include "http_client/http_client.h"
#include "http_client/http_error.h"

#include <optional>

namespace iw::sync_base {

struct RangedDownload {
    QString tempPath;  // checked by the caller: it must lie in the caller's temporary folder
    QString url;
    // The file's size when the caller knows it: a file of that length needs no request, a longer
    // one starts again from byte 0, and a body running past it fails with pastSize.
    std::optional<qint64> size{};
    http::CancelToken cancelToken{};
    http::ProgressCallback progress{};
    TempFileHooks file{};
    std::function<std::exception_ptr()> pastSize;
    // The error a failed request ends the download with.
    std::function<std::exception_ptr(const http::HttpError& error)> classify;
};

QCoro::Task<http::HttpResponse> downloadRanged(http::HttpClient& client, RangedDownload download);

}  // namespace iw::sync_base
