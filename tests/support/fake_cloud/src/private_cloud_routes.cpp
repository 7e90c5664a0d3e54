// A private cloud's upload routes: a form upload of a whole file, and numbered chunks that the
// server joins under the upload id the client made. Both take the sign-in token only (no device
// headers) and a form with one part named "file".

#include "wire.h"

#include <cstdlib>

namespace iw::test::fake_cloud {
namespace {

const std::string formPath = "private/file/upload";
const std::string chunkPath = "private/file/upload/part";
// The server names itself by a host the client cannot reach; the client moves the addresses
// onto the origin it signed in to.
const std::string innerOrigin = "http://private-cloud.internal:9000";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            decoded += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i] == '+' ? ' ' : text[i];
        }
    }
    return decoded;
}

// The first value of a query parameter, decoded; empty when absent.
std::string queryValue(const std::string& query, const std::string& name) {
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string item = query.substr(start, end - start);
        const std::size_t equals = item.find('=');
        if (percentDecoded(item.substr(0, equals)) == name)
            return equals == std::string::npos ? std::string() : percentDecoded(item.substr(equals + 1));
        start = end + 1;
    }
    return {};
}

const RecordedPart* filePart(const RecordedRequest& request) {
    if (request.parts.size() != 1 || request.parts.front().name != "file") return nullptr;
    return &request.parts.front();
}

ScriptedResponse badForm() { return wire::refused("E0400", "a form with one part \"file\" is required", 400); }

// The knob: an upload address the server no longer takes.
std::optional<ScriptedResponse> expired(CloudModel& model) {
    if (model.uploadUrlExpiries <= 0) return std::nullopt;
    --model.uploadUrlExpiries;
    return wire::refused("FILE_UPLOAD_FAILED", "the upload address has expired", 400);
}

ScriptedResponse formUpload(const RouteRequest& request, CloudModel& model) {
    if (std::optional<ScriptedResponse> refusal = expired(model)) return *refusal;
    const RecordedPart* part = filePart(request.http);
    if (!part) return badForm();
    const std::string innerName = queryValue(request.http.query, "innerName");
    model.objects[innerName.empty() ? part->fileName : innerName] = part->content;
    return wire::flat();
}

ScriptedResponse chunkUpload(const RouteRequest& request, CloudModel& model) {
    if (std::optional<ScriptedResponse> refusal = expired(model)) return *refusal;
    const RecordedPart* part = filePart(request.http);
    if (!part) return badForm();
    const std::string uploadId = queryValue(request.http.query, "uploadId");
    const std::int64_t total = std::atoll(queryValue(request.http.query, "totalChunks").c_str());
    const std::int64_t number = std::atoll(queryValue(request.http.query, "partNumber").c_str());
    if (uploadId.empty() || total < 1 || number < 1 || number > total)
        return wire::refused("E0400", "uploadId, totalChunks and partNumber are required", 400);
    ChunkedUpload& upload = model.chunkedUploads[uploadId];
    if (upload.totalChunks != 0 && upload.totalChunks != total) return wire::refused("E0400", "totalChunks changed", 400);
    upload.totalChunks = total;
    upload.fileName = part->fileName;
    upload.chunks[number] = part->content;
    if (std::int64_t(upload.chunks.size()) == total) {
        std::string joined;
        for (const auto& [n, bytes] : upload.chunks) joined += bytes;
        model.objects[uploadId] = std::move(joined);
    }
    return wire::flat();
}

}  // namespace

RouteSet privateCloudRoutes() {
    Route form{"POST", formPath, Access::token, formUpload};
    form.deviceHeaders = false;
    Route chunk{"POST", chunkPath, Access::token, chunkUpload};
    chunk.deviceHeaders = false;
    return {form, chunk};
}

Json privateCloudUploadUrls(const std::string& innerName) {
    return Json{{"fullUploadUrl", innerOrigin + "/api/" + formPath + "?innerName=" + innerName},
                {"partUploadUrl", innerOrigin + "/api/" + chunkPath}};
}

}  // namespace iw::test::fake_cloud
