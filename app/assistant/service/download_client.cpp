#include "assistant/service/download_client.h"

#include "assistant/model/net/my_log_interceptor.h"
#include "lib_base/alog.h"

namespace iw::assistant {

http::HttpClient& downloadClient() {
    static http::HttpClient* client = [] {
        auto* made = new http::HttpClient(http::HttpOptions{});
        // The masked line itself stays out of the log: only the kind of value is written.
        made->addInterceptor(MyLogInterceptor([](const QString&) { ALog(QStringLiteral("downloadClient String")); }).interceptor());
        return made;
    }();
    return *client;
}

}  // namespace iw::assistant
