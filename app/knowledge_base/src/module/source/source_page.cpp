/*
 * Lays out the source tab: source types and their files on the left, the entries of the current
 * choice on the right under a header. The choice and the editing flag live in KnowledgeHomeLogic,
 * not here. A click in the left list writes to that logic, its change signals call rebuildRight,
 * and that pushes the new state into both lists and the header. No widget on the page updates
 * another directly.
 */
#include "knowledge_base/module/source/source_page.h"

#include "knowledge_base/components/new_knowledge_button.h"
#include "knowledge_base/components/tab_frame.h"
#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/module/home/knowledge_home_logic.h"
#include "knowledge_base/module/knowledge_list/knowledge_list_page.h"
#include "knowledge_base/module/source/sort_button_widget.h"
#include "knowledge_base/module/source/source_type_list_page.h"

#include "lib_base/ui/retire_widget.h"
#include "lib_base/ui/ui_theme.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace iw::knowledge_base {
namespace {

// The entries shown: those of the chosen file, or of the type when no file is chosen or the
// type has no files.
KnowledgeListInputs listInputs(const KnowledgeHomeLogic& home) {
    // No chosen type counts as type 4.
    const std::int64_t type = home.selectedSourceType.value().sourceType.value_or(4);
    const std::optional<QString>& document = home.selectedDocument.value();
    // Type 4 drops the document even if one is still selected, so a leftover path cannot narrow
    // its list. For other types the path passes through, and nullopt means the whole type.
    return {.documentPath = type != 4 ? document : std::nullopt, .sourceType = type};
}

// The header's name, cut in the middle when it does not fit.
class HeaderTitle final : public QLabel {
public:
    HeaderTitle(QString text, QWidget* parent) : QLabel(parent), text_(std::move(text)) {
        setObjectName(QStringLiteral("sourceHeaderTitle"));
        QFont font = ui::bodyFontAt(20);
        font.setWeight(QFont::Bold);
        setFont(font);
        // With the width hint ignored, a long name cannot force the header wider; the label takes
        // the space it is given and shortens its text.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(text_);
        setText(text_);
    }
    const QString& fullText() const { return text_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // Elides from the stored full name and not from the text on show, so a shortened name
        // grows back when the header widens.
        setText(fontMetrics().elidedText(text_, Qt::ElideMiddle, width()));
    }

private:
    QString text_;
};

}  // namespace

// KnowledgeHomeLogic has to be registered before this page is built, because the constructor looks
// it up and uses it at once.
SourcePage::SourcePage(TabController* tabController, QWidget* parent)
    : QWidget(parent), home_(DependencyRegistry::instance().find<KnowledgeHomeLogic>()), header_(new QWidget(this)), headerRow_(new QHBoxLayout(header_)) {
    setObjectName(QStringLiteral("sourcePage"));
    const TabFrame frame = buildTabFrame(this, QStringLiteral("sourceColumn"), kPanelWidth, tabController, 1);
    // Both parts of the choice are written on each click. A click on a type passes no path, so a
    // file chosen earlier does not stay selected. The callback holds the shared logic itself and
    // does not depend on this page.
    typeList_ = new SourceTypeListPage(home_->selectedSourceType.value(), home_->selectedDocument.value(),
                                       [home = home_](const std::optional<QString>& path, const SourceTypeCount& sourceType) {
                                           home->changeSourceType(sourceType);
                                           home->selectDocument(path);
                                       });
    frame.left->addWidget(typeList_);
    // The header was created as a child of the page, before the frame existed, and moves into the
    // right-hand side here.
    header_->setParent(frame.right);
    header_->setObjectName(QStringLiteral("sourceHeader"));
    headerRow_->setContentsMargins(16, 0, 16, 0);
    frame.rightColumn->addWidget(header_);
    entryList_ = new KnowledgeListPage(listInputs(*home_), home_->isEditing.value(), [home = home_] { home->toggleEditing(); }, frame.right);
    frame.rightColumn->addWidget(entryList_, 1);

    connect(home_->selectedSourceType.notifier(), &ui::ObservableNotifier::changed, this, [this] { rebuildRight(); });
    connect(home_->selectedDocument.notifier(), &ui::ObservableNotifier::changed, this, [this] { rebuildRight(); });
    connect(&home_->isEditing, &ui::ObservableBool::valueChanged, this, [this] { rebuildRight(); });
    rebuildRight();
}

// Brings the right side and the left selection in line with the home logic. It takes no argument
// and reads the whole state again, so it can serve all three signals and the first build alike.
void SourcePage::rebuildRight() {
    typeList_->setSelection(home_->selectedSourceType.value(), home_->selectedDocument.value());
    const KnowledgeListInputs inputs = listInputs(*home_);
    entryList_->setInputs(inputs);
    const bool editing = home_->isEditing.value();
    entryList_->setEdit(editing);

    // The header's widgets are replaced and not updated, since the title and the sort button
    // receive their name and scope only on construction.
    while (QLayoutItem* item = headerRow_->takeAt(0)) {
        ui::retireWidget(item->widget());
        delete item;
    }
    header_->setVisible(!editing);
    header_->setFixedHeight(editing ? 0 : 48);
    // While editing, the header stays empty, hidden and 0 high; the call made when editing ends
    // fills it again.
    if (editing) return;
    const SourceTypeCount& sourceType = home_->selectedSourceType.value();
    // A chosen file shows its name without folders, so "/docs/a.pdf" gives "a.pdf". Otherwise the
    // type's name is used, or an empty title if it has none.
    const QString name = inputs.documentPath ? QFileInfo(*inputs.documentPath).fileName() : sourceType.sourceName.value_or(QString());
    headerRow_->addWidget(new HeaderTitle(name, header_), 1);
    headerRow_->addWidget(new _SortButtonWidget({.documentPath = inputs.documentPath, .sourceType = inputs.sourceType}, header_));
    // The button for new entries appears only for type 4, and it is given the default base.
    if (inputs.sourceType == 4) headerRow_->addWidget(newKnowledgeButton(header_, constants::defaultKnowledgeBase()));
}

}  // namespace iw::knowledge_base
