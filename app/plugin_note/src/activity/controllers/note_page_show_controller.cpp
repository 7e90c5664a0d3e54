/*
 * Moves through the pages of the open note and turns pointer input into panning, zooming and link
 * clicks. Page turns, picked thumbnails and links within the note end in jumpPage, which runs the
 * turn-page use case, updates the shared states and emits changed through resetNoteSize. Links to
 * another note go to NoteController::openNote instead. Panning and zooming touch only the window
 * state. The coroutines keep use cases in locals and return to the controller after an await only
 * if it still exists.
 */
#include "plugin_note/activity/controllers/note_page_show_controller.h"

#include "activity/controllers/total_page_refresh.h"
#include "plugin_note/domain/utils/link_hit_test.h"
#include "plugin_note/injection.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/loading_overlay.h"
#include "lib_base/ui/toast_util.h"

#include <QPointer>

#include <algorithm>

namespace iw::plugin_note {
namespace {

// The window's own navigator, which shows the note route.
constexpr int mainNavigatorId = 0;

}  // namespace

// The note repository is needed twice and therefore copied; the database is used once and can be
// moved.
NotePageShowController::NotePageShowController(std::shared_ptr<note::NoteRepository> notes,
                                               std::shared_ptr<note::DBRepository> database)
    : NotePageShowController(notes, std::move(database), NoteNeighbours::standard(notes)) {}

NotePageShowController::NotePageShowController(std::shared_ptr<note::NoteRepository> notes,
                                               std::shared_ptr<note::DBRepository> database, NoteNeighbours neighbours)
    : windowState_(NoteWindowState::get()),
      currentPageState_(CurrentPageState::get()),
      noteState_(NoteState::get()),
      turnPageUseCase_(std::make_shared<note::TurnPageUseCase>(notes, std::move(database))),
      totalPageNumUseCase_(std::make_shared<note::GetNoteTotalPageNumUseCase>(std::move(notes))),
      neighbours_(std::move(neighbours)) {}

std::shared_ptr<NotePageShowController> NotePageShowController::get() {
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<NotePageShowController>()) return registry.find<NotePageShowController>();
    auto& locator = note::injection::locator();
    return registry.put(std::make_shared<NotePageShowController>(locator.find<note::NoteRepository>(),
                                                                 locator.find<note::DBRepository>()));
}

// Refuses numbers below 1 but does not compare with the total, which turnPage does before it
// calls. After a failure the states keep the old page.
QCoro::Task<> NotePageShowController::jumpPage(int pageNum) {
    if (pageNum < 1) co_return;
    QPointer<NotePageShowController> self(this);
    note::TurnPageParams params;
    params.notePath = noteState_->notePath;
    params.backUpNotePath = noteState_->backupNotePath;
    params.destPageNum = pageNum;
    params.currentPageNum = noteState_->currentPageNum();
    params.totalPageNum = noteState_->totalPageNum();
    // The state's own list goes to the use case. Below, firstPageImage() is read without a new
    // list being assigned, so the turned page's images are expected in this one.
    params.layerImageList = currentPageState_->layerImageList;
    params.ratio = 1.0;
    const std::shared_ptr<note::TurnPageUseCase> useCase = turnPageUseCase_;
    note::Result<note::TurnPageResponse> result = co_await useCase->call(std::move(params));
    if (!self) co_return;
    if (result.isFailure()) {
        ALog(QStringLiteral("page jump failed: %1").arg(result.failureRef().message()), ALogMode::error);
        co_return;
    }
    const note::TurnPageResponse response = result.takeValue();
    if (const note::LayerImageData* first = currentPageState_->firstPageImage()) {
        windowState_->pageSize = QSizeF(first->noteImage->width, first->noteImage->height);
        windowState_->setIsHorizontal(first->noteImage->height < first->noteImage->width);
    }
    // The links are awaited before the page number and layers are written, so that these change
    // together with no suspension in between. If the lookup throws, the list is empty and the old
    // page's links can no longer be hit.
    const std::shared_ptr<note::GetPageLinkInfoUseCase> links = neighbours_.pageLinks;
    note::GetPageLinkInfoParams asked;
    asked.notePath = noteState_->notePath;
    asked.pageNum = response.pageNum;
    QList<note::LinkEntity> linkList;
    try {
        linkList = co_await links->call(std::move(asked));
    } catch (const std::exception& error) {
        ALog(QStringLiteral("links of page %1 not loaded: %2").arg(response.pageNum).arg(QString::fromUtf8(error.what())),
             ALogMode::error);
    }
    if (!self) co_return;
    currentPageState_->linkList = std::move(linkList);
    // Number and total come from the response, not from the argument or the earlier count.
    noteState_->setCurrentPageNum(response.pageNum);
    noteState_->setTotalPageNum(response.totalPageNum);
    currentPageState_->currentLayerId = response.currentLayerId;
    currentPageState_->layerList = response.layerList;
    // Set before resetNoteSize, whose signal makes receivers look at the state.
    currentPageState_->isRepaint = true;
    resetNoteSize();
}

// Counts the pages anew before checking the range. On page 3 of 10 a step of -1 goes to page 2; on
// page 10 a step of 1 gives 11 and nothing happens.
QCoro::Task<> NotePageShowController::turnPage(int step) {
    QPointer<NotePageShowController> self(this);
    const std::shared_ptr<note::GetNoteTotalPageNumUseCase> useCase = totalPageNumUseCase_;
    const int total = co_await useCase->call(noteState_->notePath);
    if (!self) co_return;
    // A count of 0 is not taken over, so the last known total stays in use.
    if (total > 0) noteState_->setTotalPageNum(total);
    // Read after the await, so a jump that finished meanwhile is counted in.
    const int target = noteState_->currentPageNum() + step;
    if (target < 1 || target > noteState_->totalPageNum()) co_return;
    co_await jumpPage(target);
}

QCoro::Task<> NotePageShowController::onPagesThumbClick() {
    QPointer<NotePageShowController> self(this);
    startDetached(refreshTotalPageNum(totalPageNumUseCase_, noteState_));
    const QVariant chosen = co_await routing::pushRouteForResult(mainNavigatorId, QStringLiteral("/page_view"));
    if (!self) co_return;
    const int type = chosen.typeId();
    // Leaving the page view without a choice gives no number. Checking the type also keeps out
    // values that toInt() would convert, such as a text, or turn into 0.
    if (type != QMetaType::Int && type != QMetaType::LongLong) co_return;
    co_await jumpPage(chosen.toInt());
}

// An axis moves only where the page is larger than the view: a 1500 x 800 page in a 1000 x 900
// view pans sideways only. The position is read back after the setters, so changed is emitted only
// if it really differs.
void NotePageShowController::onPageMove(QPointF delta) {
    const double x = windowState_->pageX();
    const double y = windowState_->pageY();
    const QSizeF shown = windowState_->pageShowSize();
    const QSizeF view = windowState_->windowSize();
    if (shown.width() > view.width()) windowState_->setPageX(x + delta.x());
    if (shown.height() > view.height()) windowState_->setPageY(y + delta.y());
    if (x != windowState_->pageX() || y != windowState_->pageY()) emit changed();
}

// Scrolling moves the page the opposite way at a tenth of the distance: a delta of 120 becomes
// -12.
void NotePageShowController::onPageMouseRollMove(QPointF scrollDelta) { onPageMove(scrollDelta / -10.0); }

// Width and height get the same factor, which keeps the proportions: zooming in on 1000 x 1400
// asks for 1100 x 1540.
void NotePageShowController::onPageMouseScale(double scrollDeltaY) {
    // Wheel up (a negative scroll delta) zooms in.
    windowState_->setPageShowSize(windowState_->pageShowSize() * (scrollDeltaY < 0 ? 1.1 : 0.9));
    emit changed();
}

// One event changes the size by at most 2 percent: a factor of 1.3 counts as 1.02, and 0.5 as
// 0.98.
void NotePageShowController::onAndroidPageScale(double factor) {
    windowState_->setPageShowSize(windowState_->pageShowSize() * std::clamp(factor, 0.98, 1.02));
    emit changed();
}

void NotePageShowController::resetNoteSize() {
    windowState_->resetNoteSize();
    emit changed();
}

// The links, page rectangle and scale are taken before the await, so the click is judged against
// the page as it stood when clicked.
QCoro::Task<> NotePageShowController::onPageContentClick(QPointF windowPosition) {
    QPointer<NotePageShowController> self(this);
    note::ClickLinkParams params;
    params.linkList = currentPageState_->linkList;
    params.pageRect = windowState_->pageRect();
    params.clickPosition = _getLocalPosition(windowPosition);
    params.ratio = windowState_->scaleRatio();
    params.fileId = noteState_->fileId;
    params.notePath = noteState_->notePath;
    auto& indicator = ui::LoadingIndicator::instance();
    indicator.show(iw::tr(QStringLiteral("txt_loading")), ui::LoadingMask::Dark);
    const std::shared_ptr<note::ClickLinkUseCase> useCase = neighbours_.clickLink;
    std::optional<note::Result<note::ClickLinkResponse>> result;
    try {
        result = co_await useCase->call(std::move(params));
    } catch (const std::exception& error) {
        ALog(QStringLiteral("link click failed: %1").arg(QString::fromUtf8(error.what())), ALogMode::error);
    }
    // Comes before the self check, so the indicator disappears even when the controller was closed
    // during the lookup.
    indicator.dismiss();
    if (!self) co_return;
    if (!result) {
        // An error of a lookup (not a failure) reads to the user as a target that is gone.
        ui::toast_util::showError(iw::tr(QStringLiteral("txt_the_link_target_no_exist")));
        co_return;
    }
    if (result->isFailure()) {
        ui::toast_util::showError(result->failureRef().message());
        co_return;
    }
    const note::ClickLinkResponse response = result->takeValue();
    if (!response.isClick) co_return;
    // A page link into the same note only turns the page, which spares a reopen.
    if (response.type == 0 && response.fileId == noteState_->fileId) {
        co_await jumpPage(response.destPageNum);
        co_return;
    }
    if (response.type != 0 && response.type != 1) co_return;
    // Another note: at the link's page for a page link, at its own page for a note link.
    NoteController::OpenArguments target;
    target.notePath = response.linkFilePath;
    if (response.type == 0) target.pageNum = response.destPageNum;
    // The local pointer keeps the note controller alive while the other note opens.
    const std::shared_ptr<NoteController> note = NoteController::get();
    co_await note->openNote(std::move(target));
}

// Uses the same conversion, rectangle and scale as a click, so a spot reported as a link is judged
// as the click would be.
bool NotePageShowController::isClickRegion(QPointF windowPosition) const {
    return _isClickLinkRegion(_getLocalPosition(windowPosition));
}

bool NotePageShowController::_isClickLinkRegion(QPointF viewPosition) const {
    const QPointF point = note::pagePoint(viewPosition, windowState_->pageRect(), windowState_->scaleRatio());
    // A null result means that no link lies under the point.
    return note::linkAt(currentPageState_->linkList, point) != nullptr;
}

// Only the height shifts, as the status bar and the note bar lie above the view: with a status bar
// of 30, y = 400 becomes 370 less noteBarHeight.
QPointF NotePageShowController::_getLocalPosition(QPointF windowPosition) const {
    return {windowPosition.x(), windowPosition.y() - noteBarHeight - windowState_->statusBarHeight};
}

}  // namespace iw::plugin_note
