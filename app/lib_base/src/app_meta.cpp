#include "lib_base/app_meta.h"

namespace iw {
namespace {
QString& storedBuildNumber() {
    static QString number;
    return number;
}
}  // namespace

void AppMeta::init(const QString& buildNumber) { storedBuildNumber() = buildNumber; }

QString AppMeta::buildNumber() { return storedBuildNumber(); }

void AppMeta::applyFileSyncHeaders(http::HttpHeaders& headers) {
    if (!storedBuildNumber().isEmpty()) headers.emplace_back(QStringLiteral("fVersion"), storedBuildNumber());
    headers.emplace_back(QStringLiteral("platform"), QStringLiteral("WINDOWS"));
}

}  // namespace iw
