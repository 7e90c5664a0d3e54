/*
 * Asks the cloud client for the bind status; an answer without data gives none, just like a
 * missing value.
 */
#include "services/cloud_bind_status_query.h"

#include "assistant/model/net/rest_client.h"

namespace iw::shell {

QCoro::Task<std::optional<QString>> CloudBindStatusQuery::bindValue() {
    const auto answer = co_await assistant::NetClient::_getInstance().client.bindStatus();
    co_return answer.data ? answer.data->bindValue : std::nullopt;
}

}  // namespace iw::shell
