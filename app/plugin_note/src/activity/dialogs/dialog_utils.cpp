/*
 * Opens the catalog panel as an overlay over the window that holds the given widget and returns
 * its optional int result, which is empty when there is no window.
 */
#include "plugin_note/activity/dialogs/dialog_utils.h"

#include "plugin_note/activity/dialogs/windows_catalog_dialog.h"

namespace iw::plugin_note {

CatalogDialog::CatalogDialog(QWidget* window)
    : ui::CatalogOverlay(window, WindowsCatalogDialog::maxWidth,
                         [](QWidget* overlay) { return new WindowsCatalogDialog(overlay); }) {}

CatalogDialog* CatalogDialog::of(QWidget* widget) { return qobject_cast<CatalogDialog*>(ui::CatalogOverlay::of(widget)); }

// The static_cast holds because the constructor's factory creates a WindowsCatalogDialog.
WindowsCatalogDialog* CatalogDialog::panel() const { return static_cast<WindowsCatalogDialog*>(panelWidget()); }

namespace dialog_utils {

QCoro::Task<std::optional<int>> showCatalogDialog(QWidget* context) {
    QWidget* window = context ? context->window() : nullptr;
    if (!window) co_return std::nullopt;
    co_return co_await ui::catalogClosed(new CatalogDialog(window));
}

}  // namespace dialog_utils
}  // namespace iw::plugin_note
