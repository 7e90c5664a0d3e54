/*
 * Builds the search page and redraws it from SearchLogic, which holds the state. Input, type, kind
 * and sort controls only call the logic; each of its changed signals runs render(), which sets
 * every control again and then rebuilds the result rows. Rows appear only when results exist and
 * no search is running. Keyword and star hits are grouped into one row a group, other hits get a
 * row each, and a left click on a row opens its file at the hit's page.
 */
#include "file_explorer/search/search_page.h"

#include "file_explorer/drop_popup_button.h"
#include "file_explorer/file_icon.h"
#include "file_explorer/file_texts.h"
#include "file_explorer/middle_elided_label.h"
#include "file_explorer/note_open_impl.h"
#include "file_explorer/search/search_texts.h"

#include "lib_base/guarded_context.h"
#include "lib_base/local_paths.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/loading_spinner.h"
#include "lib_base/ui/popup_menu/popup_menu_item.h"
#include "lib_base/ui/ui_theme.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace iw::file_explorer {
namespace {

// The position in this list is the search type's number, so the order must follow the type
// constants.
const QStringList kTypeLabels{"file_explorer_search_type_name", "file_explorer_search_type_keyword", "file_explorer_search_type_star",
                              "file_explorer_search_type_text", "file_explorer_search_type_text_box"};

QString sortLabel(std::optional<SortBy> sort) {
    if (!sort) return iw::tr(QStringLiteral("file_explorer_search_sort_none_hint"));
    switch (*sort) {
    case SortBy::name: return iw::tr(QStringLiteral("file_explorer_file_order_name"));
    case SortBy::time: return iw::tr(QStringLiteral("file_explorer_file_order_time"));
    case SortBy::size: return iw::tr(QStringLiteral("file_explorer_file_order_size"));
    case SortBy::type: return iw::tr(QStringLiteral("file_explorer_file_order_type"));
    }
    // Reached only by a value outside the enum.
    return {};
}

QString groupLabel(const QString& group) {
    return iw::tr(group == QStringLiteral("page") ? QStringLiteral("file_explorer_file_group_page") : QStringLiteral("file_explorer_file_group_file"));
}

// The text comes from the user's files, so it is escaped before it enters the markup: a note
// containing "<b>" shows those characters instead of turning bold.
QString richSpans(const QList<TextSpan>& spans) {
    QString html;
    for (const TextSpan& span : spans)
        html += span.bold ? QStringLiteral("<span style=\"font-size:16px;font-weight:700\">%1</span>").arg(span.text.toHtmlEscaped())
                          : span.text.toHtmlEscaped();
    return html;
}

QString asset(const QString& name) { return QStringLiteral(":/file_explorer/assets/images/") + name; }

ui::PopupMenuProItem menuEntry(const QString& label, std::function<void()> onTap) {
    // The label is made inside the callback, so each call yields a new widget.
    return ui::PopupMenuProItem{std::move(onTap), true, 40, [label] {
                                    auto* text = new QLabel(label);
                                    text->setMinimumWidth(DropPopupButton::kMenuMinWidth - 24);
                                    return text;
                                }};
}

// A row that opens its hit on a click.
class ResultRow final : public QWidget {
public:
    // The row owns a copy of its hit, because the logic's result list can be sorted or replaced
    // while the row is still there.
    ResultRow(SearchResult hit, QWidget* parent = nullptr) : QWidget(parent), hit_(std::move(hit)) {
        setObjectName(QStringLiteral("searchResultRow"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Only the left button opens, and on release rather than on press.
        if (event->button() == Qt::LeftButton) startDetached(openFile(hit_.file, openPage(hit_)));
    }

private:
    SearchResult hit_;
};

}  // namespace

SearchPage::SearchPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("searchPage"));
    auto& registry = DependencyRegistry::instance();
    // A logic that is still registered is used again, so its query, type and results show up in
    // the new page.
    logic_ = registry.isRegistered<SearchLogic>() ? registry.find<SearchLogic>() : registry.put(std::make_shared<SearchLogic>());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    auto* bar = new QHBoxLayout;
    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("searchBack"));
    back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, [this] { routing::closePage(this); });
    auto* title = new QLabel(iw::tr(QStringLiteral("file_explorer_search_title")), this);
    QFont titleFont = ui::bodyFontAt(18);
    titleFont.setBold(true);
    title->setFont(titleFont);
    bar->addWidget(back);
    bar->addWidget(title, 1);
    layout->addLayout(bar);

    auto* inputRow = new QHBoxLayout;
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("searchType"));
    // The item data carries the type number that changeSearchType() expects.
    for (int i = 0; i < kTypeLabels.size(); ++i) type_->addItem(iw::tr(kTypeLabels[i]), i);
    // The activated signal comes only from a choice by the user. A signal for every index change
    // would also fire when render() sets the box.
    connect(type_, &QComboBox::activated, this, [this](int index) { logic_->changeSearchType(type_->itemData(index).toInt()); });
    // Filled before textChanged is connected, so the initial text is not sent back to the logic.
    input_ = new QLineEdit(logic_->inputText(), this);
    input_->setObjectName(QStringLiteral("searchInput"));
    input_->setMaxLength(150);
    // Each edit makes the logic emit changed, so render() runs on every keystroke.
    connect(input_, &QLineEdit::textChanged, this, [this](const QString& text) { logic_->setInputText(text); });
    connect(input_, &QLineEdit::returnPressed, this, [this] {
        // The Enter key does not pass through the button and its enabled state, so the same
        // condition is tested here.
        if (canSearch(logic_->searchType(), logic_->inputText(), logic_->selectedExt())) logic_->search(input_->text());
    });
    searchButton_ = new QToolButton(this);
    searchButton_->setObjectName(QStringLiteral("searchButton"));
    searchButton_->setIcon(QIcon(asset(QStringLiteral("ic_search.svg"))));
    // No test is needed here, since render() disables the button whenever canSearch() is false.
    connect(searchButton_, &QToolButton::clicked, this, [this] { logic_->search(input_->text()); });
    inputRow->addWidget(type_);
    inputRow->addWidget(input_, 1);
    inputRow->addWidget(searchButton_);
    layout->addLayout(inputRow);

    kinds_ = new QWidget(this);
    auto* grid = new QGridLayout(kinds_);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setSpacing(6);
    // The empty first entry stands for all kinds and shifts the others by one, which render() has
    // to undo when it looks a kind up.
    QStringList labels{QString()};
    labels += searchKinds();
    for (int i = 0; i < labels.size(); ++i) {
        const std::optional<QString> kind = i == 0 ? std::nullopt : std::optional(labels[i]);
        auto* button = new QPushButton(kind ? *kind : iw::tr(QStringLiteral("file_explorer_search_all_ext_label")), kinds_);
        button->setObjectName(QStringLiteral("searchKind"));
        connect(button, &QPushButton::clicked, this, [this, kind] { logic_->setSelectedExt(kind); });
        // Seven buttons a row: index 9 lands in row 1, column 2.
        grid->addWidget(button, i / 7, i % 7);
        kindButtons_ << button;
    }
    layout->addWidget(kinds_);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("searchSummary"));
    summary_->setAlignment(Qt::AlignCenter);
    layout->addWidget(summary_);

    sortBar_ = new QWidget(this);
    auto* sortRow = new QHBoxLayout(sortBar_);
    sortRow->setContentsMargins(0, 0, 0, 0);
    sortRow->addStretch(1);
    const QString expand = asset(QStringLiteral("icon_expand_more.svg"));
    groupButton_ = new DropPopupButton(QString(), expand, [this] {
        QList<ui::PopupMenuProItem> items;
        // The menu entry holds the logic itself, not the page, so it stays valid even if the page
        // goes first.
        for (const QString& group : {QStringLiteral("file"), QStringLiteral("page")})
            items << menuEntry(groupLabel(group), [logic = logic_, group] { logic->toggleGroup(group); });
        return items;
    }, sortBar_);
    sortButton_ = new DropPopupButton(QString(), expand, [this] {
        QList<ui::PopupMenuProItem> items;
        // SortBy::type has a label but is not offered. The bullet marks the order in force when
        // the menu is built.
        for (SortBy sort : {SortBy::name, SortBy::size, SortBy::time})
            items << menuEntry((logic_->sortBy() == sort ? QStringLiteral("• ") : QString()) + sortLabel(sort),
                               [logic = logic_, sort] { logic->toggleOrderType(sort); });
        return items;
    }, sortBar_);
    direction_ = new QPushButton(sortBar_);
    direction_->setFlat(true);
    connect(direction_, &QPushButton::clicked, this, [this] { logic_->toggleSort(); });
    sortRow->addWidget(groupButton_);
    sortRow->addWidget(sortButton_);
    sortRow->addWidget(direction_);
    layout->addWidget(sortBar_);

    progress_ = new ui::LoadingSpinner(this);
    progress_->setFixedSize(20, 20);
    layout->addWidget(progress_, 0, Qt::AlignHCenter);

    empty_ = new QLabel(iw::tr(QStringLiteral("assistant_search_empty_hint")), this);
    empty_->setAlignment(Qt::AlignCenter);
    layout->addWidget(empty_, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Made without a parent because the scroll area takes ownership in setWidget().
    list_ = new QWidget;
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    scroll->setWidget(list_);
    layout->addWidget(scroll, 1);

    // Connected after all widgets exist, since render() uses them without null checks.
    connect(logic_.get(), &SearchLogic::changed, this, &SearchPage::render);
    render();
    renderResults();
}

// Only direct children of the list count. A row waiting for deleteLater() is still a child, so
// right after a redraw the old rows are included until the event loop removes them.
QList<QWidget*> SearchPage::rows() const {
    QList<QWidget*> shown;
    for (QWidget* row : list_->findChildren<QWidget*>(QStringLiteral("searchResultRow"), Qt::FindDirectChildrenOnly)) shown << row;
    return shown;
}

void SearchPage::render() {
    SearchLogic& logic = *logic_;
    const int type = logic.searchType();
    // Works because the items were added in type order, which makes index and type the same
    // number.
    type_->setCurrentIndex(type);
    const bool can = canSearch(type, logic.inputText(), logic.selectedExt());
    searchButton_->setEnabled(can);
    // The kind filter is offered for name, keyword and star searches; the two text searches ignore
    // it.
    kinds_->setVisible(type < byText);
    for (int i = 0; i < kindButtons_.size(); ++i) {
        // Button i shows kind i - 1, as button 0 is the one for all kinds.
        const std::optional<QString> kind = i == 0 ? std::nullopt : std::optional(searchKinds()[i - 1]);
        // For keywords and stars only the kinds that can hold such content are enabled, plus the
        // button for all.
        kindButtons_[i]->setEnabled(!(type == byKeyword || type == byStar) || !kind || contentKinds().contains(*kind));
        // Two empty optionals are equal, so the first button is marked when no kind is chosen.
        const bool selected = kind == logic.selectedExt();
        kindButtons_[i]->setProperty("selected", selected);
        kindButtons_[i]->setStyleSheet(selected ? QStringLiteral("QPushButton{background:black;color:white;border:1px solid black;padding:4px 10px;}")
                                                : QStringLiteral("QPushButton{background:white;color:black;border:1px solid #cccccc;padding:4px 10px;}"
                                                                 "QPushButton:disabled{color:#bbbbbb;}"));
    }
    // False before the first search and during one, so the summary never shows half-finished
    // counts. An ended search without hits still gets its summary.
    const bool done = logic.searchResults() && !logic.isSearching();
    summary_->setVisible(done);
    if (done)
        summary_->setText(iw::trParams(QStringLiteral("file_explorer_search_result_hint"),
                                       {{QStringLiteral("files"), QString::number(logic.searchedFiles())},
                                        {QStringLiteral("result"), QString::number(logic.searchResults()->size())}}));
    // Text and text-box results have no sort bar. It can show during a name, keyword or star
    // search as soon as there are hits.
    sortBar_->setVisible(logic.searchResults() && !logic.searchResults()->empty() && type <= byStar);
    groupButton_->setVisible(type == byKeyword || type == byStar);
    groupButton_->setLabel(groupLabel(logic.groupBy()));
    sortButton_->setLabel(sortLabel(logic.sortBy()));
    direction_->setText(iw::tr(logic.isAsc() ? QStringLiteral("file_explorer_file_order_asc") : QStringLiteral("file_explorer_file_order_desc")));
    progress_->setVisible(logic.isSearching());
    // The list is drawn once a search has ended, and whenever its order changes afterwards.
    renderResults();
}

void SearchPage::renderResults() {
    // Deletion waits for the event loop, so a redraw set off from within a row's own event does
    // not destroy that row under it. The layout items removed below do not own the rows.
    for (QWidget* row : rows()) row->deleteLater();
    while (QLayoutItem* item = listLayout_->takeAt(0)) delete item;
    SearchLogic& logic = *logic_;
    const bool hidden = logic.isSearching() || !logic.searchResults();
    // The test for hidden comes first because it also covers missing results, which must not be
    // dereferenced.
    empty_->setVisible(!hidden && logic.searchResults()->empty());
    if (hidden || logic.searchResults()->empty()) return;
    const std::vector<SearchResult>& results = *logic.searchResults();
    if (logic.searchType() == byKeyword || logic.searchType() == byStar) {
        // The first hit of a group stands for it in the row and decides which page a click opens.
        for (const std::vector<SearchResult>& group : groupResults(results, logic.groupBy())) listLayout_->addWidget(rowFor(group.front(), &group));
    } else {
        for (const SearchResult& hit : results) listLayout_->addWidget(rowFor(hit, nullptr));
    }
    // Takes the spare height, so a short list stays at the top.
    listLayout_->addStretch(1);
}

// Builds the row for one hit or, with a group given, for several hits under the first one. The
// group belongs to the caller's loop and is read only during this call, so the row must not keep
// the pointer.
QWidget* SearchPage::rowFor(const SearchResult& first, const std::vector<SearchResult>* group) {
    auto* row = new ResultRow(first, list_);
    // The name selector keeps the border off the labels inside the row.
    row->setStyleSheet(QStringLiteral("#searchResultRow{border-bottom:1px solid #e6e6e6;}"));
    // A QWidget subclass does not draw a style sheet's border or background without this
    // attribute.
    row->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(new FileIcon(first.file, 20, row), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(new MiddleElidedLabel(first.file.name(), row));
    // File times and sizes are read from the disk whenever the row is built, on the UI thread.
    const QFileInfo info(first.file.path());
    auto* status = new QLabel(formatToYMDHms(info.lastRead()) + QStringLiteral("   ") + formatBytes(info.size()), row);
    status->setStyleSheet(QStringLiteral("color:#777777;"));
    column->addWidget(status);
    // The folder is shown relative to the local path: with "/data" as that path,
    // "/data/Note/a.note" gives "Note", and a file directly in it gives ".".
    const QString folder = QFileInfo(QDir(util::getLocalPath()).relativeFilePath(first.file.path())).path();
    auto* where = new QLabel(folder, row);
    where->setObjectName(QStringLiteral("searchResultFolder"));
    where->setToolTip(folder);
    where->setStyleSheet(QStringLiteral("color:#777777;"));
    column->addWidget(where);
    // Only single text hits get a line with the matching passage; names, keywords and stars have
    // none to show.
    if (!group && (first.kind == SearchResult::Kind::recognition || first.kind == SearchResult::Kind::textBox)) {
        auto* line = new QLabel(row);
        line->setObjectName(QStringLiteral("searchResultLine"));
        line->setTextFormat(Qt::RichText);
        line->setText(richSpans(first.kind == SearchResult::Kind::recognition ? highLightKey(first) : highLightText(first.text, input_->text())));
        column->addWidget(line);
    }
    layout->addLayout(column, 1);
    // A name hit has nothing beyond the file itself, so its row ends with the column.
    if (first.kind != SearchResult::Kind::name) {
        auto* other = new QLabel(otherData(first, group, logic_->groupBy() == QStringLiteral("file")), row);
        other->setObjectName(QStringLiteral("searchResultOther"));
        other->setWordWrap(true);
        // A third of the page's width at the time of building, less 10: 960 gives 310. The lower
        // bound stops a very narrow page from asking for a negative width.
        other->setMaximumWidth(std::max(0, width() / 3 - 10));
        layout->addWidget(other, 0, Qt::AlignVCenter);
    }
    return row;
}

}  // namespace iw::file_explorer
