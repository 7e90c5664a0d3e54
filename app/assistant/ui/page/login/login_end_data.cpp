#include "assistant/ui/page/login/login_end_data.h"

namespace iw::assistant {

QString loginStatusText(LoginStatus status) {
    switch (status) {
    case LoginStatus::success: return QStringLiteral("LoginStatus.success");
    case LoginStatus::failed: return QStringLiteral("LoginStatus.failed");
    case LoginStatus::unbind: return QStringLiteral("LoginStatus.unbind");
    case LoginStatus::unSelectServer: return QStringLiteral("LoginStatus.unSelectServer");
    }
    return {};
}

QString loginMethodText(LoginMethod method) {
    return method == LoginMethod::phone ? QStringLiteral("LoginMethod.phone") : QStringLiteral("LoginMethod.email");
}

}  // namespace iw::assistant
