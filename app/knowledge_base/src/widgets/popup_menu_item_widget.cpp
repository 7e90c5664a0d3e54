/*
 * Turns an icon file name into a resource path and hands it, with fixed sizes and font, to the
 * shared ui menu item.
 */
#include "knowledge_base/widgets/popup_menu_item_widget.h"

#include "lib_base/ui/ui_theme.h"

namespace iw::knowledge_base {
namespace {

QString asset(const QString& icon, PopupMenuItemWidget::IconSource source) {
    // Any source other than fileExplorer falls back to the knowledge_base prefix.
    const bool fileExplorer = source == PopupMenuItemWidget::IconSource::fileExplorer;
    return (fileExplorer ? QStringLiteral(":/file_explorer/") : QStringLiteral(":/knowledge_base/")) + icon;
}

}  // namespace

// One optional color feeds both the icon tint and the text, so they can't differ; std::nullopt is
// passed on for both.
PopupMenuItemWidget::PopupMenuItemWidget(const QString& icon, const QString& label, std::optional<QColor> color,
                                         IconSource source, QWidget* parent)
    : ui::PopupMenuItemWidget(asset(icon, source), label,
                              {.iconWidth = 24,
                               .iconKeepsProportions = true,
                               .iconTint = color,
                               .gap = 12,
                               .font = ui::bodyFontAt(16),
                               .textColor = color},
                              parent) {}

}  // namespace iw::knowledge_base
