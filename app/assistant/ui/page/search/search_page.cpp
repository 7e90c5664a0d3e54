/*
 * Lays out the field, the history, the results and the hint once, then redraws the changing parts
 * in showState each time the logic emits changed. Typing goes to inputText, while Enter and a
 * tapped term start a search whose outcome returns through the same signal. Each redraw replaces
 * the term buttons and the result rows, so a pointer to one of them must not be kept across a
 * change.
 */
#include "assistant/ui/page/search/search_page.h"

#include "assistant/common/format_util.h"
#include "assistant/ui/page/search/search_logic.h"
#include "assistant/ui/widget/asset_icon.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

// The history terms flow in rows of this many.
constexpr int kTermsPerRow = 4;

QFrame* divider() {
    auto* line = new QFrame();
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #DDDDDD;"));
    return line;
}

QWidget* resultRow(const FileEntity& entry) {
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    auto* icon = new QLabel();
    icon->setPixmap(assetIcon(entry.icon()).pixmap(40, 40));
    layout->addWidget(icon);
    auto* texts = new QVBoxLayout();
    auto* title = new QLabel(entry.name().value_or(QString()));
    // Lets resultTitles() pick this label out from the icon and the subtitle, which are QLabels
    // too.
    title->setObjectName(QStringLiteral("resultTitle"));
    QString subtitle = entry.suffix();
    // For a folder the date replaces the suffix; without an update time the line stays empty.
    if (entry.isDir()) subtitle = entry.updateTime ? formatToYMD(*entry.updateTime) : QString();
    auto* sub = new QLabel(subtitle);
    sub->setStyleSheet(QStringLiteral("color: #888888;"));
    texts->addWidget(title);
    texts->addWidget(sub);
    layout->addLayout(texts, 1);
    return row;
}

}  // namespace

SearchPage::SearchPage(QWidget* parent) : QWidget(parent) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<SearchLogic>());
    // A QWidget subclass doesn't paint a style sheet background without this attribute. The object
    // name below limits the rule to the page, so its children don't inherit the background.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("searchPage"));
    setStyleSheet(QStringLiteral("#searchPage { background: %1; }").arg(ui::uiTheme().surface.name()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout();
    top->setContentsMargins(16, 10, 8, 10);
    field_ = new QLineEdit();
    field_->setPlaceholderText(iw::tr(QStringLiteral("assistant_search_input_hint")));
    field_->addAction(QIcon(QStringLiteral(":/assistant/assets/images/ic_search.svg")), QLineEdit::LeadingPosition);
    field_->setMinimumHeight(36);
    // The radius of 18 is half the minimum height of 36, which gives the fully rounded ends.
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: none; border-radius: 18px; padding: 0 12px; }")
                              .arg(ui::uiTheme().background.name()));
    top->addWidget(field_, 1);
    auto* cancel = new QPushButton(iw::tr(QStringLiteral("assistant_buttons_cancel")));
    cancel->setFlat(true);
    connect(cancel, &QPushButton::clicked, this, [this] { routing::closePage(this); });
    top->addWidget(cancel);
    column->addLayout(top);
    column->addWidget(divider());

    historyBlock_ = new QWidget();
    auto* history = new QVBoxLayout(historyBlock_);
    history->setContentsMargins(16, 10, 16, 10);
    auto* header = new QHBoxLayout();
    header->addWidget(new QLabel(iw::tr(QStringLiteral("assistant_search_label_history"))), 1);
    clearHistory_ = new QPushButton(QIcon(QStringLiteral(":/assistant/assets/images/ic_delete.svg")), QString());
    clearHistory_->setFlat(true);
    connect(clearHistory_, &QPushButton::clicked, this, [this] { logic_->clearHistory(); });
    header->addWidget(clearHistory_);
    history->addLayout(header);
    historyTerms_ = new QWidget();
    history->addWidget(historyTerms_);
    column->addWidget(historyBlock_);

    results_ = new QWidget();
    resultColumn_ = new QVBoxLayout(results_);
    resultColumn_->setContentsMargins(0, 0, 0, 0);
    resultColumn_->setSpacing(0);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // This puts results_ inside the scroll area's viewport; showState depends on that nesting when
    // it climbs two parents.
    scroll->setWidget(results_);
    column->addWidget(scroll, 1);
    hint_ = new QLabel();
    hint_->setAlignment(Qt::AlignCenter);
    // The hint and the scroll area have the same stretch, and showState shows just one of them at
    // a time, so the visible one fills the space below.
    column->addWidget(hint_, 1);

    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { logic_->inputText(text); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { startDetached(logic_->search(field_->text())); });
    connect(logic_.get(), &SearchLogic::changed, this, &SearchPage::showState);
    // Draws the starting state, including whatever the logic changed before the connection above
    // existed.
    showState();
}

// The registry's entry goes with the page, while logic_ holds the object until the members are
// destroyed after this body.
SearchPage::~SearchPage() { DependencyRegistry::instance().remove<SearchLogic>({}, RemoveMode::force); }

QList<QPushButton*> SearchPage::historyButtons() const { return termButtons_; }

QStringList SearchPage::resultTitles() const {
    QStringList titles;
    for (const QLabel* label : results_->findChildren<QLabel*>(QStringLiteral("resultTitle"))) titles << label->text();
    return titles;
}

// Rebuilds the history buttons and the result rows from the logic's state instead of updating them
// one by one. It can run in the middle of a term button's click, because a search saves its term
// and emits changed before its first wait.
void SearchPage::showState() {
    historyBlock_->setVisible(logic_->showHistory());
    // A term's own click may lead here: its button goes later, not now.
    delete historyTerms_->layout();
    // Deleting the layout left its buttons alive as children of historyTerms_. They are hidden at
    // once because deleteLater waits for the event loop, and until then they would show among the
    // new ones.
    for (QPushButton* old : termButtons_) {
        old->hide();
        old->deleteLater();
    }
    termButtons_.clear();
    // A widget takes a new layout only when it has none, so the old one has to be deleted before
    // this.
    auto* grid = new QVBoxLayout(historyTerms_);
    grid->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* row = nullptr;
    for (qsizetype i = 0; i < logic_->history().size(); ++i) {
        // A new row starts at i = 0, 4 and 8, so a full history of ten terms gives rows of 4, 4
        // and 2.
        if (i % kTermsPerRow == 0) {
            row = new QHBoxLayout();
            grid->addLayout(row);
        }
        // A copy, since the click comes later, when the history may have shifted or been cleared.
        const QString term = logic_->history()[i];
        auto* button = new QPushButton(term, historyTerms_);
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 12px; padding: 4px 10px; font-size: 12px; }")
                                  .arg(ui::uiTheme().background.name()));
        connect(button, &QPushButton::clicked, this, [this, term] {
            // Keeps setText from emitting textChanged, which would run inputText and redraw before
            // the search has started. inputText is called by hand at the end instead, to clear the
            // old results and hide the history.
            const QSignalBlocker quiet(field_);
            field_->setText(term);
            startDetached(logic_->search(term));
            logic_->inputText(term);
        });
        row->addWidget(button);
        termButtons_ << button;
    }
    // row is null when the history is empty. The stretch takes up the free width, so that one or
    // two terms in the last row stay at the left instead of being spread out.
    if (row) row->addStretch(1);

    // takeAt hands over the layout item but doesn't delete its widget, so both are deleted here.
    // The stretch from the previous pass has no widget, and deleting null does nothing. Rows may
    // go at once, unlike the term buttons, because no click on them leads here.
    while (QLayoutItem* item = resultColumn_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::vector<FileEntity>& found = logic_->results();
    for (std::size_t i = 0; i < found.size(); ++i) {
        // Dividers go between rows only: three results give two of them.
        if (i > 0) resultColumn_->addWidget(divider());
        resultColumn_->addWidget(resultRow(found[i]));
    }
    // Takes the space left over, so that a few rows stay at the top.
    resultColumn_->addStretch(1);
    // The parent of results_ is the viewport and the parent of that is the QScrollArea. The whole
    // area has to be hidden, or it would keep its share of the height next to the hint.
    results_->parentWidget()->parentWidget()->setVisible(!found.empty());
    hint_->setText(logic_->hint());
    hint_->setVisible(found.empty());
}

}  // namespace iw::assistant
