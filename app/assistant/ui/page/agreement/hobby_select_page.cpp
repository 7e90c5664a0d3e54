/*
 * Fills a two-column grid with one check box per entry of hobbyMap() and keeps the chosen keys in
 * ticked_, which starts from the route argument. Toggling a box edits that list, and the save
 * button hands the list to routing::closePage. The constructor puts a HobbySelectLogic in the
 * registry and the destructor removes it.
 */
#include "assistant/ui/page/agreement/hobby_select_page.h"

#include "assistant/common/constants.h"
#include "assistant/ui/base_page_widget.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace iw::assistant {

HobbySelectPage::HobbySelectPage(const QString& argument, QWidget* parent)
    : QWidget(parent), save_(new QPushButton(iw::tr(QStringLiteral("assistant_buttons_save")))) {
    DependencyRegistry::instance().put(std::make_shared<HobbySelectLogic>());
    // Splitting an empty string would give one empty key, which would then be saved as a choice.
    if (!argument.isEmpty()) ticked_ = argument.split(QLatin1Char(','));

    auto* grid = new QWidget();
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(16, 16, 16, 16);
    cells->setSpacing(12);
    const QString tile = QStringLiteral(
                             "QCheckBox { background: %1; border-radius: 7px; padding: 0 12px; }"
                             "QCheckBox::indicator { width: 18px; height: 18px; border-radius: 10px; border: 1px solid #8a8a8a; }"
                             "QCheckBox::indicator:checked { background: %2; border-color: %2; }")
                             .arg(ui::uiTheme().surface.name(), ui::uiTheme().primary.name());
    int index = 0;
    for (const auto& [key, label] : hobbyMap()) {
        auto* cell = new QCheckBox(iw::tr(label));
        cell->setStyleSheet(tile);
        cell->setMaximumWidth(200);
        cell->setFixedHeight(60);  // 5 : 3 at the widest
        cell->setChecked(ticked_.contains(key));
        // Connected after setChecked, so the initial ticks do not run this handler and the order
        // from the argument stays as it came.
        connect(cell, &QCheckBox::toggled, this, [this, key = key](bool on) {
            // Removing first keeps a key from appearing twice and puts a new tick last: from
            // "2,5", unticking and ticking 2 again gives 5, 2.
            ticked_.removeAll(key);
            if (on) ticked_.append(key);
        });
        // Fills row by row: index 3 goes to row 1, column 1.
        cells->addWidget(cell, index / 2, index % 2);
        tiles_.push_back(cell);
        ++index;
    }
    // rowCount() is the index just past the last filled row, so an empty row takes the spare
    // height and the tiles stay at the top.
    cells->setRowStretch(cells->rowCount(), 1);

    save_->setFlat(true);
    save_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0 8px; }").arg(ui::uiTheme().primary.name()));
    connect(save_, &QPushButton::clicked, this, [this] { routing::closePage(this, ticked_); });
    auto* frame = new BasePageWidget(iw::tr(QStringLiteral("assistant_title_hobby_select")), grid, BasePageWidget::TitleAlignment::centre,
                                     {save_});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

HobbySelectPage::~HobbySelectPage() { DependencyRegistry::instance().remove<HobbySelectLogic>({}, RemoveMode::force); }

}  // namespace iw::assistant
