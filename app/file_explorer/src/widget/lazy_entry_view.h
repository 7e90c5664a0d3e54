#pragma once
// A scrolling list or grid that builds its items only while they are in view (one screen
// ahead and behind), so a large folder costs what is visible. List: rows 42 px high, 6 px
// apart, 19 px from the sides; grid: as many columns as fit tiles at most 180 px wide, 5 px
// apart, each 34 : 47. Both keep 2 px free on every side. A press on no item runs onEmptyClick.

#include <QAbstractScrollArea>

#include <functional>
#include <map>

namespace iw::file_explorer {

class LazyEntryView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Layout { list, grid };
    static constexpr int kMargin = 2;
    static constexpr int kRowHeight = 42;
    static constexpr int kRowGap = 6;
    static constexpr int kRowInset = 19;
    static constexpr int kMaxTileWidth = 180;
    static constexpr int kTileGap = 5;

    using Builder = std::function<QWidget*(int index)>;
    LazyEntryView(Layout layout, int count, Builder builder, QWidget* parent = nullptr);

    // The item when it is built (in view), else null.
    QWidget* builtItem(int index) const;
    int builtCount() const { return static_cast<int>(built_.size()); }
    // In content coordinates (before scrolling).
    QRect itemRect(int index) const;
    int columns() const;

    std::function<void()> onEmptyClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    void relayout();
    QSize itemSize() const;
    int contentHeight() const;

    Layout layout_;
    int count_;
    Builder builder_;
    std::map<int, QWidget*> built_;
};

}  // namespace iw::file_explorer
