#pragma once
// The entry list's staggered grid: tiles of different heights, each placed into the column
// that is shortest so far. Tiles are built only for the band the viewport shows (and a screen
// above and below), as the page grid of the reader does.

#include <QWidget>

#include <functional>
#include <map>
#include <vector>

namespace iw::knowledge_base {

// floor(width / 367) limited to 1…4.
int staggeredColumns(int width);

// The tiles' boxes: columns of equal width between side margins, gap apart both ways.
std::vector<QRect> staggeredBoxes(const std::vector<int>& heights, int width, int columns, int gap, int sideMargin);

class StaggeredGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideMargin = 16;

    struct Source {
        std::function<int()> count;
        std::function<int(int index, int width)> heightOf;
        std::function<QWidget*(int index, QWidget* parent)> build;
    };
    explicit StaggeredGrid(Source source, QWidget* parent = nullptr);

    // Lays out anew for the source's current items (every tile rebuilt).
    void reload();
    // Builds the tiles of the band within the visible rectangle (grid coordinates).
    void showBand(const QRect& visible);
    int columns() const { return columns_; }
    const std::vector<QRect>& boxes() const { return boxes_; }
    // The built tiles by index.
    const std::map<int, QWidget*>& tiles() const { return tiles_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    Source source_;
    int columns_ = 1;
    std::vector<QRect> boxes_;
    std::map<int, QWidget*> tiles_;
    QRect visible_;
    int laidOutWidth_ = -1;
};

}  // namespace iw::knowledge_base
