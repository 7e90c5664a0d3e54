/*
 * Lets the user search the knowledge entries and lists the matches with the key highlighted. Enter
 * or the search icon hands the field's text to the logic object; when its results change,
 * showResults switches the body and rebuilds the tiles. The body is a stack of three pages: blank
 * before a search has delivered, a hint for no matches, and the scrolling list.
 */
#include "knowledge_base/module/search/search_page.h"

#include "knowledge_base/components/knowledge_assets.h"
#include "knowledge_base/components/page_title_bar.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/search/search_result_tile.h"

#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"
#include "lib_base/translation.h"
#include "lib_base/ui/retire_widget.h"
#include "lib_base/ui/simple_input_decoration.h"
#include "lib_base/ui/ui_theme.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace iw::knowledge_base {
namespace {

// The values are stack indexes, so they must follow the order in which the constructor adds the
// widgets to body_.
enum Body { kNothing, kEmptyHint, kResults };

}  // namespace

// Cuts the content into pieces that joined together give it back unchanged, matching without
// regard to case. For "Abcab" and the key "ab" the result is "Ab" marked, "c" plain, "ab" marked.
std::vector<HighlightPiece> SearchPage::_buildHighlightedText(const QString& content, const QString& key) {
    // An empty key matches at any position without moving start forward, so the loop below would
    // not end.
    if (key.isEmpty()) return {{content, false}};
    std::vector<HighlightPiece> pieces;
    qsizetype start = 0;
    for (qsizetype found = content.indexOf(key, start, Qt::CaseInsensitive); found >= 0; found = content.indexOf(key, start, Qt::CaseInsensitive)) {
        if (start < found) pieces.push_back({content.mid(start, found - start), false});
        pieces.push_back({content.mid(found, key.size()), true});
        start = found + key.size();
    }
    if (start < content.size()) pieces.push_back({content.mid(start), false});
    return pieces;
}

SearchPage::SearchPage(QWidget* parent)
    : QWidget(parent),
      logic_(DependencyRegistry::instance().put(std::make_shared<SearchLogic>(DatabaseRepo::instance()))),
      field_(new QLineEdit(this)),
      body_(new QStackedWidget(this)),
      emptyHint_(new QLabel(iw::tr(QStringLiteral("assistant_search_empty_hint")), body_)) {
    setObjectName(QStringLiteral("knowledgeSearchPage"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ui::uiTheme().pageBackground);
    setPalette(colours);

    field_->setObjectName(QStringLiteral("searchField"));
    field_->setMaxLength(kMaxKeyLength);
    ui::simpleInputDecoration(field_, QString());
    QAction* search = field_->addAction(QIcon(knowledgeAsset(QStringLiteral("assets/images/ic_search.svg"))), QLineEdit::TrailingPosition);
    search->setObjectName(QStringLiteral("searchAction"));
    connect(search, &QAction::triggered, this, [this] { performSearch(); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { performSearch(); });

    body_->addWidget(new QWidget(body_));
    emptyHint_->setObjectName(QStringLiteral("searchEmptyHint"));
    emptyHint_->setAlignment(Qt::AlignCenter);
    body_->addWidget(emptyHint_);
    auto* scroll = new QScrollArea(body_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* listArea = new QWidget(scroll);
    listArea->setAutoFillBackground(false);
    list_ = new QVBoxLayout(listArea);
    list_->setContentsMargins(16, 16, 16, 16);
    list_->setSpacing(8);
    // This stretch stays the last item for the life of the page: it pushes the tiles to the top,
    // and showResults counts on it.
    list_->addStretch(1);
    scroll->setWidget(listArea);
    body_->addWidget(scroll);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pageTitleBar(this, iw::tr(QStringLiteral("file_explorer_search_title"))));
    auto* fieldRow = new QVBoxLayout;
    fieldRow->setContentsMargins(8, 8, 8, 8);
    fieldRow->addWidget(field_);
    layout->addLayout(fieldRow);
    layout->addWidget(body_, 1);

    connect(logic_->results.notifier(), &ui::ObservableNotifier::changed, this, [this] { showResults(); });
    // The signal reports changes alone, so the first state has to be shown by hand.
    showResults();
}

SearchPage::~SearchPage() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    // Another page may have registered its own logic in the meantime; comparing the pointers keeps
    // this one from removing it.
    if (registry.isRegistered<SearchLogic>() && registry.find<SearchLogic>() == logic_) registry.remove<SearchLogic>();
}

void SearchPage::performSearch() {
    field_->clearFocus();
    // The task runs on its own; its outcome arrives through the results notifier.
    startDetached(logic_->performSearch(field_->text()));
}

QList<QWidget*> SearchPage::tiles() const {
    QList<QWidget*> shown;
    for (int index = 0; index < list_->count(); ++index) {
        // The stretch has no widget and is skipped here.
        if (QWidget* tile = list_->itemAt(index)->widget()) shown << tile;
    }
    return shown;
}

void SearchPage::showResults() {
    // Stops at one item to spare the stretch. takeAt hands over the layout item but doesn't delete
    // its widget, so the two are disposed of separately.
    while (list_->count() > 1) {
        QLayoutItem* item = list_->takeAt(0);
        ui::retireWidget(item->widget());
        delete item;
    }
    const std::optional<std::vector<db::KnowledgeData>>& results = logic_->results.value();
    if (!results) {
        body_->setCurrentIndex(kNothing);
        return;
    }
    body_->setCurrentIndex(results->empty() ? kEmptyHint : kResults);
    const QString key = field_->text();
    for (const db::KnowledgeData& entry : *results) {
        auto* tile = new SearchResultTile(entry, _buildHighlightedText(entry.content, key));
        // The id is copied into the callback, because the entry belongs to a list that the next
        // search replaces.
        tile->onTap = [id = entry.id] {
            routing::pushRoute(0, routing::routeWithQuery(QStringLiteral("/knowledge_base/knowledge_detail"), {{QStringLiteral("initId"), QString::number(id)}}));
        };
        // Inserting just before the stretch keeps the tiles in the order of the results.
        list_->insertWidget(list_->count() - 1, tile);
    }
}

}  // namespace iw::knowledge_base
