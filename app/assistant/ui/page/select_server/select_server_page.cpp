/*
 * Shows the controller's server list as radio rows and sends the user's clicks back to it.
 * SelectServerLogic owns the choice: its signals redraw the rows, the marks and the visible stack
 * page, and the marks are worked out from selectedServer() instead of being kept here. Stack page
 * 0 is the spinner and page 1 the content, an order that the constructor, the loading slot and
 * showsLoading() share. Rows and servers are matched by position, so a new list needs
 * rebuildRows() before the marks fit again.
 */
#include "assistant/ui/page/select_server/select_server_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/page/select_server/select_server_logic.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace iw::assistant {

SelectServerPage::SelectServerPage(QVariant arguments, QWidget* parent) : QWidget(parent) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<SelectServerLogic>(std::move(arguments)));

    stack_ = new QStackedWidget();
    auto* busy = new QWidget();
    auto* busyLayout = new QVBoxLayout(busy);
    auto* spinner = new QProgressBar();
    // An empty range makes the bar a running busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(120);
    spinner->setTextVisible(false);
    busyLayout->addWidget(spinner, 0, Qt::AlignCenter);
    stack_->addWidget(busy);

    auto* content = new QWidget();
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget();
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(16, 16, 16, 16);
    listLayout->setSpacing(12);
    auto* explanation = new QLabel(iw::tr(QStringLiteral("file_explorer_sync_inkwarden_stored")));
    explanation->setWordWrap(true);
    explanation->setStyleSheet(QStringLiteral("color: #666666;"));
    listLayout->addWidget(explanation);
    rowsLayout_ = new QVBoxLayout();
    rowsLayout_->setSpacing(4);
    listLayout->addLayout(rowsLayout_);
    listLayout->addStretch(1);
    scroll->setWidget(list);
    contentLayout->addWidget(scroll, 1);

    auto* bar = new QWidget();
    bar->setObjectName(QStringLiteral("bottomBar"));
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(16, 8, 16, 16);
    next_ = new QPushButton(iw::tr(QStringLiteral("assistant_buttons_next")));
    next_->setMinimumHeight(44);
    next_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 7px; }"
                                        "QPushButton:disabled { background: #c8c8c8; }")
                             .arg(ui::uiTheme().primary.name(), ui::uiTheme().onPrimary.name()));
    barLayout->addWidget(next_);
    contentLayout->addWidget(bar);
    stack_->addWidget(content);

    auto* frame = new BasePageWidget(iw::tr(QStringLiteral("file_explorer_sync_server_location")), stack_,
                                     BasePageWidget::TitleAlignment::centre);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    connect(next_, &QPushButton::clicked, this, &SelectServerPage::_onConfirm);
    connect(logic_.get(), &SelectServerLogic::serverListChanged, this, &SelectServerPage::rebuildRows);
    connect(logic_.get(), &SelectServerLogic::selectedServerChanged, this, &SelectServerPage::showSelection);
    connect(&logic_->loading, &ui::ObservableBool::valueChanged, this, [this](bool loading) { stack_->setCurrentIndex(loading ? 0 : 1); });
    connect(logic_.get(), &SelectServerLogic::closeRequested, this, [this](const QVariant& result) { routing::closePage(this, result); });
    // valueChanged reports later changes alone, so the state at this point is read once by hand;
    // rebuildRows() below does the same for a list that is already there.
    stack_->setCurrentIndex(logic_->loading.value() ? 0 : 1);
    rebuildRows();
}

// Takes the logic out of the registry; logic_ still holds the object until the members are
// destroyed.
SelectServerPage::~SelectServerPage() { DependencyRegistry::instance().remove<SelectServerLogic>({}, RemoveMode::force); }

bool SelectServerPage::showsLoading() const { return stack_->currentIndex() == 0; }

void SelectServerPage::_onConfirm() {
    // The button is disabled without a choice, but this method is public and can be called without
    // it.
    if (logic_->selectedServer().isEmpty()) return;
    startDetached(logic_->updateServer());
}

void SelectServerPage::rebuildRows() {
    // Deleting a row also takes it out of rowsLayout_, so the layout needs no clearing.
    qDeleteAll(rows_);
    rows_.clear();
    for (const FileServerResultFileServerList& item : logic_->serverList()) {
        auto* row = new QRadioButton(item.description.value_or(QString()));
        row->setAutoExclusive(false);  // the logic's choice decides which one is on
        row->setMinimumHeight(44);
        // The item is captured as a copy, since the logic may replace its list while the row still
        // exists.
        connect(row, &QRadioButton::clicked, this, [this, item] {
            logic_->select(item);
            // Without auto-exclusion a click on the chosen row switches it off; this call switches
            // it on again even if select() reports no change.
            showSelection();
        });
        rowsLayout_->addWidget(row);
        rows_.push_back(row);
    }
    showSelection();
}

void SelectServerPage::showSelection() {
    const auto& servers = logic_->serverList();
    // Both bounds are checked because the list can change before the rows follow. A server without
    // fileServer reads as the empty text, which equals the selection while nothing is chosen; the
    // has_value() test keeps such a row off.
    for (qsizetype i = 0; i < rows_.size() && i < static_cast<qsizetype>(servers.size()); ++i)
        rows_[i]->setChecked(servers[static_cast<std::size_t>(i)].fileServer.value_or(QString()) == logic_->selectedServer() &&
                             servers[static_cast<std::size_t>(i)].fileServer.has_value());
    next_->setEnabled(!logic_->selectedServer().isEmpty());
}

}  // namespace iw::assistant
