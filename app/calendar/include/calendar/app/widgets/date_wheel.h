#pragma once
// The due-date dialog's wheels. DateScrollController: the offset of a wheel whose items are
// kItemExtent high, and lastOffset, where a wheel step last moved it (0 at creation for start
// item 0, else -1: none recorded yet). DateWheel: the items drawn on a cylinder (diameter twice
// the wheel's height, a slight perspective, items off the centre at opacity 0.8) between two thin
// grey lines that frame the centre item. Every user scroll (a mouse-wheel notch or a drag) is one
// step of one item; an arrow moves the wheel 20 px, after which it settles on the nearest item.
// The settled item is the current row. UI thread only.

#include <QStringList>
#include <QWidget>

#include <optional>

namespace iw::calendar {

class DateScrollController {
public:
    static constexpr int kItemExtent = 30;

    DateScrollController(int startItem, int itemCount);

    double offset() const { return offset_; }
    int lastOffset() const { return lastOffset_; }
    int maxOffset() const { return (itemCount_ - 1) * kItemExtent; }
    // The item nearest to the offset.
    int item() const;

    // A user scroll (a notch or a drag) turned into a step of one item from lastOffset, or from
    // the item the wheel rests on while no step is recorded; clamped, and the new lastOffset.
    void userScroll(bool towardsEnd);
    // Moves by the distance, then settles on the nearest item.
    void moveAndSettle(double by);
    void jumpToItem(int item);

private:
    void settle();

    int itemCount_;
    double offset_;
    int lastOffset_;
};

class DateWheel final : public QWidget {
    Q_OBJECT
public:
    DateWheel(QStringList items, int startItem, int width, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(items_.size()); }
    QString itemText(int row) const { return items_.value(row); }
    int currentRow() const { return scroll_.item(); }
    const DateScrollController& scroll() const { return scroll_; }

    void setCurrentRow(int row);
    // An arrow's move: 20 px towards the end (+1) or the start (-1).
    void arrowStep(int direction);

signals:
    void currentRowChanged(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void changed(int before);

    QStringList items_;
    DateScrollController scroll_;
    std::optional<int> dragFrom_;  // the press's y while a drag has not stepped yet
};

}  // namespace iw::calendar
