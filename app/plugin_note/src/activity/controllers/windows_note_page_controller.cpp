// The page list's loading, selection, delete, move, copy and export.
#include "plugin_note/activity/controllers/windows_note_page_controller.h"

#include "plugin_note/activity/controllers/note_controller.h"
#include "plugin_note/activity/dialogs/note_bar_dialogs.h"
#include "plugin_note/activity/dialogs/tips_dialogs.h"
#include "plugin_note/domain/caches/note_page_cache.h"
#include "plugin_note/domain/usecases/get_layer_images_usecase.h"
#include "plugin_note/injection.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/loading_overlay.h"

#include <QPointer>

#include <algorithm>

namespace iw::plugin_note {
namespace {

QString listText(const QList<note::SharedPageInfo>& pages) {
    QStringList texts;
    for (const note::SharedPageInfo& page : pages) texts.append(page->toString());
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString numbersText(const QList<int>& numbers) {
    QStringList texts;
    for (const int number : numbers) texts.append(QString::number(number));
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void showLoading(const QString& key) {
    ui::LoadingIndicator::instance().show(iw::tr(key), ui::LoadingMask::Dark, ui::TapToClose::No);
}

void dismissLoading() { ui::LoadingIndicator::instance().dismiss(); }

}  // namespace

// Each use case takes its own copy of the shared repository pointer, so neither argument is moved
// from. notes_ is also kept because updateCurrentPageLayer builds its use case on the spot instead
// of holding one as a member.
WindowsNotePageController::WindowsNotePageController(std::shared_ptr<note::NoteRepository> notes,
                                                     std::shared_ptr<note::WindowsRepository> windows)
    : notes_(notes),
      pageState_(NotePageState::get()),
      noteState_(NoteState::get()),
      partPagesUseCase_(std::make_shared<note::GetPartPagesUseCase>(notes)),
      copyUseCase_(std::make_shared<note::CopyNotePageUseCase>(notes)),
      moveUseCase_(std::make_shared<note::MovePagesUseCase>(notes)),
      deleteUseCase_(std::make_shared<note::DeletePageThumbnailsUseCase>(notes)),
      receiveUseCase_(std::make_shared<note::ReceivePagesUseCase>(notes)),
      notifyUseCase_(std::make_shared<note::NotifyOtherWinNoteRefreshUseCase>(windows)),
      onNotifyUseCase_(std::make_shared<note::OnNotifyNoteRefreshUseCase>(windows)) {}

// Looks the controller up first and builds it only when find throws RegistryError, so the first
// call normally passes through the catch and leaves a log line. The repositories come from the
// plugin's own locator, while the controller itself is put in the shared registry.
std::shared_ptr<WindowsNotePageController> WindowsNotePageController::get() {
    auto& registry = DependencyRegistry::instance();
    try {
        return registry.find<WindowsNotePageController>();
    } catch (const RegistryError& error) {
        ALog(QStringLiteral("getController error:") + QString::fromUtf8(error.what()), ALogMode::info);
    }
    auto& locator = note::injection::locator();
    return registry.put(std::make_shared<WindowsNotePageController>(locator.find<note::NoteRepository>(),
                                                                    locator.find<note::WindowsRepository>()));
}

void WindowsNotePageController::onReady() {
    // The load is started detached, so onNotifyRefresh() runs without waiting for the pages to
    // arrive.
    startDetached(_initPageList());
    onNotifyRefresh();
}

// Needed because a load or delete that resumes after the controller is gone returns without
// touching the overlay.
void WindowsNotePageController::onClose() { dismissLoading(); }

// No separator is added, so thumbnailsDirPath must already end in one: "/a/" gives
// "/a/thumbnails/".
QString WindowsNotePageController::thumbnailDir() const {
    return noteState_->thumbnailsDirPath + QStringLiteral("thumbnails/");
}

// The result follows the order of the list, not the order of picking, and shares its entries with
// the list, so setting isSelected on one shows in both.
QList<note::SharedPageInfo> WindowsNotePageController::selectedEntries() const {
    QList<note::SharedPageInfo> selected;
    for (const note::SharedPageInfo& entry : pageList()->entries())
        if (entry->isSelected.value()) selected.append(entry);
    return selected;
}

QCoro::Task<> WindowsNotePageController::_initPageList() {
    QPointer<WindowsNotePageController> self(this);
    // Emptying the list first makes getPartPageList start again at page 1 rather than continue
    // after the last loaded entry.
    pageList()->clear();
    showLoading(QStringLiteral("txt_loading"));
    co_await getPartPageList();
    if (self) dismissLoading();
}

// Loads the next part of the page list. It does nothing once the list holds as many entries as the
// note has pages, so it can be called repeatedly.
QCoro::Task<> WindowsNotePageController::getPartPageList() {
    const std::shared_ptr<note::PageList> list = pageList();
    if (list->size() >= noteState_->totalPageNum()) co_return;
    QPointer<WindowsNotePageController> self(this);
    note::GetPartPagesParams params;
    params.notePath = noteState_->notePath;
    params.totalPageNum = noteState_->totalPageNum();
    params.thumbnailDir = thumbnailDir();
    params.currentPageNum = noteState_->currentPageNum();
    params.pageList = list;
    // Continues after the last loaded entry: an empty list starts at 1, and a list whose last
    // pageNum is 20 starts at 21.
    params.startPageNum = list->isEmpty() ? 1 : list->at(list->size() - 1)->pageNum + 1;
    params.partStep = partStep;
    // The local shared pointer keeps the use case alive while its coroutine is suspended, even if
    // the controller and its member are destroyed meanwhile. The other awaiting methods do the
    // same.
    const std::shared_ptr<note::GetPartPagesUseCase> useCase = partPagesUseCase_;
    co_await useCase->call(std::move(params));
    if (self) emit updated();
}

// Keeps at most one page selected. The new state is read before the loop, so picking page 3 while
// 5 is selected leaves only 3, and picking 3 again leaves none.
void WindowsNotePageController::onPickPage(const note::SharedPageInfo& entry) {
    const bool selected = !entry->isSelected.value();
    for (const note::SharedPageInfo& other : pageList()->entries())
        if (other != entry) other->isSelected.setValue(false);
    entry->isSelected.setValue(selected);
    emit updated();
}

QCoro::Task<> WindowsNotePageController::onDeletePage(QWidget* context) {
    const QList<note::SharedPageInfo> selected = selectedEntries();
    if (selected.isEmpty()) co_return;
    QPointer<WindowsNotePageController> self(this);
    // Stored before the dialog opens, so that deletePage works on the very pages counted in the
    // message, even if the selection changes while the question is shown.
    pageState_->selectedPages = selected;
    ALog(QStringLiteral("onDeletePage deletePages:") + listText(selected), ALogMode::info);
    QStringList count;
    count.append(QString::number(selected.size()));
    auto* dialog = new TwoButtonTipsDialog(iw::tr(QStringLiteral("txt_tips")),
                                           iw::trArgs(QStringLiteral("txt_delete_the_selected_items"), count),
                                           tipsDestructiveColor);
    const std::optional<bool> answer = co_await ui::showDialog(context, dialog, ui::Dismissible::No);
    if (!self) co_return;
    // An empty optional, meaning the dialog ended without an answer, compares unequal to true and
    // is handled as a refusal.
    ALog(QStringLiteral("onDeletePage result:") + (answer == true ? QStringLiteral("true") : QStringLiteral("false")),
         ALogMode::info);
    if (answer == true) {
        co_await deletePage();
        co_return;
    }
    // Refusing also drops the selection, both the marks on the entries and the stored list.
    for (const note::SharedPageInfo& entry : pageState_->selectedPages) entry->isSelected.setValue(false);
    pageState_->selectedPages.clear();
    emit updated();
}

// Deletes the stored pages, then brings page count, current page and list back into step. Each
// return with the controller still alive takes the loading overlay down first.
QCoro::Task<> WindowsNotePageController::deletePage() {
    QPointer<WindowsNotePageController> self(this);
    showLoading(QStringLiteral("txt_Deleting"));
    // Covers a direct call that did not come through onDeletePage, where no pages have been stored
    // yet.
    if (pageState_->selectedPages.isEmpty()) pageState_->selectedPages = selectedEntries();
    const QList<note::SharedPageInfo> pages = pageState_->selectedPages;
    QList<int> numbers;
    for (const note::SharedPageInfo& page : pages) numbers.append(page->pageNum);
    ALog(QStringLiteral("deletePage pages:") + listText(pages), ALogMode::info);
    ALog(QStringLiteral("deletePage deletePageNumList:") + numbersText(numbers), ALogMode::info);

    // Stays empty if the call throws, so an exception and a reported failure leave through the
    // same exit below, with the page count and current page unchanged.
    std::optional<note::Result<bool>> result;
    try {
        note::DeletePageThumbnailsParams params{noteState_->notePath, pages, pageList(), noteState_->backupNotePath};
        const std::shared_ptr<note::DeletePageThumbnailsUseCase> useCase = deleteUseCase_;
        result = co_await useCase->call(std::move(params));
    } catch (const std::exception& error) {
        ALog(QStringLiteral("deletePage error:") + QString::fromUtf8(error.what()), ALogMode::error);
    }
    if (!self) co_return;
    if (!result || result->isFailure()) {
        if (result) ALog(result->failureRef().message(), ALogMode::error);
        dismissLoading();
        emit updated();
        co_return;
    }
    // Counts from the note's total, not from the list, which may hold only the parts loaded so
    // far: 50 pages with 20 loaded and 3 deleted gives 47.
    const int total = noteState_->totalPageNum() - int(pages.size());
    if (total <= 0) {
        // The total has to be 1 before getPartPageList runs below: with an empty list and a total
        // of 0 its size check would return at once and load nothing.
        noteState_->setTotalPageNum(1);
        noteState_->setCurrentPageNum(1);
        pageState_->selectedPages.clear();
        dismissLoading();
        NoteController::OpenArguments reopen;
        reopen.notePath = noteState_->notePath;
        startDetached(NoteController::get()->openNote(std::move(reopen)));
        startDetached(getPartPageList());
        emit updated();
        co_return;
    }
    noteState_->setTotalPageNum(total);
    const QList<note::SharedPageInfo>& entries = pageList()->entries();
    const auto current = std::find_if(entries.begin(), entries.end(),
                                      [](const note::SharedPageInfo& entry) { return entry->isCurrent; });
    const int before = noteState_->currentPageNum();
    if (current == entries.end()) {
        // No loaded entry is marked current, so the old number is kept but capped at the new
        // total: page 10 with 8 left becomes 8. The layers are reloaded even if the number stays,
        // since deleting page 3 of 8 keeps the number 3 but puts another page under it.
        noteState_->setCurrentPageNum(std::min(before, total));
        co_await updateCurrentPageLayer();
    } else {
        noteState_->setCurrentPageNum((*current)->pageNum);
        // The current page survived, so its content is the same and a reload is needed only if its
        // number changed, for instance from 7 to 5.
        if ((*current)->pageNum != before) co_await updateCurrentPageLayer();
    }
    if (!self) co_return;
    pageState_->selectedPages.clear();
    ALog(QStringLiteral("deletePage notePageState.pageThumbnailList.length:%1").arg(pageList()->size()),
         ALogMode::info);
    // More than one part is still loaded, so no refill is needed. A shorter list is topped up with
    // the next part below.
    if (pageList()->size() > partStep) {
        dismissLoading();
        emit updated();
        co_return;
    }
    co_await getPartPageList();
    if (self) dismissLoading();
}

QCoro::Task<> WindowsNotePageController::onMoveConfirm(int destIndex) {
    QPointer<WindowsNotePageController> self(this);
    const std::shared_ptr<note::PageList> list = pageList();
    if (list->isEmpty()) co_return;
    // An index past the end means "after the last entry": with 10 entries, 10 becomes 9 with
    // insertBefore off. For other indexes insertBefore keeps the value set before this call.
    if (destIndex >= list->size()) {
        destIndex = list->size() - 1;
        pageState_->setInsertBefore(false);
    }
    ALog(QStringLiteral("onMoveConfirm selectedPages:") + listText(pageState_->selectedPages), ALogMode::info);
    ALog(QStringLiteral("onMoveConfirm destIndex:%1, currentPageNum:%2").arg(destIndex).arg(pageState_->currentPageNum()),
         ALogMode::info);
    note::MovePagesParams params{noteState_->notePath, noteState_->backupNotePath, thumbnailDir(),
                                 pageState_->selectedPages, destIndex, list, pageState_->insertBefore()};
    const std::shared_ptr<note::MovePagesUseCase> useCase = moveUseCase_;
    const bool moved = co_await useCase->call(std::move(params));
    if (!self || !moved) co_return;
    ALog(QStringLiteral("onMoveConfirm pageThumbailList:") + listText(list->entries()), ALogMode::info);
    // A copy, because selectedPages is cleared below. Adding the destination entry keeps it
    // non-empty, so first() and last() are valid even when no page was selected.
    QList<note::SharedPageInfo> touched = pageState_->selectedPages;
    touched.append(list->at(std::min(destIndex, list->size() - 1)));
    std::sort(touched.begin(), touched.end(),
              [](const note::SharedPageInfo& a, const note::SharedPageInfo& b) { return a->pageNum < b->pageNum; });
    const int first = touched.first()->pageNum;
    const int last = touched.last()->pageNum;
    pageState_->selectedPages.clear();
    emit updated();
    const int current = noteState_->currentPageNum();
    if (current >= first && current <= last) co_await updateCurrentPageLayer();
}

// Copies pages within the same note: source and target path are equal, and of each JSON element
// only the page number is used. destIndex counts entries of the loaded list.
QCoro::Task<> WindowsNotePageController::_pasteFromInCopy(json::Json data, int destIndex) {
    QPointer<WindowsNotePageController> self(this);
    const std::shared_ptr<note::PageList> list = pageList();
    if (list->isEmpty()) co_return;
    QList<int> sources;
    for (const json::Json& element : data) sources.append(note::PageInfo::fromjson(element)->pageNum);
    // With 5 entries, index 2 inserts before the third one, while 5 or more inserts after the
    // fifth.
    if (destIndex < list->size()) {
        pageState_->setInsertBefore(true);
    } else {
        destIndex = list->size() - 1;
        pageState_->setInsertBefore(false);
    }
    const int destPage = list->at(destIndex)->pageNum;
    note::CopyNotePageParams params{noteState_->notePath, thumbnailDir(), sources, noteState_->notePath, destPage,
                                    noteState_->totalPageNum(), pageState_->insertBefore(), list};
    const std::shared_ptr<note::CopyNotePageUseCase> useCase = copyUseCase_;
    const note::Result<bool> result = co_await useCase->call(std::move(params));
    if (!self) co_return;
    if (result.isFailure()) {
        ALog(result.failureRef().message(), ALogMode::error);
        co_return;
    }
    ALog(QStringLiteral("onCopyConfirm result:") + (result.valueRef() ? QStringLiteral("true") : QStringLiteral("false")),
         ALogMode::info);
    if (!result.valueRef()) co_return;
    // Sets the page that refreshData reopens at, so it must come first. Two copies before page 3
    // give 5, where the old page 3 now stands; two copies after page 5 give 7, the last copy.
    pageState_->setCurrentPageNum(destPage + int(sources.size()));
    emit updated();
    refreshData();
}

// Reopens the note at pageState_'s current page, not noteState_'s, so callers set that number
// beforehand. The page cache is emptied before the reopen starts, because its contents predate the
// change.
void WindowsNotePageController::refreshData() {
    ALog(QStringLiteral("refreshData pageNum:%1").arg(pageState_->currentPageNum()), ALogMode::info);
    if (DependencyRegistry::instance().isRegistered<note::NotePageCache>())
        DependencyRegistry::instance().find<note::NotePageCache>()->clear();
    NoteController::OpenArguments reopen;
    reopen.notePath = noteState_->notePath;
    reopen.pageNum = int(pageState_->currentPageNum());
    startDetached(NoteController::get()->openNote(std::move(reopen)));
}

// Clears the marks on the entries and ends drag and paste mode; the stored selectedPages list is
// left as it is.
void WindowsNotePageController::resetUiState() {
    for (const note::SharedPageInfo& entry : pageList()->entries()) entry->isSelected.setValue(false);
    pageState_->setIsDragMoving(false);
    pageState_->setCanPaste(false);
    emit updated();
}

void WindowsNotePageController::exportPages(QWidget* context) {
    // The dialog gets plain page numbers, so later changes to the selection do not affect an
    // export already being set up. With nothing selected no dialog opens.
    QList<int> pages;
    for (const note::SharedPageInfo& entry : selectedEntries()) pages.append(entry->pageNum);
    if (pages.isEmpty()) return;
    startDetached(noteBarDialogs().showExportDialog(context, pages));
}

// Reloads all layers of noteState_'s current page and asks for a repaint. Callers must set the new
// page number first, since it is read here.
QCoro::Task<> WindowsNotePageController::updateCurrentPageLayer() {
    auto& registry = DependencyRegistry::instance();
    // find throws for a type that is not registered, hence the check before it, here and for
    // NoteController below.
    if (registry.isRegistered<note::NotePageCache>()) registry.find<note::NotePageCache>()->clear();
    QPointer<WindowsNotePageController> self(this);
    const std::shared_ptr<CurrentPageState> page = CurrentPageState::get();
    // Shared because it carries data both ways: the use case is given the request in it, and
    // layerList is read back from it afterwards. The returned Result is only checked for failure.
    auto params = std::make_shared<note::GetLayerImagesParams>();
    params->notePath = noteState_->notePath;
    params->backUpNotePath = noteState_->backupNotePath;
    params->pageNum = noteState_->currentPageNum();
    params->layerId = note::GetLayerImagesParams::allLayers;
    params->isStyleChanged = true;
    params->layerImageList = page->layerImageList;
    params->ratio = 1.0;
    const auto useCase = std::make_shared<note::GetLayerImagesUseCase>(notes_);
    const note::Result<QString> result = co_await useCase->call(params);
    if (!self) co_return;
    if (result.isFailure()) {
        ALog(QStringLiteral("refreshLayers failed:") + result.failureRef().message(), ALogMode::error);
        co_return;
    }
    // Reached only on success, so a failed load keeps the previous layerList. The list and the
    // repaint flag are set before notePaint is emitted, so that its receivers find the new state.
    page->layerList = params->layerList;
    page->isRepaint = true;
    if (registry.isRegistered<NoteController>()) emit registry.find<NoteController>()->notePaint();
}

}  // namespace iw::plugin_note
