/*
 * Puts a block into a styled frame without margins, so the block fills the panel.
 */
#include "assistant/ui/block_background.h"

#include "lib_base/ui/ui_theme.h"

#include <QFrame>
#include <QVBoxLayout>

namespace iw::assistant {

QWidget* blockBackground(QWidget* block) {
    auto* panel = new QFrame();
    panel->setObjectName(QStringLiteral("blockBackground"));
    // The object name in the selector keeps this style off frames inside the block, labels
    // included.
    panel->setStyleSheet(QStringLiteral("QFrame#blockBackground { background: %1; border-radius: 7px; }").arg(ui::uiTheme().surface.name()));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(block);
    return panel;
}

}  // namespace iw::assistant
