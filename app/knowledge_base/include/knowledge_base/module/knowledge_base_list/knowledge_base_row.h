#pragma once
// One row of the base column: icon, name (or the rename field), count; selected rows on the
// background colour, a drop target on blue at 20 % while a drag it takes hovers it. As a drop
// target it takes only entries dragged inside this program (their mime data carries the
// move marker) that offer a move, and never onto
// the selected base's own row.

#include "knowledge_base/data/model/knowledge_base_with_count.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QHBoxLayout;

namespace iw::knowledge_base {

class KnowledgeBaseListLogic;

class KnowledgeBaseRow final : public QWidget {
    Q_OBJECT
public:
    struct DropTarget {
        KnowledgeBaseListLogic* logic;
        int position;  // in the logic's bases, or its default row
        std::function<std::optional<std::int64_t>()> selectedId;
    };

    KnowledgeBaseRow(const KnowledgeBaseWithCount& item, const QString& icon, std::optional<DropTarget> drop, QWidget* parent = nullptr);

    const db::KnowledgeBaseData& base() const { return item_.knowledgeBase; }
    QLabel* nameLabel() const { return name_; }
    QLabel* countLabel() const { return count_; }
    void setItem(const KnowledgeBaseWithCount& item);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    bool isHighlighted() const;
    // Shows the field in place of the name (none: the name again).
    void showField(QWidget* field);

    std::function<void()> onClick;
    std::function<void(QPoint globalPosition)> onContextMenu;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool takes(const QDropEvent& event) const;

    KnowledgeBaseWithCount item_;
    std::optional<DropTarget> drop_;
    QHBoxLayout* layout_;
    QLabel* name_;
    QLabel* count_;
    QWidget* field_ = nullptr;
    bool selected_ = false;
};

}  // namespace iw::knowledge_base
