/*
 * Stacks the rows without gaps, puts a divider line before each row but the first, and hands the
 * column to blockBackground.
 */
#include "assistant/ui/divided_block.h"

#include "assistant/ui/block_background.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace iw::assistant {

QWidget* dividedBlock(const std::vector<QWidget*>& rows, int dividerIndent) {
    auto* block = new QWidget();
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // Three rows get two dividers; a single row gets none.
        if (index > 0) {
            auto* line = new QWidget();
            // The margin sits in a wrapper, so the line is indented while the rows keep the full
            // width.
            auto* indent = new QHBoxLayout(line);
            indent->setContentsMargins(dividerIndent, 0, 0, 0);
            auto* divider = new QFrame();
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: #ececec; border: none;"));
            indent->addWidget(divider);
            column->addWidget(line);
        }
        column->addWidget(rows[index]);
    }
    return blockBackground(block);
}

}  // namespace iw::assistant
