#pragma once
// The notices of the file sync: toasts of 4 s (paused while the pointer is over them) with an
// error icon, a message and a link; a click on the link closes every toast, then runs the
// link's action. UI thread only; every function returns at once.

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
// An error whose link opens the about page with the update check ("openAdapter" "/settings/about").
void showErrorWithUpdate(const QString& message);
// An error whose link opens the feedback page ("openAdapter" "/feedback").
void showErrorWithFeedback(const QString& message);

// Opens an http or https address with a host in the default browser; anything else (none, "",
// file:, javascript:, ...) is logged and not opened.
void openCloudWebUrl(const std::optional<QString>& address);

// Where web addresses are opened: QDesktopServices unless replaced (the app frame's launcher,
// or a test's recorder). An empty opener restores the default.
using UrlOpener = std::function<void(const QUrl& url)>;
void setUrlOpener(UrlOpener opener);

// The content of every toast above: the card with the icon, the message and the link (each
// left out when empty).
std::unique_ptr<QWidget> buildCustomToast(const QString& message, const QString& linkText, std::function<void()> action);

}  // namespace iw::file_sync
