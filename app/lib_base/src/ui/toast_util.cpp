/*
 * Shows short messages and the loading overlay through shared instances. The four toast functions
 * differ only in icon state and duration and meet in showCard, which hands EasyFloat a function
 * that builds the card through buildCustomToast. showLoading goes to LoadingIndicator instead.
 */
#include "lib_base/ui/toast_util.h"

#include "lib_base/translation.h"
#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/loading_overlay.h"

#include <chrono>

namespace iw::ui::toast_util {
namespace {

using namespace std::chrono_literals;

void showCard(const QString& text, std::optional<bool> success, std::chrono::milliseconds duration) {
    // The text is captured by value, because the function may run after the caller's string is
    // gone.
    EasyFloat::instance().showToast([text, success] { return buildCustomToast(text, success); }, duration);
}

}  // namespace

void showToast(const QString& text) { showCard(text, std::nullopt, 2s); }

void showSuccess(const QString& text) { showCard(text, true, 2s); }

void showError(const QString& text) { showCard(text, false, 2s); }

void showLongToast(const QString& text) { showCard(text, std::nullopt, 4s); }

void showLoading(const std::optional<QString>& text) {
    // The default applies only when no text is given; an empty string counts as given.
    LoadingIndicator::instance().show(text.value_or(tr(QStringLiteral("document_loading"))), LoadingMask::Light,
                                      TapToClose::Yes);
}

std::unique_ptr<ToastCard> buildCustomToast(const QString& text, std::optional<bool> success) {
    // Three states: no value means no icon, true the success icon and false the error icon.
    const ToastIcon icon = !success ? ToastIcon::None : *success ? ToastIcon::Success : ToastIcon::Error;
    return std::make_unique<ToastCard>(text, icon);
}

}  // namespace iw::ui::toast_util
