/*
 * Builds the fixed widgets once and rebuilds the rows whenever the logic emits entriesChanged.
 * Button clicks and pulls call the logic, and the result comes back through that signal into
 * showEntries; a tick goes straight to setSelected with the row's index. Row i therefore has to
 * stand for entry i, which holds because rows are created in entry order and replaced together.
 */
#include "assistant/ui/page/recycle_bin/recycle_bin_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/page/recycle_bin/recycle_bin_logic.h"
#include "assistant/ui/pull_to_refresh_list/pull_to_refresh_list.h"
#include "assistant/ui/widget/asset_icon.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace iw::assistant {

RecycleBinPage::RecycleBinPage(QWidget* parent) : QWidget(parent) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<RecycleBinLogic>());

    edit_ = new QPushButton();
    edit_->setFlat(true);
    refresh_ = new QPushButton(QIcon(QStringLiteral(":/assistant/assets/images/ic_refresh.svg")), QString());
    refresh_->setIconSize(QSize(33, 33));
    refresh_->setFlat(true);

    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    list_ = new PullToRefreshList();
    // The logic reports the end of a reload on its own controller, so the list has to be given
    // that same one.
    list_->setController(&logic_->refreshController());
    column->addWidget(list_, 1);
    editBar_ = new QWidget();
    auto* bar = new QHBoxLayout(editBar_);
    delete_ = new QPushButton(iw::tr(QStringLiteral("assistant_recycle_bin_clear")));
    recover_ = new QPushButton(iw::tr(QStringLiteral("assistant_recycle_bin_recovery")));
    for (QPushButton* button : {delete_, recover_}) {
        button->setMinimumHeight(44);
        bar->addWidget(button, 1);
    }
    delete_->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(ui::uiTheme().error.name()));
    column->addWidget(editBar_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BasePageWidget(iw::tr(QStringLiteral("assistant_recycle_bin_title")), body,
                                         BasePageWidget::TitleAlignment::centre, {edit_, refresh_}));

    connect(edit_, &QPushButton::clicked, this, [this] { logic_->toggleEditMode(); });
    connect(refresh_, &QPushButton::clicked, this, [this] { startDetached(logic_->refreshList()); });
    connect(list_, &PullToRefreshList::refreshRequested, this, [this] { startDetached(logic_->refreshList()); });
    connect(delete_, &QPushButton::clicked, this, [this] { startDetached(logic_->deleteForever()); });
    connect(recover_, &QPushButton::clicked, this, [this] { startDetached(logic_->revert()); });
    // toggleEditMode emits entriesChanged as well, so this one connection also covers entering and
    // leaving edit mode.
    connect(logic_.get(), &RecycleBinLogic::entriesChanged, this, &RecycleBinPage::showEntries);
    // Signals emitted before the connection above were missed, so the current state is drawn once
    // by hand. This also sets the edit button's text and hides the bottom bar while edit mode is
    // off.
    showEntries();
}

// The members are destroyed after this body, so logic_ still keeps the object alive while the
// registry lets go of it.
RecycleBinPage::~RecycleBinPage() { DependencyRegistry::instance().remove<RecycleBinLogic>({}, RemoveMode::force); }

// Redraws everything that depends on the logic: the edit button, the bottom bar and all rows. The
// ticks survive a rebuild because they are stored in the entries and not in the boxes.
void RecycleBinPage::showEntries() {
    const bool editing = logic_->editMode();
    edit_->setText(iw::tr(editing ? QStringLiteral("assistant_buttons_cancel") : QStringLiteral("assistant_buttons_edit")));
    editBar_->setVisible(editing);
    QList<QWidget*> rows;
    const auto& entries = logic_->entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RecycleListResultRecycleFileVOList& entry = entries[i];
        auto* row = new QWidget();
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(16, 8, 16, 8);
        auto* icon = new QLabel();
        icon->setPixmap(assetIcon(getFileIcon(entry.suffix())).pixmap(50, 50));
        line->addWidget(icon);
        auto* texts = new QVBoxLayout();
        // A missing and an empty fileName are treated alike: both give the placeholder text.
        const bool named = !entry.fileName.value_or(QString()).isEmpty();
        auto* title = new QLabel(named ? entry.name().value_or(QString()) : iw::tr(QStringLiteral("assistant_null_or_empty")));
        // The object names are how titles() and subtitles() find their labels. A row also holds
        // the icon's QLabel, so a search by type alone could return the wrong one.
        title->setObjectName(QStringLiteral("title"));
        // A folder still gets the label, only empty, so subtitles() finds one in each row.
        auto* subtitle = new QLabel(entry.isDir() ? QString() : entry.suffix());
        subtitle->setObjectName(QStringLiteral("subtitle"));
        subtitle->setStyleSheet(QStringLiteral("color: #888888;"));
        texts->addWidget(title);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        if (editing) {
            auto* box = new QCheckBox();
            // Set before the connection is made, so that restoring a tick doesn't call
            // setSelected.
            box->setChecked(entry.selected);
            // The index is captured by value and fits the entries this row was built from; a
            // reload emits entriesChanged, which replaces the rows and their indexes. The captured
            // shared_ptr keeps the logic alive for as long as the connection exists.
            connect(box, &QCheckBox::toggled, this, [logic = logic_, i](bool checked) { logic->setSelected(i, checked); });
            line->addWidget(box);
        }
        rows << row;
    }
    list_->setRows(rows);
}

// Outside edit mode findChild returns null, so three rows give a list of three nulls and not an
// empty list. Callers have to test the pointers.
QList<QCheckBox*> RecycleBinPage::tickBoxes() const {
    QList<QCheckBox*> boxes;
    for (QWidget* row : list_->rows()) boxes << row->findChild<QCheckBox*>();
    return boxes;
}

// The label is used without a null test, which relies on showEntries giving each row a child named
// "title".
QStringList RecycleBinPage::titles() const {
    QStringList texts;
    for (QWidget* row : list_->rows()) texts << row->findChild<QLabel*>(QStringLiteral("title"))->text();
    return texts;
}

QStringList RecycleBinPage::subtitles() const {
    QStringList texts;
    for (QWidget* row : list_->rows()) texts << row->findChild<QLabel*>(QStringLiteral("subtitle"))->text();
    return texts;
}

}  // namespace iw::assistant
