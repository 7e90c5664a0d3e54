/*
 * Shows a bottom sheet in which the user picks a knowledge base, and hands the choice back to the
 * awaiting caller. The page registers a SelectBaseLogic, rebuilds its rows whenever that logic's
 * baseList changes, and removes the logic again when it is destroyed. Tapping a row closes the
 * sheet with the base as its result, which show() unpacks into an optional. The create row opens
 * the edit dialog and reloads the list if a base was made.
 */
#include "knowledge_base/module/select_base/select_base_page.h"

#include "knowledge_base/components/knowledge_assets.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/base_edit/base_edit_dialog.h"
#include "knowledge_base/module/select_base/select_base_logic.h"
#include "knowledge_base/widgets/popup_menu_item_widget.h"

#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/modal_bottom_sheet.h"
#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::knowledge_base {
namespace {

// A 48-high row that calls the action on a click.
class TapRow final : public QWidget {
public:
    TapRow(QWidget* content, std::function<void()> action, QWidget* parent) : QWidget(parent), action_(std::move(action)) {
        setFixedHeight(48);
        setCursor(Qt::PointingHandCursor);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(24, 0, 24, 0);
        // The content ignores the mouse, so presses and releases reach this row, where the click
        // is handled.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(content);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The action is called without a check for an empty function, so a row must be built with
        // a real callable.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) action_();
    }

private:
    std::function<void()> action_;
};

}  // namespace

SelectBasePage::SelectBasePage(std::optional<QString> currentUniqueAttribute, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("selectBasePage"));
    // A plain QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    // The rule selects by object name, so the background and rounded corners do not spread to the
    // child widgets.
    setStyleSheet(QStringLiteral("QWidget#selectBasePage { background: %1; border-top-left-radius: 12px; border-top-right-radius: 12px; }")
                      .arg(ui::uiTheme().surface.name()));
    setMaximumHeight(kMaxHeight);
    // Registered by type, and the destructor removes it by type, so the registration is meant to
    // last exactly as long as the page.
    logic_ = DependencyRegistry::instance().put(std::make_shared<SelectBaseLogic>(std::move(currentUniqueAttribute), DatabaseRepo::instance()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    auto* title = new QWidget(this);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(16, 0, 16, 0);
    auto* cancel = new QPushButton(iw::tr(QStringLiteral("to_do_cancel")), title);
    cancel->setObjectName(QStringLiteral("selectBaseCancel"));
    cancel->setFlat(true);
    connect(cancel, &QPushButton::clicked, this, [this] { ui::closeBottomSheet(this); });
    auto* heading = new QLabel(iw::tr(QStringLiteral("to_do_move_to")), title);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(ui::bodyFontAt(16));
    titleRow->addWidget(cancel);
    titleRow->addWidget(heading, 1);
    // An empty space as wide as the cancel button balances it on the right, which keeps the
    // heading in the middle of the whole row.
    titleRow->addSpacing(cancel->sizeHint().width());
    title->setFixedHeight(48);
    column->addWidget(title);

    createRow_ = new TapRow(new PopupMenuItemWidget(QStringLiteral("assets/images/ic_add.svg"), iw::tr(QStringLiteral("digest_knowledge_base_create")),
                                                    std::nullopt, PopupMenuItemWidget::IconSource::fileExplorer),
                            [this] {
                                // The page is passed as an argument and not captured: arguments
                                // are copied into the coroutine's frame, while the captures of
                                // this temporary lambda would be gone after the first suspension.
                                // The QPointer turns null if the sheet is closed while the dialog
                                // is open.
                                startDetached([](QPointer<SelectBasePage> page) -> QCoro::Task<> {
                                    const std::optional<db::KnowledgeBaseData> made = co_await BaseEditDialog::show(page, DatabaseRepo::instance());
                                    // A cancelled dialog yields no base and skips the reload.
                                    // After a reload the new row appears through the baseList
                                    // signal connected below.
                                    if (made && page) co_await page->logic_->getData();
                                }(this));
                            },
                            this);
    createRow_->setObjectName(QStringLiteral("selectBaseCreateRow"));
    column->addWidget(createRow_);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    rows_ = new QVBoxLayout(list);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    connect(logic_->baseList.notifier(), &ui::ObservableNotifier::changed, this, [this] { rebuildRows(); });
    // Draws what the list holds at this moment; results that arrive later come in through the
    // signal.
    rebuildRows();
}

SelectBasePage::~SelectBasePage() { DependencyRegistry::instance().remove<SelectBaseLogic>(); }

QSize SelectBasePage::sizeHint() const { return {520, kMaxHeight}; }

void SelectBasePage::rebuildRows() {
    // takeAt hands over ownership of the layout item but does not delete its widget, so both are
    // deleted here. The trailing stretch has no widget, and deleting the null pointer does
    // nothing.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto& bases = logic_->baseList.items();
    if (bases.empty()) {
        auto* hint = new QLabel(iw::tr(QStringLiteral("digest_knowledge_base_no_other_hint")));
        hint->setObjectName(QStringLiteral("noOtherBaseHint"));
        hint->setAlignment(Qt::AlignCenter);
        rows_->addWidget(hint);
    }
    for (const db::KnowledgeBaseData& base : bases) {
        auto* row = new TapRow(new PopupMenuItemWidget(baseIcon(base), KnowledgeBaseExtension::trName(base)),
                               [this, base] { ui::closeBottomSheet(this, QVariant::fromValue(base)); }, nullptr);
        row->setObjectName(QStringLiteral("selectBaseRow"));
        rows_->addWidget(row);
    }
    // Keeps the rows at the top of the scroll area. The loop above takes it out with the rows, so
    // it has to be added on each rebuild.
    rows_->addStretch(1);
}

// Shows the page as a sheet and waits for it to close. A result that does not hold a base, as when
// the sheet is closed without a choice, becomes nullopt.
QCoro::Task<std::optional<db::KnowledgeBaseData>> SelectBasePage::show(QWidget* parent, std::optional<QString> currentUniqueAttribute) {
    const QVariant chosen = co_await ui::showModalBottomSheet(parent, new SelectBasePage(std::move(currentUniqueAttribute)));
    if (!chosen.canConvert<db::KnowledgeBaseData>()) co_return std::nullopt;
    co_return chosen.value<db::KnowledgeBaseData>();
}

}  // namespace iw::knowledge_base
