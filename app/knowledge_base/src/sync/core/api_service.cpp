/*
 * Turns a SummaryApi value into an HTTP request and hands back the answer as a JSON object. The
 * enum value serves directly as the index into the endpoint table, which supplies the method and
 * path. Requests go through ApiService::send, which uses the shared HttpManager client, and a
 * typed call such as applySummaryUpload awaits send and then decodes the object into its record.
 */
#include "knowledge_base/sync/core/api_service.h"

#include "lib_base/http_manager.h"

namespace iw::knowledge_base {
namespace {

constexpr std::array<SummaryEndpoint, summaryEndpointCount> table{{
    {SummaryApi::querySummaryById, "POST", "file/query/summary/id"},
    {SummaryApi::queryAllSummaries, "POST", "file/query/summary"},
    {SummaryApi::querySummaryHash, "POST", "file/query/summary/hash"},
    {SummaryApi::queryAllSummaryGroups, "POST", "file/query/summary/group"},
    {SummaryApi::queryAllSummaryTags, "GET", "file/query/summary/tag"},
    {SummaryApi::addSummary, "POST", "file/add/summary"},
    {SummaryApi::addSummaryGroup, "POST", "file/add/summary/group"},
    {SummaryApi::addSummaryTag, "POST", "file/add/summary/tag"},
    {SummaryApi::updateSummary, "PUT", "file/update/summary"},
    {SummaryApi::updateSummaryGroup, "PUT", "file/update/summary/group"},
    {SummaryApi::updateSummaryTag, "PUT", "file/update/summary/tag"},
    {SummaryApi::deleteSummary, "DELETE", "file/delete/summary"},
    {SummaryApi::deleteSummaryGroup, "DELETE", "file/delete/summary/group"},
    {SummaryApi::deleteSummaryTag, "DELETE", "file/delete/summary/tag"},
    {SummaryApi::downloadSummary, "POST", "file/download/summary"},
    {SummaryApi::applySummaryUpload, "POST", "file/upload/apply/summary"},
}};

// Evaluated at compile time by the assertion below. Were the rows at index 1 and 2 swapped, i = 1
// would meet a value of 2 and the build would stop, so send can index the table without searching
// it.
constexpr bool rowsInApiOrder() {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (static_cast<std::size_t>(table[i].api) != i) return false;
    return true;
}
static_assert(rowsInApiOrder(), "each endpoint row sits at the index of its SummaryApi value");

}  // namespace

const std::array<SummaryEndpoint, summaryEndpointCount>& summaryEndpointTable() { return table; }

// The function-local static is built on the first call, and every caller shares that one const
// object.
const ApiService& apiService() {
    static const ApiService service;
    return service;
}

QCoro::Task<std::pair<http::HttpResponse, Json>> ApiService::send(SummaryApi api, QString channel, std::optional<Json> body,
                                                                  http::CancelToken cancel) const {
    // No range check here: api has to be one of the enumerators listed in the table.
    const SummaryEndpoint& endpoint = table[static_cast<std::size_t>(api)];
    http::HttpClient& client = HttpManager::_getInstance().client();
    http::HttpRequest request = client.prepare(QString::fromLatin1(endpoint.method), QString::fromLatin1(endpoint.path));
    request.setHeader(QStringLiteral("channel"), channel);
    if (body) request.body = std::move(*body);
    request.responseType = http::ResponseType::json;
    request.cancelToken = cancel;
    http::HttpResponse response = co_await client.send(std::move(request));
    // A body held as another type gives a null pointer, and a JSON array or plain value fails
    // is_object; both end in the same error, which names the endpoint path.
    const auto* json = std::get_if<Json>(&response.data);
    if (!json || !json->is_object())
        throw JsonTypeError(QStringLiteral("The answer of %1 holds no JSON object").arg(QLatin1String(endpoint.path)));
    // json points into response.data, so the object is copied out before the response is moved
    // away.
    Json object = *json;
    co_return std::pair<http::HttpResponse, Json>(std::move(response), std::move(object));
}

QCoro::Task<ApplyUploadAnswer> ApiService::applySummaryUpload(QString channel, Json body, http::CancelToken cancel) const {
    QCoro::Task<std::pair<http::HttpResponse, Json>> sending = send(SummaryApi::applySummaryUpload, std::move(channel), std::move(body),
                                                                    std::move(cancel));
    std::pair<http::HttpResponse, Json> answer = co_await std::move(sending);
    // Decoding reads only the JSON half of the pair, which leaves the HTTP response intact to be
    // moved into the result.
    ApplySummaryUploadResponse record = ApplySummaryUploadResponse::fromJson(answer.second);
    co_return ApplyUploadAnswer{std::move(record), std::move(answer.first)};
}

}  // namespace iw::knowledge_base
