#pragma once
// The error toasts of the syncs: 4 s (paused while the pointer is over them), the error icon,
// the message and a link; a click on the link closes every toast on screen, then runs the
// link's action. UI thread only; every function returns at once.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace iw::sync_base {

void showLinkToast(const QString& message, const QString& linkText, std::function<void()> action);
// An error whose link opens the about page with the update check ("openAdapter" "/settings/about").
void showErrorWithUpdate(const QString& message);
// An error whose link opens the feedback page ("openAdapter" "/feedback").
void showErrorWithFeedback(const QString& message);

// The card of every toast above: the icon, the message and the link (each left out when empty).
std::unique_ptr<QWidget> buildCustomToast(const QString& message, const QString& linkText, std::function<void()> action);

}  // namespace iw::sync_base
