#include "lib_base/bind_status.h"

namespace iw {

BindStatus parseBindStatus(const std::optional<QString>& code) {
    if (code == QStringLiteral("U")) return BindStatus::unbind;
    if (code == QStringLiteral("N")) return BindStatus::none;
    return BindStatus::bind;
}

QString bindStatusCode(BindStatus status) {
    switch (status) {
    case BindStatus::unbind: return QStringLiteral("U");
    case BindStatus::none: return QStringLiteral("N");
    case BindStatus::bind: break;
    }
    return QStringLiteral("B");
}

}  // namespace iw
