#pragma once
// The catalog over a note window: the catalogues' frame ("Catalog dialog") with the note
// window's panel under the note bar. A click on the barrier or Esc closes it without a page.

#include "lib_base/ui/catalog_panel.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::plugin_note {

class WindowsCatalogDialog;

class CatalogDialog final : public ui::CatalogOverlay {
    Q_OBJECT
public:
    static constexpr int noteBarHeight = barHeight;

    explicit CatalogDialog(QWidget* window);

    // The catalog that holds the widget, if any.
    static CatalogDialog* of(QWidget* widget);
    WindowsCatalogDialog* panel() const;
};

namespace dialog_utils {

using ui::right2LeftTransition;

// Shows the catalog over the window of the context; the page chosen there, or none.
QCoro::Task<std::optional<int>> showCatalogDialog(QWidget* context);

}  // namespace dialog_utils
}  // namespace iw::plugin_note
