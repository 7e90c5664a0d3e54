#include "file_explorer/file_drop_region.h"

#include "file_explorer/file_payload.h"

#include "core/iw_error.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/sync_directory/path_rules.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace iw::file_explorer {

FileDropRegion::FileDropRegion(FileContainerController* controller, QWidget* child, std::optional<QString> targetPath,
                               std::function<void()> onHoverOpen, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      child_(child),
      targetPath_(std::move(targetPath)),
      onHoverOpen_(std::move(onHoverOpen)) {
    setAcceptDrops(true);
    child_->setParent(this);
}

void FileDropRegion::resizeEvent(QResizeEvent*) { child_->setGeometry(rect()); }

bool FileDropRegion::containsCurrent(const std::vector<FileEntity>& entries) const {
    if (!targetPath_) return false;
    const PathRules& rules = platformPathRules();
    for (const FileEntity& entry : entries) {
        if (entry.isDirectory() && (rules.same(entry.path(), *targetPath_) || rules.isInside(*targetPath_, entry.path())))
            return true;
    }
    return false;
}

std::optional<Qt::DropAction> FileDropRegion::answerTo(Qt::DropActions possible) {
    if (possible & Qt::CopyAction) return Qt::CopyAction;
    if (possible & Qt::MoveAction) return Qt::MoveAction;
    return std::nullopt;
}

void FileDropRegion::dragEnterEvent(QDragEnterEvent* event) {
    const auto answer = answerTo(event->possibleActions());
    if (!answer) return event->ignore();
    event->setDropAction(*answer);
    event->accept();
}

void FileDropRegion::dragMoveEvent(QDragMoveEvent* event) {
    if (onHoverOpen_) {
        const TimePoint now = clock().now();
        if (!hoverStart_) hoverStart_ = now;
        if (now - *hoverStart_ > kHoverOpenDelay) onHoverOpen_();
    }
    const auto answer = answerTo(event->possibleActions());
    if (!answer) return event->ignore();
    event->setDropAction(*answer);
    event->accept();
}

void FileDropRegion::dragLeaveEvent(QDragLeaveEvent*) {
    hoverStart_.reset();
    if (controller_) controller_->exitMoveMode();
}

void FileDropRegion::dropEvent(QDropEvent* event) {
    hoverStart_.reset();
    if (!controller_) return;
    controller_->exitMoveMode();
    const auto answer = answerTo(event->possibleActions());
    std::vector<FileEntity> entries;
    try {
        entries = droppedEntries(event->mimeData());
    } catch (const std::exception& error) {
        ALog(QStringLiteral("drop error ") + QString::fromUtf8(error.what()), ALogMode::error);
        return;
    }
    if (!answer || containsCurrent(entries)) return;
    event->setDropAction(*answer);
    event->accept();
    if (*answer == Qt::CopyAction) {
        startDetached(controller_->batchCopyFile(std::move(entries), targetPath_, false, true));
        return;
    }
    for (const FileEntity& entry : entries) startDetached(controller_->moveFile(entry, targetPath_));
}

}  // namespace iw::file_explorer
