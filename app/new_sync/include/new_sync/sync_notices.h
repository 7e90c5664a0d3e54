#pragma once
// The notices of the file sync, on the syncs' shared link toast (sync_base/utils/sync_toast.h):
// toasts of 4 s with an error icon, a message and a link that closes every toast, then runs
// its action. UI thread only; every function returns at once.

#include "sync_base/utils/sync_toast.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace iw::file_sync {

// The summary toast whose link opens the list of skipped files (the action given).
void showToastWithLearnMore(const QString& message, std::function<void()> action);
// An error whose link opens the cloud drive's web management page at the address.
void showErrorWithCloudManagement(const QString& message, const QString& address);
// The update and feedback errors and the card are the syncs' shared ones.
using sync_base::buildCustomToast;
using sync_base::showErrorWithFeedback;
using sync_base::showErrorWithUpdate;
using sync_base::showLinkToast;

// Opens an http or https address with a host in the default browser; anything else (none, "",
// file:, javascript:, ...) is logged and not opened.
void openCloudWebUrl(const std::optional<QString>& address);

// Where web addresses are opened: QDesktopServices unless replaced (the app frame's launcher,
// or a test's recorder). An empty opener restores the default.
using UrlOpener = std::function<void(const QUrl& url)>;
void setUrlOpener(UrlOpener opener);

}  // namespace iw::file_sync
