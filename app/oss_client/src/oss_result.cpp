#include "oss_client/oss_result.h"

#include "http_client/http_error.h"
#include "store_xml.h"

namespace iw::oss {
namespace {

QString orNull(const std::optional<QString>& text) { return text.value_or(QStringLiteral("null")); }
QString orNull(const std::optional<qint64>& number) { return number ? QString::number(*number) : QStringLiteral("null"); }

}  // namespace

QString stateText(OssResultState state) {
    switch (state) {
    case OssResultState::success: return QStringLiteral("OssResultState.success");
    case OssResultState::fail: return QStringLiteral("OssResultState.fail");
    case OssResultState::uploading: return QStringLiteral("OssResultState.uploading");
    }
    return {};
}

OssResult OssResult::failure(QString id, QString msg, std::exception_ptr error, std::optional<OssPartInfo> partInfo) {
    OssResult result;
    result.id = std::move(id);
    result.state = OssResultState::fail;
    result.msg = std::move(msg);
    result.error = std::move(error);
    result.partInfo = std::move(partInfo);
    return result;
}

QString OssResult::text() const {
    return QStringLiteral("OssResult{id: %1, state: %2, url: %3, msg: %4, count: %5, total: %6, partInfo: %7}")
        .arg(id, stateText(state), orNull(url), orNull(msg), orNull(count), orNull(total),
             partInfo ? partInfo->text() : QStringLiteral("null"));
}

bool isNoSuchUpload(const OssResult& result) {
    if (!result.error) return false;
    try {
        std::rethrow_exception(result.error);
    } catch (const http::HttpError& error) {
        if (!error.response() || error.response()->statusCode != 404) return false;
        const auto* body = std::get_if<QString>(&error.response()->data);
        return body && xmlElementText(*body, QStringLiteral("Code")) == QLatin1String("NoSuchUpload");
    } catch (...) {
    }
    return false;
}

}  // namespace iw::oss
