/*
 * Shows error toasts with a link that opens a page of the application. The two error functions
 * choose link text and route, showLinkToast() hands EasyFloat a builder, and the card it builds
 * runs the action on a click.
 */
#include "sync_base/utils/sync_toast.h"

#include "sync_base/utils/link_toast_card.h"

#include "lib_base/file_open_service_factory.h"
#include "lib_base/translation.h"
#include "lib_base/ui/easy_float.h"

#include <chrono>

namespace iw::sync_base {
namespace {

constexpr std::chrono::milliseconds toastDuration{4000};

void openAdapter(const QString& route) { FileOpenServiceFactory::instance().callFunc(QStringLiteral("openAdapter"), route); }

}  // namespace

void showLinkToast(const QString& message, const QString& linkText, std::function<void()> action) {
    // The builder holds copies of the texts and the action, since it may run after this call has
    // returned; each run passes on a fresh copy of the action.
    ui::EasyFloat::instance().showToast([=] { return buildCustomToast(message, linkText, action); }, toastDuration,
                                        ui::HoverPause::On);
}

// The card has no parent here; the caller owns it through the returned pointer.
std::unique_ptr<QWidget> buildCustomToast(const QString& message, const QString& linkText, std::function<void()> action) {
    return std::make_unique<LinkToastCard>(message, linkText, std::move(action));
}

void showErrorWithUpdate(const QString& message) {
    showLinkToast(message, tr(QStringLiteral("file_explorer_sync_go_to_update")),
                  [] { openAdapter(QStringLiteral("/settings/about")); });
}

void showErrorWithFeedback(const QString& message) {
    showLinkToast(message, tr(QStringLiteral("file_explorer_sync_contact_support")),
                  [] { openAdapter(QStringLiteral("/feedback")); });
}

}  // namespace iw::sync_base
