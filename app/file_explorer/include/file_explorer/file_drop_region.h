#pragma once
// FileDropRegion: a drop target around a child that fills it. Entries dropped on it go into
// targetPath through the controller: a drag that allows copy (files from the system's file
// manager) is copied, names other systems refuse offered for cleaning first; one that allows
// only move (the file views' own drags) is moved, entry by entry. A folder dropped onto itself
// or onto a folder below it does nothing. A drag held over the region for more than 2000 ms
// runs onHoverOpen (at each further movement); leaving the region or dropping ends the
// controller's target-folder mode. An inner region takes the drags over its own area.
// UI thread only.

#include "file_explorer/file_container_controller.h"

#include "core/clock.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace iw::file_explorer {

class FileDropRegion : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kHoverOpenDelay = std::chrono::milliseconds(2000);

    // Takes ownership of the child. No targetPath: drops do nothing.
    FileDropRegion(FileContainerController* controller, QWidget* child, std::optional<QString> targetPath,
                   std::function<void()> onHoverOpen = {}, QWidget* parent = nullptr);

    const std::optional<QString>& targetPath() const { return targetPath_; }
    // An empty action: holding a drag opens nothing.
    void setHoverOpen(std::function<void()> onHoverOpen) { onHoverOpen_ = std::move(onHoverOpen); }
    // Some folder among the entries is the target or holds it.
    bool containsCurrent(const std::vector<FileEntity>& entries) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Copy when the drag allows it, else move when it allows that, else no drop.
    static std::optional<Qt::DropAction> answerTo(Qt::DropActions possible);

    QPointer<FileContainerController> controller_;
    QWidget* child_;
    std::optional<QString> targetPath_;
    std::function<void()> onHoverOpen_;
    std::optional<TimePoint> hoverStart_;
};

}  // namespace iw::file_explorer
