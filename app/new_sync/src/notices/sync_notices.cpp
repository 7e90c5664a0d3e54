/*
 * Shows toasts that carry a link and opens web addresses from them. Both the cloud management link
 * and direct callers go through openCloudWebUrl, which checks the address first and then uses the
 * opener set for the process, or the desktop's default handler when none is set.
 */
#include "new_sync/sync_notices.h"

#include "sync_base/utils/sync_toast.h"

#include "lib_base/alog.h"
#include "lib_base/ext_string.h"
#include "lib_base/translation.h"

#include <QDesktopServices>

namespace iw::file_sync {
namespace {

UrlOpener& urlOpener() {
    static UrlOpener opener;
    return opener;
}

}  // namespace

void showToastWithLearnMore(const QString& message, std::function<void()> action) {
    showLinkToast(message, tr(QStringLiteral("file_explorer_sync_click_look_sync_result")), std::move(action));
}

void showErrorWithCloudManagement(const QString& message, const QString& address) {
    showLinkToast(message, ExtString::toPrivate(tr(QStringLiteral("file_explorer_sync_go_to_cloud_drive_management"))),
                  [address] { openCloudWebUrl(address); });
}

void openCloudWebUrl(const std::optional<QString>& address) {
    if (!address || address->isEmpty()) {
        ALog("云盘管理地址未配置，跳过跳转");
        return;
    }
    // The address comes from settings or the server: only web pages are opened.
    const QUrl url(*address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A host is required as well as the scheme, so an address that is only "https:" is refused, as
    // is a file: address.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        ALog(QStringLiteral("openCloudWebUrl: refused ") + *address, ALogMode::warning);
        return;
    }
    ALog(QStringLiteral("openCloudWebUrl: ") + *address);
    if (urlOpener()) urlOpener()(url);
    else QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener opener) { urlOpener() = std::move(opener); }

}  // namespace iw::file_sync
