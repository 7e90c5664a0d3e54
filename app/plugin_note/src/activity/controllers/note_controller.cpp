/*
 * Opens a note in the window and closes it again, filling the shared note, page and window states.
 * onReady turns the route's parameters into an openNote call, which forgets the note shown before,
 * puts up the time-out overlay, runs the open, loads languages and links, and publishes the result
 * through applyOpened and notePaint. A failed open or a time-out shows a tip, and confirming it
 * leaves the note. The coroutines go back to the controller after an await only once a QPointer
 * shows that it still exists. onClose resets the states and clears the caches.
 */
#include "plugin_note/activity/controllers/note_controller.h"

#include "activity/controllers/whole_number.h"
#include "plugin_note/activity/dialogs/page_jump_dialog.h"
#include "plugin_note/activity/dialogs/tips_dialogs.h"
#include "plugin_note/activity/note_window_host.h"
#include "plugin_note/activity/states/note_page_state.h"
#include "plugin_note/common/global.h"
#include "plugin_note/common/utils/file_utils.h"
#include "plugin_note/common/widgets/loading_overlay_ext.h"
#include "plugin_note/domain/caches/note_page_cache.h"
#include "plugin_note/domain/usecases/note_info_usecases.h"
#include "plugin_note/injection.h"

#include "lib_base/alog.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"

namespace iw::plugin_note {

namespace {

// A parameter that is absent or empty counts as absent.
std::optional<QString> nonEmpty(const routing::RouteSettings& route, const QString& key) {
    std::optional<QString> value = route.parameter(key);
    if (value && value->isEmpty()) return std::nullopt;
    return value;
}

// A whole number parameter; a value that is none is logged and counts as absent.
std::optional<int> numberParameter(const routing::RouteSettings& route, const QString& key) {
    const std::optional<QString> text = route.parameter(key);
    if (!text) return std::nullopt;
    std::optional<int> number = wholeNumber(*text);
    if (!number) ALog(QStringLiteral("note route: %1 is not a number").arg(key), ALogMode::warning);
    return number;
}

}  // namespace

// The pointer is copied for both arguments: their order of evaluation is unspecified, so moving it
// into one could leave the other null.
NoteController::NoteController(std::shared_ptr<note::NoteRepository> notes)
    : NoteController(notes, NoteNeighbours::standard(notes)) {}

NoteController::NoteController(std::shared_ptr<note::NoteRepository> notes, NoteNeighbours neighbours)
    : noteState_(NoteState::get()),
      currentPageState_(CurrentPageState::get()),
      windowState_(NoteWindowState::get()),
      notes_(std::move(notes)),
      neighbours_(std::move(neighbours)) {}

std::shared_ptr<NoteController> NoteController::get() {
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<NoteController>()) return registry.find<NoteController>();
    return registry.put(std::make_shared<NoteController>(note::injection::locator().find<note::NoteRepository>()));
}

void NoteController::onReady() {
    const std::optional<QString> notePath = nonEmpty(route_, QStringLiteral("notePath"));
    const std::optional<QString> myscriptPath = nonEmpty(route_, QStringLiteral("myscriptPath"));
    const std::optional<QString> noteRootPath = nonEmpty(route_, QStringLiteral("noteRootPath"));
    note::Global::setWindowsId(numberParameter(route_, QStringLiteral("windowsId")).value_or(0));
    // Set only when the route names a root, so a route without one keeps the folder set earlier.
    if (noteRootPath) note::Global::setNoteRootDir(*noteRootPath);
    if (notePath) {
        startDetached(openNote({.notePath = notePath,
                                .myscriptPath = myscriptPath,
                                .pageNum = numberParameter(route_, QStringLiteral("pageNum"))}));
    } else if (noteState_->notePath.isEmpty()) {
        // Without a path an open with empty arguments runs, but only while no note is shown; a
        // note already in the state is left alone.
        startDetached(openNote({}));
    }
}

// Only the open itself can send the user away: errors of the languages or the links are logged and
// the note still opens. The result is applied last, so that page, layers and links change together
// and not between awaits.
QCoro::Task<> NoteController::openNote(OpenArguments arguments) {
    QPointer<NoteController> self(this);
    // An absent path becomes an empty one, which equals the state's path when no note is shown, so
    // nothing is forgotten then.
    const QString nextPath = arguments.notePath.value_or(QString());
    // A reopen of the shown note (after a page edit) keeps it on screen until its answer.
    if (nextPath != noteState_->notePath) forgetShownNote(nextPath);
    // The callback and the task are made before the await (GCC 12 mishandles them made inside it).
    std::function<void()> onTimeout = [self] {
        // The time-out can strike after the controller is gone; the QPointer is null by then and
        // no tip is shown.
        if (self) self->showTipsThenLeave(iw::tr(QStringLiteral("txt_open_note_timeout")));
    };
    QCoro::Task<> overlay = note::LoadingOverlayExt::showTimeOut(std::move(onTimeout), iw::tr(QStringLiteral("txt_loading")));
    co_await std::move(overlay);
    if (!self) co_return;

    // Stays empty when the open throws, which tells an exception from a failure that brings its
    // own message.
    std::optional<Result<note::OpenNoteResponse, note::Failure>> result;
    try {
        note::OpenNoteParams params{.notePath = arguments.notePath,
                                    .pageNum = arguments.pageNum,
                                    .sourcePath = arguments.notePath};
        // The use case stays alive while it runs, even when the route closes meanwhile.
        // Made here, as it takes the window's page cache, which exists once the data layer does.
        if (!openNoteUseCase_) openNoteUseCase_ = std::make_shared<note::OpenNoteUseCase>(notes_);
        const std::shared_ptr<note::OpenNoteUseCase> useCase = openNoteUseCase_;
        result = co_await useCase->call(std::move(params));
    } catch (const std::exception& error) {
        // An error the open did not turn into a failure: answered at once, not by the time-out.
        ALog(QStringLiteral("note open failed: %1").arg(QString::fromUtf8(error.what())), ALogMode::error);
    }
    if (!self) co_return;
    if (!result || result->isFailure()) {
        QString text = iw::tr(QStringLiteral("txt_open_failed"));
        if (result) text = result->failureRef().message();
        // The overlay goes before the tip appears, so the two are not shown together. The
        // controller may close during this await, hence the check after it.
        co_await note::LoadingOverlayExt::dismiss();
        if (self) showTipsThenLeave(text);
        co_return;
    }
    note::OpenNoteResponse response = result->takeValue();
    // Done on a reopen of the same note as well, since a page edit may have changed its titles,
    // keywords or stars; the next catalog loads them afresh.
    _clearCache();
    try {
        co_await loadLang(arguments.myscriptPath);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("recognition languages not loaded: %1").arg(QString::fromUtf8(error.what())), ALogMode::error);
    }
    if (!self) co_return;
    // Asks for the page that the open answered with, which need not be one that the caller named.
    QList<note::LinkEntity> links = co_await linksOrNone(response.notePath, response.baseNoteInfo.currentPageNum);
    if (!self) co_return;
    applyOpened(std::move(response), std::move(links));
    co_await note::LoadingOverlayExt::dismiss();
}

// Takes the path by value, as a reference could dangle once the coroutine is suspended. An error
// yields an empty list, so the page is still shown, just without links. No member is used after
// the await, so no self check is needed.
QCoro::Task<QList<note::LinkEntity>> NoteController::linksOrNone(QString notePath, int pageNum) {
    const std::shared_ptr<note::GetPageLinkInfoUseCase> useCase = neighbours_.pageLinks;
    note::GetPageLinkInfoParams params;
    params.notePath = notePath;
    params.pageNum = pageNum;
    QList<note::LinkEntity> links;
    try {
        links = co_await useCase->call(std::move(params));
    } catch (const std::exception& error) {
        ALog(QStringLiteral("links of page %1 not loaded: %2").arg(pageNum).arg(QString::fromUtf8(error.what())),
             ALogMode::error);
    }
    co_return links;
}

// The language list is read only after the default language reports success. An absent path, a
// negative answer or a closed controller leaves the list in the state as it was.
QCoro::Task<> NoteController::loadLang(std::optional<QString> myscriptPath) {
    if (!myscriptPath || myscriptPath->isEmpty()) co_return;
    QPointer<NoteController> self(this);
    const std::shared_ptr<note::LoadDefaultLangUseCase> loadDefault = neighbours_.loadDefaultLang;
    const std::shared_ptr<note::GetLangListUseCase> langList = neighbours_.langList;
    const bool loaded = co_await loadDefault->call(*myscriptPath);
    if (!self || !loaded) co_return;
    note::GetLangListParams params;
    params.confDir = note::Global::myscriptConfDir();
    QList<note::LangEntity> languages = co_await langList->call(std::move(params));
    if (self) noteState_->setLangList(std::move(languages));
}

// Has no await, so the coroutine cannot be suspended with the states half filled. The signal comes
// last because its receivers read these states.
void NoteController::applyOpened(note::OpenNoteResponse response, QList<note::LinkEntity> links) {
    currentPageState_->linkList = std::move(links);
    noteState_->notePath = response.notePath;
    // A path that yields no file name gives an empty note name.
    noteState_->setNoteName(note::FileUtils::getFileName(response.notePath).value_or(QString()));
    note::Global::setPageSize(response.baseNoteInfo.pageSize);
    noteState_->updateNoteBaseInfo(response.baseNoteInfo);

    currentPageState_->layerList = response.layerList;
    // A missing id, or one that is no number, reads as 0.
    currentPageState_->currentLayerId = response.currentLayer.value(QStringLiteral("id")).toLongLong();
    // A response without images keeps the list that the state already holds.
    if (response.layerImageList) currentPageState_->layerImageList = response.layerImageList;

    // Size and orientation follow the first page image: 1200 x 900 is horizontal, 900 x 1200 is
    // not, and neither is a square. Without an image the earlier values stay.
    if (const note::LayerImageData* first = currentPageState_->firstPageImage()) {
        windowState_->pageSize = QSizeF(first->noteImage->width, first->noteImage->height);
        windowState_->setIsHorizontal(first->noteImage->height < first->noteImage->width);
    }
    currentPageState_->isRepaint = true;
    emit notePaint();
    ALog(QStringLiteral("note opened: page %1 of %2").arg(noteState_->currentPageNum()).arg(noteState_->totalPageNum()),
         ALogMode::info);
}

// Empties everything that describes the old note, so its pages, selection and thumbnails are not
// taken for those of the next one while that loads. The coming name is set at once. With the total
// at 0, _checkPageNum refuses every number until the new note is applied.
void NoteController::forgetShownNote(const QString& nextPath) {
    noteState_->notePath.clear();
    noteState_->setNoteName(note::FileUtils::getFileName(nextPath).value_or(QString()));
    noteState_->setTotalPageNum(0);
    noteState_->setCurrentPageNum(0);
    currentPageState_->dispose();
    const std::shared_ptr<NotePageState> pages = NotePageState::get();
    pages->selectedPages.clear();
    pages->pageThumbnailList->clear();
    currentPageState_->isRepaint = true;
    emit notePaint();
}

void NoteController::showTipsThenLeave(const QString& text) {
    auto* dialog = new OneButtonTipsDialog(iw::tr(QStringLiteral("txt_tips")), text);
    QPointer<NoteController> self(this);
    // The lambda captures nothing and takes all it needs as parameters: these are copied into the
    // coroutine's frame, while captures would live in the lambda object, which is gone once this
    // function returns.
    auto shown = [](QPointer<NoteController> self, QWidget* parent, QDialog* dialog) -> QCoro::Task<> {
        const std::optional<bool> confirmed = co_await ui::showDialog(parent, dialog, ui::Dismissible::No);
        // Only an explicit confirmation leaves the note; any other end of the dialog does nothing.
        if (!self || confirmed != true) co_return;
        noteWindowHost().back();
        self->_closeWindow();
    };
    startDetached(shown(self, page_, dialog));
}

// The view gets the height left between the bars: 1000 with insets of 30 and 20 leaves 950 less
// noteBarHeight. The top inset is also what NotePageShowController subtracts from click positions,
// so both must use the same value.
void NoteController::setWidowsSize(QSize window, int topInset, int bottomInset) {
    windowState_->statusBarHeight = topInset;
    windowState_->bottomBarHeight = bottomInset;
    windowState_->setWindowSize(QSizeF(window.width(), window.height() - noteBarHeight - topInset - bottomInset));
    emit updated();
}

// The dialog may ask for a check after the controller has closed; the null QPointer then makes
// each text invalid.
void NoteController::showPageJumpDialog(QWidget* context, std::function<void(int)> jump) {
    QPointer<NoteController> self(this);
    const PageJumpDialog jumpDialog = buildPageJumpDialog(
        [self](const QString& text) { return self && self->_checkPageNum(text); }, std::move(jump));
    startDetached([](QWidget* context, QDialog* dialog) -> QCoro::Task<> {
        co_await ui::showDialog(context, dialog, ui::Dismissible::Yes);
    }(context, jumpDialog.dialog));
}

// With 12 pages, "1" and "12" pass while "0" and "13" do not. Text that is no whole number is
// refused as well.
bool NoteController::_checkPageNum(const QString& text) const {
    const std::optional<int> page = wholeNumber(text);
    if (!page) {
        ALog(QStringLiteral("page jump: not a number"), ALogMode::info);
        return false;
    }
    return *page >= 1 && *page <= noteState_->totalPageNum();
}

// An id of 0, which onReady sets when the route has none, means that there is no window to close.
void NoteController::_closeWindow() {
    if (note::Global::windowsId() > 0) noteWindowHost().closeWindow(note::Global::windowsId());
}

void NoteController::_clearCache() { neighbours_.catalog->clear(); }

// An error while cancelling is caught, so that the rest of the clean-up still runs.
void NoteController::onClose() {
    try {
        FileOpenServiceFactory::instance().getOpenService()->cancelBeforeOpen();
    } catch (const std::exception& error) {
        ALog(QStringLiteral("cancel before open: %1").arg(QString::fromUtf8(error.what())), ALogMode::warning);
    }
    startDetached(note::LoadingOverlayExt::dismiss());
    // Copied before noteState_ is disposed of below, as the clean-up needs the path of the note
    // being closed.
    const QString folder = noteState_->thumbnailsDirPath;
    // With an empty folder the names below would be relative paths and point into the working
    // directory.
    if (!folder.isEmpty()) {
        // The coroutine owns its copy of the path and its use case, so the clean-up can finish
        // after the controller is gone.
        startDetached([](QString folder) -> QCoro::Task<> {
            note::ClearNoteCacheParams params;
            params.thumbnailsDir = folder + QStringLiteral("thumbnails/");
            params.titlePngDir = folder + QStringLiteral("title_png/");
            note::ClearNoteCacheUseCase useCase;
            co_await useCase.call(std::move(params));
        }(folder));
    }
    noteState_->dispose();
    currentPageState_->dispose();
    _clearCache();
    auto& registry = DependencyRegistry::instance();
    // The data layer's init swallows its errors, so the page cache may never have been registered.
    if (registry.isRegistered<note::NotePageCache>()) registry.find<note::NotePageCache>()->clear();
}

}  // namespace iw::plugin_note
