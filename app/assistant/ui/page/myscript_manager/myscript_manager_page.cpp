/*
 * Builds the add-language page and keeps its rows in step with the controller. Typing calls
 * search(), and the row buttons call download() or cancelDownload(). Whatever changes there comes
 * back as listChanged, on which rebuildRows() discards the old rows and reads the new ones from
 * the controller. The page therefore holds no download state of its own.
 */
#include "assistant/ui/page/myscript_manager/myscript_manager_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/block_background.h"
#include "assistant/ui/page/myscript_manager/language_row.h"
#include "assistant/ui/page/myscript_manager/myscript_manager_logic.h"
#include "lib_base/guarded_context.h"
#include "lib_base/handwriting_languages.h"
#include "lib_base/translation.h"
#include "lib_base/ui/tinted_icon.h"

#include <QAction>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace iw::assistant {
MyscriptManagerPage::MyscriptManagerPage(QWidget* parent) : QWidget(parent) {
    // Must come before the connections and the first rebuildRows(), which all go through logic_.
    logic_ = DependencyRegistry::instance().put(std::make_shared<MyscriptManagerLogic>());

    auto* content = new QWidget();
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(16, 16, 16, 16);
    contentLayout->setSpacing(12);
    search_ = new QLineEdit();
    search_->setMinimumHeight(40);
    search_->setClearButtonEnabled(true);
    search_->addAction(QIcon(QPixmap::fromImage(ui::renderSvg(QStringLiteral(":/assistant/assets/images/ic_search.svg"), QSize(18, 18),
                                                              2.0, std::nullopt))),
                       QLineEdit::LeadingPosition);
    search_->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #e0e0e0; border-radius: 7px; padding: 0 8px; }"));
    contentLayout->addWidget(search_);
    auto* rows = new QWidget();
    rowsLayout_ = new QVBoxLayout(rows);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    card_ = blockBackground(rows);
    contentLayout->addWidget(card_);
    // Takes up the spare height, so a short list stays at the top under the search field.
    contentLayout->addStretch(1);

    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* frame = new BasePageWidget(iw::tr(QStringLiteral("assistant_add_language")), scroll);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { logic_->search(text); });
    connect(logic_.get(), &MyscriptManagerLogic::listChanged, this, &MyscriptManagerPage::rebuildRows);
    rebuildRows();
}

// The body runs before the members are destroyed, so logic_ still keeps the controller alive while
// the registry drops it.
MyscriptManagerPage::~MyscriptManagerPage() { DependencyRegistry::instance().remove<MyscriptManagerLogic>({}, RemoveMode::force); }

void MyscriptManagerPage::rebuildRows() {
    // Later: the row whose tap or button asked for the rebuild is still handling its event.
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        // deleteLater() leaves the widget alive until control is back in the event loop. Without
        // hide() it would stay visible over the new rows until then.
        item->widget()->hide();
        item->widget()->deleteLater();
        // takeAt() hands the layout item to the caller, and deleting the item does not delete its
        // widget.
        delete item;
    }
    rows_.clear();
    const QStringList codes = logic_->listedLanguages();
    for (const QString& code : codes) {
        const bool downloading = logic_->isDownloading(code);
        // The lambdas copy the code because the list it comes from ends with this function, long
        // before a click.
        QWidget* trailing = downloading ? iconButton(QStringLiteral("ic_cancel.svg"), 22, [this, code] { logic_->cancelDownload(code); })
                                        : iconButton(QStringLiteral("ic_download.svg"), 22, [this, code] { startDetached(logic_->download(code)); });
        // rows_ is still empty at the first language, so dividers stand only between rows: three
        // languages give two dividers.
        if (!rows_.isEmpty()) rowsLayout_->addWidget(rowDivider());
        // A language without a known name shows its code as the title. A download with no progress
        // entry yet reads as 0.
        auto* row = new LanguageRow({.title = util::handwritingLanguageName(code).value_or(code),
                                     .subtitle = iw::tr(util::noteLanguageKey(code)),
                                     .progress = downloading ? std::optional(logic_->downloadProgress().value(code)) : std::nullopt,
                                     .trailing = trailing});
        rowsLayout_->addWidget(row);
        rows_.push_back(row);
    }
    // With no rows left, the card would otherwise remain as an empty block.
    card_->setVisible(!codes.isEmpty());
}

}  // namespace iw::assistant
