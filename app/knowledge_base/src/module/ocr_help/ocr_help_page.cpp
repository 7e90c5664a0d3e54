/*
 * Shows a read-only help page: a title bar above a table that pairs each recognition language with
 * the script it maps to. The rows come from languageScripts and are filled in once, while the page
 * is built, so names already shown don't follow a later change of the interface language. The page
 * also registers its logic object on construction and removes it on destruction.
 */
#include "knowledge_base/module/ocr_help/ocr_help_page.h"

#include "knowledge_base/components/page_title_bar.h"
#include "knowledge_base/module/ocr_help/language_scripts.h"
#include "lib_base/translation.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace iw::knowledge_base {
namespace {

// The page is the table's parent and so deletes it; the table in turn owns the items given to
// setItem.
QTableWidget* languageTable(QWidget* page) {
    const auto& languages = languageScripts();
    auto* table = new QTableWidget(static_cast<int>(languages.size()), 2, page);
    table->setHorizontalHeaderLabels({tr(QStringLiteral("digest_recognition_help_table_header_language")),
                                      tr(QStringLiteral("digest_recognition_help_table_header_mapped"))});
    table->verticalHeader()->hide();
    // Both columns share the full width equally, so they can't be resized by hand.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Together with the edit triggers and focus policy, this leaves a table that can be scrolled
    // and read but not edited, selected or focused.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"
                                        "QTableWidget::item { border-bottom: 1px solid #E0E0E0; padding-left: 8px; color: #222222; }"
                                        "QHeaderView::section { background: #EEEEEE; border: none; border-bottom: 1px solid #E0E0E0;"
                                        " padding: 8px; color: #222222; }"));
    for (int row = 0; row < static_cast<int>(languages.size()); ++row) {
        const auto& [key, script] = languages[static_cast<std::size_t>(row)];
        table->setItem(row, 0, new QTableWidgetItem(getLocale(key)));
        table->setItem(row, 1, new QTableWidgetItem(scriptName(script)));
    }
    return table;
}

}  // namespace

OcrHelpPage::OcrHelpPage(QWidget* parent) : QWidget(parent) {
    DependencyRegistry::instance().put(std::make_shared<OcrHelpLogic>());
    // A plain child widget doesn't paint its background by itself; this makes Qt fill it with the
    // palette's Window colour, set to white below.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pageTitleBar(this, iw::tr(QStringLiteral("digest_recognition_help_title"))));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 0, 16, 0);
    table_ = languageTable(this);
    body->addWidget(table_);
    // The stretch factor gives the table the height left over by the title bar.
    layout->addLayout(body, 1);
}

OcrHelpPage::~OcrHelpPage() { DependencyRegistry::instance().remove<OcrHelpLogic>(); }

}  // namespace iw::knowledge_base
