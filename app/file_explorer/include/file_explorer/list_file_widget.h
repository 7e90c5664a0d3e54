#pragma once
// ListFileWidget: one row of the list layout: the kind icon (20 px), the name shortened in its
// middle, the sync badge (16 px at the left of 56 px), the size (140 px) and the modification
// time (200 px). The size and time arrive from the entry's stat after the row is shown: "--"
// and an empty time until then or when the stat fails; a folder's size is always "--".
// UI thread only.

#include "file_explorer/file_entity.h"
#include "file_explorer/middle_elided_label.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;

namespace iw::file_explorer {

class ListFileWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinHeight = 42;
    static constexpr int kStatusWidth = 56;
    static constexpr int kSizeWidth = 140;
    static constexpr int kTimeWidth = 200;

    // onTap, when set, runs on a click of the row.
    explicit ListFileWidget(FileEntity entity, std::function<void()> onTap = {}, QWidget* parent = nullptr);

    const FileEntity& entity() const { return entity_; }
    QString nameText() const;
    QString sizeText() const;
    QString timeText() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QCoro::Task<> loadStat();

    FileEntity entity_;
    std::function<void()> onTap_;
    MiddleElidedLabel* name_;
    QLabel* size_;
    QLabel* time_;
};

}  // namespace iw::file_explorer
