#pragma once
// One row of the source panel: a header with, when the row is expandable, a chevron before it
// (down while expanded with children, else turned to the side), and the children under it,
// which appear and disappear with a 200 ms cross-fade. Only the chevron expands or collapses,
// and only an expandable row with children; a row that is not expandable shows a 24 px gap in
// its place and never its children. The expansion starts as asked when the row is made and is
// kept across later rebuilds of the same row.

#include <QColor>
#include <QList>
#include <QWidget>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace iw::knowledge_base {

class CustomExpansionTile final : public QWidget {
    Q_OBJECT
public:
    // The chevron, or the gap in its place, before the header.
    static constexpr int kChevronSize = 24;

    struct Content {
        QWidget* title = nullptr;  // the header row, taken over
        QList<QWidget*> children;  // taken over
        QColor backgroundColor;    // of the header; invalid for none
        bool expandable = true;
    };

    CustomExpansionTile(Content content, bool initiallyExpanded, QString expandIcon, QWidget* parent = nullptr);

    // A later build of the row: the old header and children go, the expansion stays.
    void rebuild(Content content);

    bool isExpanded() const { return _expanded; }
    QToolButton* chevron() const { return chevron_; }
    QWidget* header() const { return header_; }
    QWidget* title() const { return title_; }
    QColor backgroundColor() const { return backgroundColor_; }
    const QList<QWidget*>& children() const { return children_; }
    bool showsChildren() const;

private:
    void toggle();
    void followExpansion(bool animate);

    bool _expanded;
    QString expandIcon_;
    bool expandable_ = true;
    QColor backgroundColor_;
    QWidget* header_;
    QHBoxLayout* headerRow_;
    QToolButton* chevron_;
    QWidget* gap_;
    QWidget* title_ = nullptr;
    QWidget* childArea_;
    QVBoxLayout* childColumn_;
    QList<QWidget*> children_;
};

}  // namespace iw::knowledge_base
