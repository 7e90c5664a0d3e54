#pragma once
// The page list of a note window: the thumbnails loaded so far, the pages picked for an
// operation, and what the page clipboard and a drag offer. One per window, registered
// permanently at the first get, like the window's other states.

#include <plugin_note/domain/entities/page_info.h>
#include <plugin_note/domain/entities/page_list.h>

#include <QList>
#include <QObject>

#include <cstdint>
#include <memory>

namespace iw::plugin_note {

class NotePageState : public QObject {
    Q_OBJECT
public:
    // What the clipboard last offered.
    static constexpr std::int64_t clipboardMove = 101;  // a cut or a drag offering a move
    static constexpr std::int64_t clipboardCopy = 102;
    static constexpr std::int64_t clipboardPasted = -1;

    static std::shared_ptr<NotePageState> get();

    // The thumbnails loaded so far, in page order; the list tells of its own changes.
    const std::shared_ptr<note::PageList> pageThumbnailList = std::make_shared<note::PageList>();
    QList<note::SharedPageInfo> selectedPages;
    std::int64_t clipboardAction = clipboardMove;

    // The page the page list works with.
    std::int64_t currentPageNum() const { return currentPageNum_; }
    void setCurrentPageNum(std::int64_t page);
    // Moved or pasted pages go before the target index; false past the last page.
    bool insertBefore() const { return insertBefore_; }
    void setInsertBefore(bool before);
    bool isDragMoving() const { return isDragMoving_; }
    void setIsDragMoving(bool moving);
    // Pages were cut or copied and may be pasted.
    bool canPaste() const { return canPaste_; }
    void setCanPaste(bool can);

signals:
    void currentPageNumChanged(std::int64_t page);
    void insertBeforeChanged(bool before);
    void isDragMovingChanged(bool moving);
    void canPasteChanged(bool can);

private:
    std::int64_t currentPageNum_ = 0;
    bool insertBefore_ = true;
    bool isDragMoving_ = false;
    bool canPaste_ = false;
};

}  // namespace iw::plugin_note
