#pragma once
// The shared HTTP client's interceptors as start-up installs them (the account client's headers
// first, then the exchange logger into the day's log), added once for the whole test program.

#include "assistant/model/net/interceptor.h"
#include "lib_base/alog.h"
#include "lib_base/app_meta.h"
#include "lib_base/http_exchange_logger.h"
#include "lib_base/http_manager.h"

namespace iw::knowledge_base::test {

inline void installStartUpInterceptors() {
    AppMeta::init(QStringLiteral("1234"));
    static const bool installed = [] {
        http::HttpClient& client = HttpManager::_getInstance().client();
        client.addInterceptor(assistant::getInterceptor([](const QString&) {}));
        client.addInterceptor(httpExchangeLogger(aLogSink()));
        return true;
    }();
    (void)installed;
}

}  // namespace iw::knowledge_base::test
