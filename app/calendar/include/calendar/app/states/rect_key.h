#pragma once
// RectKey: the on-screen rectangle of a drawn row, read through a guarded pointer to its widget;
// none while the widget is gone or not laid out (hidden). The views fill one per drawn row.

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

namespace iw::calendar {

class RectKey {
public:
    RectKey() = default;
    explicit RectKey(QWidget* row) : row_(row) {}

    std::optional<QRect> globalRect() const {
        if (!row_ || !row_->isVisible()) return std::nullopt;
        return QRect(row_->mapToGlobal(QPoint(0, 0)), row_->size());
    }

private:
    QPointer<QWidget> row_;
};

}  // namespace iw::calendar
