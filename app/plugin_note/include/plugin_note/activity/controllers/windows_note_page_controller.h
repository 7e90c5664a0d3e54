#pragma once
// The controller behind a note window's page list (the thumbnail grid and the page overview):
// loads the list part by part, keeps the selection, deletes the selected pages after a
// confirmation, moves and copies them inside the note, hands them to the export dialog, and
// carries pages to and from other note windows through the clipboard, drags and the notice
// between windows.
//
// Every cut, copy or drag builds a payload that is this window's one pending transfer; a newer
// one replaces it. A notice from another window acts only when it names the pending transfer,
// and only once: for a move it deletes exactly that transfer's pages (found by page id), for a
// copy it only resets the selection. A payload from another note is taken over only when its
// note is an existing ".note" file other than this one whose pages still carry the payload's
// page ids. UI thread; one edit at a time.

#include <plugin_note/activity/controllers/page_transfer_payload.h>
#include <plugin_note/activity/states/note_page_state.h>
#include <plugin_note/activity/states/note_state.h>
#include <plugin_note/domain/repositories/windows_repository.h>
#include <plugin_note/domain/usecases/get_part_pages_usecase.h>
#include <plugin_note/domain/usecases/page_edit_usecases.h>
#include <plugin_note/domain/usecases/windows_notice_usecases.h>

#include "lib_base/dependency_registry.h"

#include <QMimeData>
#include <QObject>
#include <QWidget>

#include <memory>
#include <optional>

namespace iw::plugin_note {

// What this window last offered: the payload's transfer id, note, action and page ids.
struct PendingTransfer {
    QString transferId;
    QString notePath;
    QString action;
    QStringList pageIds;
};

class WindowsNotePageController : public QObject, public Lifecycle {
    Q_OBJECT
public:
    static constexpr int partStep = 30;

    WindowsNotePageController(std::shared_ptr<note::NoteRepository> notes,
                              std::shared_ptr<note::WindowsRepository> windows);

    // The registered controller, else a new one over the window's data layer, registered.
    static std::shared_ptr<WindowsNotePageController> get();

    void onReady() override;
    void onClose() override;

    const std::shared_ptr<NotePageState>& pageState() const { return pageState_; }
    const std::shared_ptr<NoteState>& noteState() const { return noteState_; }
    const std::shared_ptr<note::PageList>& pageList() const { return pageState_->pageThumbnailList; }
    // The working folder's "thumbnails/".
    QString thumbnailDir() const;
    QList<note::SharedPageInfo> selectedEntries() const;

    QCoro::Task<> _initPageList();
    // The next part of the list, when it is not complete.
    QCoro::Task<> getPartPageList();
    // Toggles the entry and unselects every other one.
    void onPickPage(const note::SharedPageInfo& entry);
    // Asks over context, then deletes the selected pages.
    QCoro::Task<> onDeletePage(QWidget* context);
    QCoro::Task<> deletePage();
    QCoro::Task<> onMoveConfirm(int destIndex);
    QCoro::Task<> _pasteFromInCopy(json::Json data, int destIndex);
    // Reopens the note at the page state's current page.
    void refreshData();
    void resetUiState();
    // The export dialog for the selected pages (the C++ keyword keeps the name from being export).
    void exportPages(QWidget* context);
    bool isCanPaste() const { return pageState_->canPaste(); }

    // Page transfers.
    void onCut();
    void onCopy();
    QCoro::Task<> addToClipboard(QString action, bool isCopy = false);
    QCoro::Task<QString> readClipboard();
    // The clipboard offers one of the page formats (its pages may come from another window).
    bool clipboardOffersPages() const;
    QCoro::Task<> onMenuPaste(int index);
    QCoro::Task<> onWindowPaste(QString text, int index);
    // The drag item of a thumbnail (owned by the caller), none for an unselected entry or a
    // drag session that already carries pages.
    QCoro::Task<QMimeData*> getPagesProvider(const QMimeData* session, note::SharedPageInfo entry);
    QCoro::Task<> pastePagesFromOther(int index, int operation, QString srcNotePath, QList<int> srcPages,
                                      int srcWindowId, QString transferId);
    void notifyOtherNoteRefresh(int windowId, const QString& transferId);
    void onNotifyRefresh();
    QCoro::Task<> refreshNote(QString transferId, int fromWindowId);

    const std::optional<PendingTransfer>& pendingTransfer() const { return pending_; }

signals:
    // The list, the selection or the transfer flags changed.
    void updated();

private:
    // The payload of the selected pages; it becomes the pending transfer.
    QCoro::Task<PageTransferPayload> buildPayload(QString action);
    // The payload's pages of notePath still carry its page ids.
    QCoro::Task<bool> pagesStillMatch(PageTransferPayload payload, QList<int> pages);
    // Drops the window's cached page images and reloads the current page.
    QCoro::Task<> updateCurrentPageLayer();
    void reportCountChange();

    std::shared_ptr<note::NoteRepository> notes_;
    std::shared_ptr<NotePageState> pageState_;
    std::shared_ptr<NoteState> noteState_;
    std::shared_ptr<note::GetPartPagesUseCase> partPagesUseCase_;
    std::shared_ptr<note::CopyNotePageUseCase> copyUseCase_;
    std::shared_ptr<note::MovePagesUseCase> moveUseCase_;
    std::shared_ptr<note::DeletePageThumbnailsUseCase> deleteUseCase_;
    std::shared_ptr<note::ReceivePagesUseCase> receiveUseCase_;
    std::shared_ptr<note::NotifyOtherWinNoteRefreshUseCase> notifyUseCase_;
    std::shared_ptr<note::OnNotifyNoteRefreshUseCase> onNotifyUseCase_;
    std::optional<PendingTransfer> pending_;
};

}  // namespace iw::plugin_note
