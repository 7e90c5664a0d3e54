#include "lib_base/net_error_helper.h"

#include "lib_base/translation.h"

namespace iw {

QString NetErrorHelper::getNetErrorMessage(const http::HttpError& error) {
    using http::HttpErrorKind;
    switch (error.kind()) {
    case HttpErrorKind::cancel: return QString();
    case HttpErrorKind::badResponse: {
        const std::optional<int> status = error.response() ? std::optional(error.response()->statusCode) : std::nullopt;
        if (status == 401) break;
        return trArgs(QStringLiteral("assistant_network_error_bad_response"),
                      {status ? QString::number(*status) : QStringLiteral("other")});
    }
    case HttpErrorKind::connectionTimeout:
    case HttpErrorKind::sendTimeout:
    case HttpErrorKind::receiveTimeout:
    case HttpErrorKind::connectionError:
    case HttpErrorKind::unknown: break;
    }
    return tr(QStringLiteral("file_explorer_sync_net_error"));
}

}  // namespace iw
