#pragma once
// The thumbnail grid of the page list and the page overview: the entries of a page list in
// rows 200 high, as many columns as fit at a width of at most 220, no spacing, as high as its
// content. The views paint the cells and take the pointer through the hooks.
//
// A cell is built while it lies in the visible band; each build of an index records its
// rectangle (first builds keep their order), and building the cell four places before the end
// of the list asks for the next part of the list.

#include <plugin_note/domain/entities/page_list.h>

#include <QHash>
#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class QMouseEvent;
class QPainter;

namespace iw::plugin_note {

class PageGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxCellWidth = 220;
    static constexpr int rowHeight = 200;

    explicit PageGrid(std::shared_ptr<note::PageList> list, QWidget* parent = nullptr);

    int columns() const;
    // In the grid's coordinates.
    QRect cellRect(int index) const;
    // The built cell under the position (grid coordinates), or -1.
    int builtCellAt(QPoint position) const;
    // The indexes in the order of their first build, and the rectangles of those built now.
    const QList<int>& buildOrder() const { return buildOrder_; }
    std::optional<QRect> builtRect(int index) const;
    // Builds the cells that meet the band (grid coordinates).
    void setVisibleBand(int top, int height);

    std::function<void(QPainter& painter, int index, const QRect& cell)> paintCell;
    std::function<void(QMouseEvent* event)> mousePress;
    std::function<void(QMouseEvent* event)> mouseRelease;
    std::function<void(QMouseEvent* event)> mouseMove;
    std::function<void(QMouseEvent* event)> mouseDoubleClick;
    // The cell four places before the end was built.
    std::function<void()> nearEnd;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void listChanged();
    void build();

    std::shared_ptr<note::PageList> list_;
    QList<int> buildOrder_;
    QHash<int, QRect> built_;
    int bandTop_ = 0;
    int bandHeight_ = 0;
};

}  // namespace iw::plugin_note
