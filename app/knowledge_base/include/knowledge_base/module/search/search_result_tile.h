#pragma once
// One result of the knowledge search: the content with the key's matches in bold (at most 10
// lines, "…" after), then a grey line of the creation time, the source file's name with its
// extension (cut with "…"), "Page n" when the entry has a page, and the comment icon when it
// has a comment. Corners of 7; a tap runs onTap.

#include "knowledge_base/module/search/search_page.h"

#include "lib_base/database/tables/knowledge.h"

#include <QTextLayout>
#include <QWidget>

#include <functional>

namespace iw::knowledge_base {

class SearchResultTile final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 12;

    SearchResultTile(db::KnowledgeData entry, std::vector<HighlightPiece> pieces, QWidget* parent = nullptr);

    const db::KnowledgeData& entry() const { return entry_; }
    const std::vector<HighlightPiece>& pieces() const { return pieces_; }
    // The file name of the source path, empty without one.
    QString fileName() const;
    // "Page n" counted from 1, empty without a page.
    QString pageText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    db::KnowledgeData entry_;
    std::vector<HighlightPiece> pieces_;
    QString content_;
    QList<QTextLayout::FormatRange> formats_;
};

}  // namespace iw::knowledge_base
