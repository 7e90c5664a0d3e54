#pragma once
// The category tab: the base list on the left (210 wide); on the right the app bar, the
// toolbar of the selected base (its title, renamed in place, the sort button, the new-entry
// button, and the more menu with rename and delete; empty in edit mode) and its entries.

#include "knowledge_base/components/sort_menu.h"

#include "lib_base/key_value_store.h"

#include <QWidget>

#include <memory>

class QHBoxLayout;
class QLineEdit;

namespace iw::knowledge_base {

class KnowledgeBaseListPage;
class KnowledgeHomeLogic;
class KnowledgeListPage;
class TabController;

class CategoryPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBaseColumnWidth = 210;

    explicit CategoryPage(TabController* tabController, QWidget* parent = nullptr);
    ~CategoryPage() override;

    QWidget* toolbar() const { return toolbar_; }
    QLineEdit* nameField() const { return nameField_; }
    bool isRenaming() const { return renaming_; }
    KnowledgeBaseListPage* baseList() const { return baseList_; }
    KnowledgeListPage* entryList() const { return entryList_; }
    SortValues& sortValues() { return sort_; }

    // A tap on the title or the rename entry: only for a stored base.
    void startRename();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildToolbar();
    void showEntries();
    void endRename(const QString& name);
    void showDeleteDialog();

    std::shared_ptr<KnowledgeHomeLogic> home_;
    SortValues sort_;
    KnowledgeBaseListPage* baseList_;
    QWidget* entryArea_;
    KnowledgeListPage* entryList_ = nullptr;
    QWidget* toolbar_;
    QHBoxLayout* toolbarRow_;
    QLineEdit* nameField_;
    bool renaming_ = false;
    std::vector<KeyValueStore::RemoveListener> sortListeners_;
};

}  // namespace iw::knowledge_base
