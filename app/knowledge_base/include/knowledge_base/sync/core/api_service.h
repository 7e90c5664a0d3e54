#pragma once
// The summary API of the cloud, one hand-written table of its 17 endpoints (method, path), sent
// through the shared client of HttpManager with the base address it holds when each request is
// built. Every request carries "channel"; a body is a JSON object written in its given key
// order (nulls kept), none for the GET. An answer must be a JSON object, read with the result
// record's fromJson; the HTTP client's errors reach the caller unchanged. UI thread only.

#include "knowledge_base/generated/json/request_records.h"
#include "knowledge_base/generated/json/response_records.h"
#include "knowledge_base/generated/json/upload_records.h"

#include "http_client/cancel_token.h"
#include "http_client/http_response.h"

#include <qcoro/qcorotask.h>

#include <array>
#include <optional>

namespace iw::knowledge_base {

enum class SummaryApi {
    querySummaryById, queryAllSummaries, querySummaryHash, queryAllSummaryGroups, queryAllSummaryTags,
    addSummary, addSummaryGroup, addSummaryTag, updateSummary, updateSummaryGroup, updateSummaryTag,
    deleteSummary, deleteSummaryGroup, deleteSummaryTag, downloadSummary, applySummaryUpload,
};

struct SummaryEndpoint {
    SummaryApi api;
    const char* method;
    const char* path;
};

inline constexpr std::size_t summaryEndpointCount = 16;  // querySummaryByIds shares querySummaryById
const std::array<SummaryEndpoint, summaryEndpointCount>& summaryEndpointTable();

// The answer to an upload application with the response it came in.
struct ApplyUploadAnswer {
    ApplySummaryUploadResponse record;
    http::HttpResponse response;
};

// The answer record M of an endpoint, or the upload application's pair.
class ApiService {
public:
    template <class M>
    QCoro::Task<M> call(SummaryApi api, QString channel, std::optional<Json> body, http::CancelToken cancel) const;
    QCoro::Task<ApplyUploadAnswer> applySummaryUpload(QString channel, Json body, http::CancelToken cancel) const;

private:
    QCoro::Task<std::pair<http::HttpResponse, Json>> send(SummaryApi api, QString channel, std::optional<Json> body,
                                                          http::CancelToken cancel) const;
};

// The process's one service.
const ApiService& apiService();

template <class M>
QCoro::Task<M> ApiService::call(SummaryApi api, QString channel, std::optional<Json> body, http::CancelToken cancel) const {
    QCoro::Task<std::pair<http::HttpResponse, Json>> sending = send(api, std::move(channel), std::move(body), std::move(cancel));
    const std::pair<http::HttpResponse, Json> answer = co_await std::move(sending);
    co_return M::fromJson(answer.second);
}

}  // namespace iw::knowledge_base
