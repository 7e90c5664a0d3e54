/*
 * Posts the JSON calls of the cloud file API and turns the answers into typed entities, driven by
 * one constant table. Each public method only names its endpoint and answer type; send looks up
 * the row, builds the body from the row's keys, drops the channel where the row does not want it,
 * and lets postForObject do the exchange. The row's decoder then builds the entity, which send
 * takes back out of a std::any. An endpoint therefore needs its FileApi value, its row and its
 * method to agree: the order of the rows is checked at compile time, the answer type only when a
 * call is made.
 */
#include "new_sync/net/api_service.h"

#include "lib_base/http_manager.h"

namespace iw::file_sync {
namespace {

// Hides the entity type behind std::any, so decoders of different types fit into one column of the
// table. send has to ask for exactly the same M, or std::any_cast throws std::bad_any_cast.
template <class M>
std::any decodeAs(const Json& answer) { return M::fromJson(answer); }

using Keys = std::array<const char*, 4>;
// A null first key means that no body is sent at all, not an empty object.
constexpr Keys noBody{nullptr, nullptr, nullptr, nullptr};

// Each row holds the endpoint, its path, whether the channel header is sent, the body keys in
// sending order and the decoder. Null fills up the unused key places and must not stand before a
// used one. A call with more than four keys needs a larger Keys.
constexpr std::array<FileEndpoint, fileEndpointCount> table{{
    {FileApi::getFileList, "file/2/files/list_folder", true, {"path", "recursive", "equipmentNo", nullptr},
     decodeAs<ListFolderEntity>},
    {FileApi::getFileListByIdV3, "file/3/files/list_folder_v3", true, {"id", "recursive", "equipmentNo", nullptr},
     decodeAs<ListFolderEntity>},
    {FileApi::getFileByIdV3, "file/3/files/query_v3", true, {"equipmentNo", "id", nullptr, nullptr},
     decodeAs<QueryEntityV3>},
    {FileApi::getFileByPathV3, "file/3/files/query/by/path_v3", true, {"path", "equipmentNo", nullptr, nullptr},
     decodeAs<QueryEntityV3>},
    {FileApi::createFolder, "file/2/files/create_folder_v2", true, {"path", "isAutorename", nullptr, nullptr},
     decodeAs<FileModifyEntity>},
    {FileApi::renameByIdV3, "file/3/files/move_v3", true, {"autorename", "id", "to_path", "equipmentNo"},
     decodeAs<RenameEntityV3>},
    {FileApi::copyByIdV3, "file/3/files/copy_v3", true, {"autorename", "id", "to_path", "equipmentNo"},
     decodeAs<RenameEntityV3>},
    {FileApi::deleteByIdV3, "file/3/files/delete_folder_v3", true, {"id", "equipmentNo", nullptr, nullptr},
     decodeAs<FileModifyEntity>},
    {FileApi::queryDownloadByIdV3, "/file/3/files/download_v3", true, {"id", nullptr, nullptr, nullptr},
     decodeAs<DownloadResponseEntityV3>},
    {FileApi::synchronizeStart, "file/2/files/synchronous/start", true, {"equipmentNo", nullptr, nullptr, nullptr},
     decodeAs<SynchronizeStartEntity>},
    {FileApi::synchronizeEnd, "file/2/files/synchronous/end", true, {"flag", "equipmentNo", nullptr, nullptr},
     decodeAs<SynchronizeStartEntity>},
    {FileApi::bindStatus, "equipment/bind/status", false, noBody, decodeAs<BindStatusEntity>},
}};

// fileEndpointFor uses the FileApi value as an index. If two rows were swapped, table[i].api would
// no longer equal i, and the build stops instead of calls going to the wrong path.
constexpr bool rowsInApiOrder() {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (static_cast<std::size_t>(table[i].api) != i) return false;
    return true;
}
static_assert(rowsInApiOrder(), "each endpoint row sits at the index of its FileApi value");

// The body in the table's key order.
Json orderedBody(const FileEndpoint& endpoint, const Json& body) {
    // Only the row's keys are sent. A key the caller left out goes as null, and one the row does
    // not know is dropped: for createFolder, a body with just "path" is sent with "path" and a
    // null "isAutorename".
    Json data = Json::object();
    for (const char* key : endpoint.bodyKeys) {
        // The first null ends the list, so a key after a gap would never be sent.
        if (!key) break;
        const auto found = body.find(key);
        data[key] = found == body.end() ? Json() : *found;
    }
    return data;
}

}  // namespace

const std::array<FileEndpoint, fileEndpointCount>& fileEndpointTable() { return table; }
// The index is not checked at run time; it relies on the compile-time check of the row order and
// on api being a declared value.
const FileEndpoint& fileEndpointFor(FileApi api) { return table[static_cast<std::size_t>(api)]; }

// Returns the whole response beside the parsed object, for callers that also need headers, such as
// the upload that reads the Date of its apply answer.
QCoro::Task<std::pair<http::HttpResponse, Json>> ApiService::postForObject(QString path, Channel channel, std::optional<Json> body,
                                                                         http::CancelToken cancel) const {
    http::HttpClient& client = HttpManager::_getInstance().client();
    http::HttpRequest request = client.prepare(QStringLiteral("POST"), path);
    // Without a channel the header is left out altogether rather than sent empty.
    if (channel) request.setHeader(QStringLiteral("channel"), *channel);
    if (body) request.body = std::move(*body);
    request.responseType = http::ResponseType::json;
    request.cancelToken = cancel;
    http::HttpResponse response = co_await client.send(std::move(request));
    const auto* json = std::get_if<Json>(&response.data);
    // Entities are decoded by field name, so a text, a list or any other answer that is not an
    // object is refused here, with the path in the message.
    if (!json || !json->is_object()) throw FileApiAnswerError(QStringLiteral("The answer of %1 holds no JSON object").arg(path));
    // Copied before the response is moved into the result, because json points into the response's
    // own data.
    Json object = *json;
    co_return std::pair<http::HttpResponse, Json>(std::move(response), std::move(object));
}

// M has to be the type named in the row of api. The compiler cannot check this, since the decoder
// returns std::any.
template <class M>
QCoro::Task<M> ApiService::send(FileApi api, Channel channel, Json body, http::CancelToken cancel) const {
    // The table is constant and lives as long as the program, so the reference stays valid across
    // the wait.
    const FileEndpoint& endpoint = fileEndpointFor(api);
    std::optional<Json> data;
    // For a row without keys the caller's body is ignored and the request goes out with none.
    if (endpoint.bodyKeys[0]) data = orderedBody(endpoint, body);
    // The row decides, not the caller: a channel passed for an endpoint that does not take one is
    // removed.
    if (!endpoint.channel) channel.reset();
    QCoro::Task<std::pair<http::HttpResponse, Json>> posting =
        postForObject(QString::fromLatin1(endpoint.path), std::move(channel), std::move(data), std::move(cancel));
    const std::pair<http::HttpResponse, Json> answer = co_await std::move(posting);
    co_return std::any_cast<M>(endpoint.decode(answer.second));
}

// The pattern for all the methods below: the FileApi value and the entity type have to name the
// same row, and the body may hold its keys in any order.
QCoro::Task<ListFolderEntity> ApiService::getFileList(Channel channel, Json body, http::CancelToken cancel) const {
    return send<ListFolderEntity>(FileApi::getFileList, std::move(channel), std::move(body), std::move(cancel));
}
QCoro::Task<ListFolderEntity> ApiService::getFileListByIdV3(Channel channel, Json body, http::CancelToken cancel) const {
    return send<ListFolderEntity>(FileApi::getFileListByIdV3, std::move(channel), std::move(body), std::move(cancel));
}
QCoro::Task<QueryEntityV3> ApiService::getFileByIdV3(Channel channel, Json body, http::CancelToken cancel) const {
    return send<QueryEntityV3>(FileApi::getFileByIdV3, std::move(channel), std::move(body), std::move(cancel));
}
QCoro::Task<QueryEntityV3> ApiService::getFileByPathV3(Channel channel, Json body, http::CancelToken cancel) const {
    return send<QueryEntityV3>(FileApi::getFileByPathV3, std::move(channel), std::move(body), std::move(cancel));
}
QCoro::Task<FileModifyEntity> ApiService::createFolder(Channel channel, Json body, http::CancelToken cancel) const {
    return send<FileModifyEntity>(FileApi::createFolder, std::move(channel), std::move(body), std::move(cancel));
}
QCoro::Task<RenameEntityV3> ApiService::renameByIdV3(Channel channel, Json body, http::CancelToken cancel) const {
    return send<RenameEntityV3>(FileApi::renameByIdV3, std::move(channel), std::move(body), std::move(cancel));
}
QCoro::Task<RenameEntityV3> ApiService::copyByIdV3(Channel channel, Json body, http::CancelToken cancel) const {
    return send<RenameEntityV3>(FileApi::copyByIdV3, std::move(channel), std::move(body), std::move(cancel));
}
// Decoded as the same entity as createFolder, in the row as well as here; changing the type in one
// place alone makes the call fail at run time.
QCoro::Task<FileModifyEntity> ApiService::deleteByIdV3(Channel channel, Json body, http::CancelToken cancel) const {
    return send<FileModifyEntity>(FileApi::deleteByIdV3, std::move(channel), std::move(body), std::move(cancel));
}
QCoro::Task<DownloadResponseEntityV3> ApiService::queryDownloadByIdV3(Channel channel, Json body, http::CancelToken cancel) const {
    return send<DownloadResponseEntityV3>(FileApi::queryDownloadByIdV3, std::move(channel), std::move(body), std::move(cancel));
}
QCoro::Task<SynchronizeStartEntity> ApiService::synchronizeStart(Channel channel, Json body, http::CancelToken cancel) const {
    return send<SynchronizeStartEntity>(FileApi::synchronizeStart, std::move(channel), std::move(body), std::move(cancel));
}
// The end call shares the entity of the start call, and its row names the same type.
QCoro::Task<SynchronizeStartEntity> ApiService::synchronizeEnd(Channel channel, Json body, http::CancelToken cancel) const {
    return send<SynchronizeStartEntity>(FileApi::synchronizeEnd, std::move(channel), std::move(body), std::move(cancel));
}
// Takes neither channel nor body. The two placeholders only fill the parameters of send, since the
// row has no keys and its channel flag is off.
QCoro::Task<BindStatusEntity> ApiService::bindStatus(http::CancelToken cancel) const {
    return send<BindStatusEntity>(FileApi::bindStatus, std::nullopt, Json(), std::move(cancel));
}

// Created on first use, which C++ makes thread-safe, and then shared by all callers; it is const,
// so only const methods can be called on it.
const ApiService& apiService() {
    static const ApiService service;
    return service;
}

}  // namespace iw::file_sync
