/*
 * Shows the controller's list and passes taps back to it, keeping only pointers to the row
 * widgets. The constructor registers the controller, builds the fixed frame and connects
 * listChanged to rebuildRows, which discards the rows and makes them anew. A tap thus goes to
 * selectIndex, which signals, and returns as a full rebuild. A deletion goes through a dialog to
 * delete_, and the row disappears only when the controller signals a new list.
 */
#include "assistant/ui/page/myscript_manager/language_test_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/block_background.h"
#include "assistant/ui/page/myscript_manager/language_row.h"
#include "assistant/ui/page/myscript_manager/language_test_logic.h"
#include "assistant/ui/simple_tile.h"
#include "lib_base/guarded_context.h"
#include "lib_base/handwriting_languages.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/ui_theme.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

constexpr int kDotSize = 6;
constexpr int kDeleteIconSize = 20;

QWidget* currentDot() {
    auto* dot = new QWidget();
    dot->setObjectName(QStringLiteral("currentDot"));
    dot->setFixedSize(kDotSize, kDotSize);
    // Half the side as corner radius turns the square into a circle: 6 / 2 gives 3 pixels.
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(ui::uiTheme().primary.name()).arg(kDotSize / 2));
    return dot;
}

}  // namespace

LanguageTestPage::LanguageTestPage(QWidget* parent) : QWidget(parent) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<LanguageTestLogic>());

    auto* content = new QWidget();
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(16, 16, 16, 16);
    contentLayout->setSpacing(12);
    auto* rows = new QWidget();
    rowsLayout_ = new QVBoxLayout(rows);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    contentLayout->addWidget(blockBackground(rows));
    addLanguage_ = new SimpleTile({.title = iw::tr(QStringLiteral("assistant_add_language")),
                                   .onTap = [this] { routing::pushFromPage(this, QStringLiteral("/languageManager")); },
                                   .arrow = true});
    contentLayout->addWidget(blockBackground(addLanguage_));
    // The scroll area stretches the content to its own height; this takes the spare part, so both
    // cards stay at the top.
    contentLayout->addStretch(1);

    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* frame = new BasePageWidget(iw::tr(QStringLiteral("assistant_language_installed_title")), scroll);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    connect(logic_.get(), &LanguageTestLogic::listChanged, this, &LanguageTestPage::rebuildRows);
    // Called once directly, because a signal sent before the connection above would have been
    // missed and the page would stay empty until the next change.
    rebuildRows();
}

// logic_ still holds the controller during this call, as members are destroyed only after the
// destructor's body.
LanguageTestPage::~LanguageTestPage() { DependencyRegistry::instance().remove<LanguageTestLogic>({}, RemoveMode::force); }

void LanguageTestPage::confirmDelete(int rowIndex) {
    auto* text = new QLabel(iw::tr(QStringLiteral("assistant_comfirm_delete")));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    // The dialog's action holds the controller itself and not the page, so confirming works even
    // when the page has gone meanwhile.
    const std::shared_ptr<LanguageTestLogic> logic = logic_;
    ui::MessageDialog* dialog = ui::messageDialog(text, {.title = iw::tr(QStringLiteral("assistant_alert_title_hint")),
                                                         .confirmText = iw::tr(QStringLiteral("assistant_delete_button")),
                                                         .onConfirm = [logic, rowIndex] { startDetached(logic->delete_(rowIndex)); },
                                                         .confirmButtonStyle = ui::DialogButtonStyle{.background = ui::uiTheme().error,
                                                                                                     .foreground = ui::uiTheme().onPrimary}});
    // The lambda captures nothing on purpose: its coroutine can outlive the lambda object and the
    // captures with it, while parameters are kept in the coroutine's own frame. The dialog's
    // result is not used, since the deletion runs through onConfirm.
    startDetached([](QPointer<LanguageTestPage> page, ui::MessageDialog* shown) -> QCoro::Task<> {
        if (!page) co_return;
        QCoro::Task<std::optional<bool>> showing = ui::showDialog(page, shown, ui::Dismissible::No);
        co_await std::move(showing);
    }(this, dialog));
}

void LanguageTestPage::rebuildRows() {
    // Later: the row whose tap or button asked for the rebuild is still handling its event.
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        // Hidden at once, because the old widget remains a child until its deferred deletion runs
        // and would show among the new rows. widget() is not null here, as this function puts only
        // widgets into the layout; the taken item belongs to the caller and is deleted directly.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    rows_.clear();
    const std::vector<InstalledLanguageBean>& list = logic_->installedList();
    for (int index = 0; index < static_cast<int>(list.size()); ++index) {
        const InstalledLanguageBean& bean = list[static_cast<std::size_t>(index)];
        QWidget* trailing = nullptr;
        // The chosen language is tested first, so a downloaded one in use gets the dot and no
        // delete button. A built-in that is not chosen gets nothing at the right.
        if (bean.code == logic_->currentLanguage()) {
            trailing = currentDot();
        } else if (!util::isBuiltInHandwritingLanguage(bean.code)) {
            trailing = iconButton(QStringLiteral("ic_delete.svg"), kDeleteIconSize, [this, index] { confirmDelete(index); });
        }
        // A divider goes before each row except the first, so three rows get two dividers; rows_
        // holds only the rows.
        if (!rows_.isEmpty()) rowsLayout_->addWidget(rowDivider());
        // The tap keeps a copy of the code, because bean refers into a list that the next folder
        // read replaces.
        auto* row = new LanguageRow({.title = bean.name,
                                     .subtitle = iw::tr(util::noteLanguageKey(bean.code)),
                                     .trailing = trailing,
                                     .onTap = [this, code = bean.code] { logic_->selectIndex(code); }});
        rowsLayout_->addWidget(row);
        rows_.push_back(row);
    }
}

}  // namespace iw::assistant
