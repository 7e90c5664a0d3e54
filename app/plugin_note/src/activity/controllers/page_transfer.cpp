// The page list's transfers: cut, copy, paste, drags and the notice between windows.
#include "plugin_note/activity/controllers/note_controller.h"
#include "plugin_note/activity/controllers/windows_note_page_controller.h"
#include "plugin_note/common/global.h"
#include "plugin_note/domain/caches/note_page_cache.h"
#include "plugin_note/external/drag_ext.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QUuid>

namespace iw::plugin_note {
namespace {

const QString pageTransferLog = QStringLiteral("pageItemProvider jsonStr:");

// The lookup is guarded because a paste can run when no page cache has been registered; then there
// is nothing to clear.
void clearPageCache() {
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<note::NotePageCache>()) registry.find<note::NotePageCache>()->clear();
}

}  // namespace

// Nothing leaves the note at this point. The pages go later: through onMoveConfirm when pasted
// into the same note, or through refreshNote once another window reports that it has received
// them. The clipboard is filled by a detached task, so paste is enabled slightly before the data
// is there.
void WindowsNotePageController::onCut() {
    pageState_->clipboardAction = NotePageState::clipboardMove;
    pageState_->setCanPaste(true);
    startDetached(addToClipboard(pageMoveAction));
}

void WindowsNotePageController::onCopy() {
    pageState_->clipboardAction = NotePageState::clipboardCopy;
    pageState_->setCanPaste(true);
    startDetached(addToClipboard(pageCopyAction, true));
}

// Describes the selected pages for a transfer and records it as pending. data and pageIds run in
// parallel: with pages 2 and 5 selected, pageIds holds the id of page 2, then that of page 5, and
// pagesStillMatch compares them by position. If the controller dies during a wait, a partly filled
// payload comes back, so callers must check their own pointer before using it.
QCoro::Task<PageTransferPayload> WindowsNotePageController::buildPayload(QString action) {
    PageTransferPayload payload;
    payload.windowsId = note::Global::windowsId();
    payload.notePath = noteState_->notePath;
    payload.action = action;
    payload.transferId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The selection and the repository are held in locals because the loop suspends at each page;
    // the user may change the selection, or the controller may be destroyed, in between.
    const QList<note::SharedPageInfo> selected = selectedEntries();
    const std::shared_ptr<note::NoteRepository> notes = notes_;
    QPointer<WindowsNotePageController> self(this);
    for (const note::SharedPageInfo& entry : selected) {
        payload.data.push_back(entry->toJson());
        const QString id = co_await notes->fetchPageId(payload.notePath, entry->pageNum);
        if (!self) co_return payload;
        payload.pageIds.append(id);
    }
    // There is one pending slot. A newer cut, copy or drag replaces it, after which refreshNote
    // ignores a notice that carries the older transfer id.
    pending_ = PendingTransfer{payload.transferId, payload.notePath, action, payload.pageIds};
    co_return payload;
}

QCoro::Task<> WindowsNotePageController::addToClipboard(QString action, bool isCopy) {
    QPointer<WindowsNotePageController> self(this);
    const PageTransferPayload payload = co_await buildPayload(action);
    if (!self) co_return;
    const QByteArray text = payload.encode();
    ALog(pageTransferLog + QString::fromUtf8(text), ALogMode::info);
    auto* item = new QMimeData;
    // The clipboard format mirrors the action inside the payload. readClipboard and
    // clipboardOffersPages look at the format, while onWindowPaste decides by the action, so the
    // two must agree.
    item->setData(isCopy ? note::pageCopyFormat : note::pageMoveFormat, text);
    // The clipboard takes ownership of the mime object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(item);
}

QCoro::Task<QString> WindowsNotePageController::readClipboard() {
    const QMimeData* item = QGuiApplication::clipboard()->mimeData();
    if (!item) co_return QString();
    if (item->hasFormat(note::pageMoveFormat)) co_return QString::fromUtf8(item->data(note::pageMoveFormat));
    if (item->hasFormat(note::pageCopyFormat)) co_return QString::fromUtf8(item->data(note::pageCopyFormat));
    co_return QString();
}

// Looks at the formats alone and decodes nothing, so true does not promise that the paste will be
// accepted; onWindowPaste still checks the content.
bool WindowsNotePageController::clipboardOffersPages() const {
    const QMimeData* item = QGuiApplication::clipboard()->mimeData();
    return item && (item->hasFormat(note::pageMoveFormat) || item->hasFormat(note::pageCopyFormat));
}

QCoro::Task<> WindowsNotePageController::onMenuPaste(int index) {
    pageState_->setCanPaste(false);
    // An index equal to the page count is valid and means the end: with 5 pages, 0 to 5 pass,
    // while -1 and 6 are refused.
    if (index < 0 || index > noteState_->totalPageNum()) co_return;
    const QString text = co_await readClipboard();
    if (text.isEmpty()) {
        ALog(QStringLiteral("onMenuPaste pageData is null"), ALogMode::error);
        co_return;
    }
    co_await onWindowPaste(text, index);
}

// Tells whether the page numbers in a payload still stand for the pages that were offered. If page
// 3 was offered with id A and page 2 is then deleted, page 3 now yields the id of its successor
// and the answer is false. An empty id, or a different number of ids and pages, also counts as a
// mismatch.
QCoro::Task<bool> WindowsNotePageController::pagesStillMatch(PageTransferPayload payload, QList<int> pages) {
    if (payload.pageIds.size() != pages.size()) co_return false;
    const std::shared_ptr<note::NoteRepository> notes = notes_;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString id = co_await notes->fetchPageId(payload.notePath, pages.at(i));
        if (id.isEmpty() || id != payload.pageIds.at(i)) co_return false;
    }
    co_return true;
}

// Carries out a paste from payload text. Parsing, page numbers, source path and page ids are
// checked in that order before a page is touched, and a failed check ends the paste. After that
// the path splits: another note goes to pastePagesFromOther, while the same note is either a move
// or a copy.
QCoro::Task<> WindowsNotePageController::onWindowPaste(QString text, int index) {
    if (text.isEmpty()) co_return;
    QPointer<WindowsNotePageController> self(this);
    pageState_->clipboardAction = NotePageState::clipboardPasted;
    pageState_->setIsDragMoving(false);
    ALog(QStringLiteral("onWidowsMove pageData:") + text, ALogMode::info);
    ALog(QStringLiteral("onWidowsMove destIndex:%1").arg(index), ALogMode::info);
    const std::optional<PageTransferPayload> decoded = PageTransferPayload::decode(text.toUtf8());
    if (!decoded) {
        ALog(QStringLiteral("onWidowsMove: the page data is no page payload"), ALogMode::error);
        co_return;
    }
    const PageTransferPayload payload = *decoded;
    if (payload.notePath.isEmpty() || payload.data.empty()) co_return;
    QList<int> pages;
    // The elements come from clipboard or drag text, so converting them can throw. Catching it
    // here turns a malformed element into a refused paste instead of an exception leaving the
    // coroutine.
    try {
        pages = payload.pageNums();
    } catch (const std::exception& error) {
        ALog(QStringLiteral("onWidowsMove: ") + QString::fromUtf8(error.what()), ALogMode::error);
        co_return;
    }
    const bool otherNote = payload.notePath != noteState_->notePath;
    // A differing path alone does not prove a different note, since one file can be spelled in
    // several ways; isOtherNoteFile compares the resolved paths.
    if (otherNote && !isOtherNoteFile(payload.notePath, noteState_->notePath)) {
        ALog(QStringLiteral("onWidowsMove: refused, not another note file: ") + payload.notePath, ALogMode::error);
        co_return;
    }
    // A stale payload (its pages moved or deleted since) would take other pages.
    const bool current = co_await pagesStillMatch(payload, pages);
    // The controller may have been destroyed during the id lookups, and the code below uses its
    // members.
    if (!self) co_return;
    if (!current) {
        ALog(QStringLiteral("onWidowsMove: refused, the pages changed since they were offered"), ALogMode::error);
        co_return;
    }
    if (otherNote) {
        ALog(QStringLiteral("onWidowsMove windowsId:%1").arg(payload.windowsId), ALogMode::info);
        const int operation = payload.action == pageMoveAction ? 1 : 0;
        co_await pastePagesFromOther(index, operation, payload.notePath, pages, payload.windowsId, payload.transferId);
        co_return;
    }
    if (payload.action == pageMoveAction) {
        // The selection may have changed since the cut, so it is rebuilt from the payload, in
        // payload order, before the move is confirmed. A page number with no entry in the list is
        // skipped.
        pageState_->selectedPages.clear();
        for (const int page : pages) {
            for (const note::SharedPageInfo& entry : pageList()->entries())
                if (entry->pageNum == page) pageState_->selectedPages.append(entry);
        }
        pageState_->setInsertBefore(true);
        co_await onMoveConfirm(index);
    } else if (payload.action == pageCopyAction) {
        co_await _pasteFromInCopy(payload.data, index);
    }
}

// Builds the data for dragging selected pages, offered as a move. The result is null for an entry
// that is missing or not selected, and for a session that already carries page data, so one drag
// does not gain a second payload.
QCoro::Task<QMimeData*> WindowsNotePageController::getPagesProvider(const QMimeData* session,
                                                                     note::SharedPageInfo entry) {
    if (!entry || !entry->isSelected.value()) co_return nullptr;
    if (co_await note::DragSessionExt::hasLocalData(session, pageMoveAction) ||
        co_await note::DragSessionExt::hasLocalData(session, pageCopyAction))
        co_return nullptr;
    QPointer<WindowsNotePageController> self(this);
    const PageTransferPayload payload = co_await buildPayload(pageMoveAction);
    if (!self) co_return nullptr;
    const QByteArray text = payload.encode();
    ALog(pageTransferLog + QString::fromUtf8(text), ALogMode::info);
    auto* item = new QMimeData;
    item->setData(note::pageMoveFormat, text);
    // This local mark is what the hasLocalData checks at the top look for when a later call is
    // made for the same session.
    QStringList local;
    local.append(pageMoveAction);
    note::DragSessionExt::setLocalData(item, local);
    co_return item;
}

QCoro::Task<> WindowsNotePageController::pastePagesFromOther(int index, int operation, QString srcNotePath,
                                                             QList<int> srcPages, int srcWindowId,
                                                             QString transferId) {
    QPointer<WindowsNotePageController> self(this);
    const std::shared_ptr<note::PageList> list = pageList();
    if (list->isEmpty()) co_return;
    // The index counts from zero and is brought back to an existing entry: with 5 pages, index 5
    // becomes 4 and insert-before is switched off, which means after the last page.
    if (index >= list->size()) {
        index = list->size() - 1;
        pageState_->setInsertBefore(false);
    }
    note::ReceivePagesParams params{srcNotePath, noteState_->notePath, noteState_->backupNotePath, thumbnailDir(),
                                    srcPages, index, list, operation};
    const std::shared_ptr<note::ReceivePagesUseCase> useCase = receiveUseCase_;
    const bool received = co_await useCase->call(std::move(params));
    // On failure nothing below runs. In particular the source window gets no notice, so it keeps
    // its pages.
    if (!self || !received) co_return;
    clearPageCache();
    emit updated();
    noteState_->setTotalPageNum(list->size());
    if (DependencyRegistry::instance().isRegistered<NoteController>())
        emit DependencyRegistry::instance().find<NoteController>()->notePaint();
    // The notice comes last because it makes the source of a move delete its pages; sent before
    // the pages had arrived, it could lose them. A copy sends it too, and the source then just
    // resets its UI state.
    notifyOtherNoteRefresh(srcWindowId, transferId);
}

void WindowsNotePageController::notifyOtherNoteRefresh(int windowId, const QString& transferId) {
    note::NotifyOtherWindNoteRefreshParams params;
    params.windowIds.append(windowId);
    params.transferId = transferId;
    // The lambda captures nothing and takes its values as parameters, because those are kept in
    // the coroutine frame. Captures would live in the temporary lambda object, which is gone once
    // this statement ends, while the task may still be suspended.
    startDetached([](std::shared_ptr<note::NotifyOtherWinNoteRefreshUseCase> useCase,
                     note::NotifyOtherWindNoteRefreshParams params) -> QCoro::Task<> {
        co_await useCase->call(std::move(params));
    }(notifyUseCase_, std::move(params)));
}

void WindowsNotePageController::onNotifyRefresh() {
    QPointer<WindowsNotePageController> self(this);
    // The registered callback can outlive this controller, so it holds a guarded pointer and does
    // nothing once the controller is gone.
    note::NoteRefreshCallback callback = [self](const QString& transferId, int fromWindowId) {
        if (self) startDetached(self->refreshNote(transferId, fromWindowId));
    };
    startDetached([](std::shared_ptr<note::OnNotifyNoteRefreshUseCase> useCase,
                     note::NoteRefreshCallback callback) -> QCoro::Task<> {
        co_await useCase->call(std::move(callback));
    }(onNotifyUseCase_, std::move(callback)));
}

// Finishes a transfer on the source side after the receiving window reports success. The notice
// must name the pending transfer; for a move, the pages are then deleted here, provided this
// window still shows the note they came from.
QCoro::Task<> WindowsNotePageController::refreshNote(QString transferId, int fromWindowId) {
    if (!pending_ || transferId.isEmpty() || transferId != pending_->transferId) {
        ALog(QStringLiteral("refreshNote: ignored a notice of window %1 for no pending transfer").arg(fromWindowId),
             ALogMode::warning);
        co_return;
    }
    // The record is copied and cleared before the first wait, so a repeated notice finds nothing
    // pending and cannot delete a second time.
    const PendingTransfer transfer = *pending_;
    pending_.reset();
    QPointer<WindowsNotePageController> self(this);
    if (transfer.action == pageMoveAction && transfer.notePath == noteState_->notePath) {
        const std::shared_ptr<note::NoteRepository> notes = notes_;
        const int total = co_await notes->getNoteTotalPageNum(transfer.notePath);
        QList<int> pages;
        // Pages are found again by id because their numbers may have shifted since the offer: a
        // page offered as 3 is found as 4 if one was inserted before it. Numbering starts at 1.
        for (int page = 1; page <= total; ++page) {
            const QString id = co_await notes->fetchPageId(transfer.notePath, page);
            if (transfer.pageIds.contains(id)) pages.append(page);
        }
        if (!self) co_return;
        // deletePage takes no arguments, so the selection is first set to exactly the pages found;
        // if none is found, the deletion is skipped.
        pageState_->selectedPages.clear();
        for (const note::SharedPageInfo& entry : pageList()->entries())
            if (pages.contains(entry->pageNum)) pageState_->selectedPages.append(entry);
        if (!pageState_->selectedPages.isEmpty()) co_await deletePage();
        if (!self) co_return;
    }
    resetUiState();
}

}  // namespace iw::plugin_note
