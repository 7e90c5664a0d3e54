#pragma once
// One entry of the grid: in edit mode a tick mark, the content (at most 10 lines, "…" after),
// and a grey line of the modification time, the source name with its page, and the comment
// icon when the entry has a comment; selected tiles on light blue, corners of 7.

#include "knowledge_base/data/model/knowledge_with_tags.h"

#include <QWidget>

#include <functional>

namespace iw::knowledge_base {

// The source part of the grey line: the file name for a document or a note, "Created by Me"
// for an entry of the user's, then " - Page n" when it has a page.
QString tileSourceText(const db::KnowledgeData& entry);
bool tileHasComment(const db::KnowledgeData& entry);
// The grey line's font, the search results' too.
QFont tileSubtitleFont();

class KnowledgeTile final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 12;
    // The content's lines before "…" and the grey line's height; the search results share them.
    static constexpr int kMaxLines = 10;
    static constexpr int kSubtitleHeight = 18;

    KnowledgeTile(const db::KnowledgeData& entry, bool editing, bool selected, QWidget* parent = nullptr);
    // The tile's height at that width.
    static int heightFor(const db::KnowledgeData& entry, bool editing, int width);

    const db::KnowledgeData& entry() const { return entry_; }
    bool isSelected() const { return selected_; }

    std::function<void(Qt::KeyboardModifiers modifiers)> onClick;
    std::function<void()> onDoubleClick;
    std::function<void(QPoint globalPosition)> onSecondaryClick;
    std::function<void()> onDragStart;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    db::KnowledgeData entry_;
    bool editing_;
    bool selected_;
    QPoint pressAt_;
    bool pressed_ = false;
};

}  // namespace iw::knowledge_base
