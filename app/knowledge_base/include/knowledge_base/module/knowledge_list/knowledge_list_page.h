#pragma once
// The entry list: in edit mode the select-all bar and the toolbar (share, move, delete), then
// the entries as a staggered grid (or the empty hint). Clicks select as the list's logic says,
// a double click opens the entry's detail panel, a secondary click opens the menu of share,
// move to another base and delete; the tiles of a base drag onto the base column. Registers its
// KnowledgeListLogic under the tag of its inputs and removes it when it goes.

#include "knowledge_base/module/knowledge_list/knowledge_list_logic.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace iw::knowledge_base {

class ListShortcuts;
class StaggeredGrid;

class KnowledgeListPage final : public QWidget {
    Q_OBJECT
public:
    KnowledgeListPage(KnowledgeListInputs inputs, bool isEdit, std::function<void()> onDone, QWidget* parent = nullptr);
    ~KnowledgeListPage() override;

    // A change of the base id, the document or the source type queries anew.
    void setInputs(const KnowledgeListInputs& inputs);
    // Leaving edit mode empties the selection.
    void setEdit(bool isEdit);

    KnowledgeListLogic& logic() const { return *logic_; }
    StaggeredGrid* grid() const { return grid_; }
    QWidget* editBar() const { return editBar_; }
    QWidget* editToolbar() const { return editToolbar_; }
    QPushButton* selectAllButton() const { return selectAll_; }
    ListShortcuts* shortcuts() const { return shortcuts_; }

    // The menu of a tile at the pointer (after the secondary click's selection).
    void openContextMenu(QPoint globalPosition);
    // The targets of the move submenu: the default base, then the base column's bases,
    // without the listed base.
    std::vector<db::KnowledgeBaseData> moveTargets() const;
    // The edit toolbar's move: the select-base sheet, then the move to the base it answers.
    void moveThroughSheet();
    void openExport();

private:
    void rebuildGrid();
    void followSelection();
    void onIntent(int intent);
    void startDrag(int position);
    QWidget* buildTile(int position, QWidget* parent);

    QString tag_;
    std::shared_ptr<KnowledgeListLogic> logic_;
    bool isEdit_;
    std::function<void()> onDone_;
    ListShortcuts* shortcuts_ = nullptr;
    QWidget* editBar_ = nullptr;
    QWidget* editToolbar_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QList<QWidget*> toolbarButtons_;
    QStackedWidget* body_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    StaggeredGrid* grid_ = nullptr;
    QLabel* emptyHint_ = nullptr;
};

}  // namespace iw::knowledge_base
