#pragma once
// The source tab: the source panel on the left (210 wide); on the right the app bar, a header
// (out of edit mode) with the name of the chosen type or file, its sort button and, for the
// user's own entries, the new-entry button, then the entry list of the chosen type, or of the
// chosen file when one is. The choice and edit mode live in KnowledgeHomeLogic.

#include <QWidget>

#include <memory>

class QHBoxLayout;

namespace iw::knowledge_base {

class KnowledgeHomeLogic;
class KnowledgeListPage;
class SourceTypeListPage;
class TabController;

class SourcePage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 210;

    explicit SourcePage(TabController* tabController, QWidget* parent = nullptr);

    SourceTypeListPage* typeList() const { return typeList_; }
    QWidget* header() const { return header_; }
    KnowledgeListPage* entryList() const { return entryList_; }

private:
    void rebuildRight();

    std::shared_ptr<KnowledgeHomeLogic> home_;
    SourceTypeListPage* typeList_;
    QWidget* header_;
    QHBoxLayout* headerRow_;
    KnowledgeListPage* entryList_;
};

}  // namespace iw::knowledge_base
