#include "plugin_note/activity/controllers/note_page_show_controller.h"

#include "activity/controllers/total_page_refresh.h"
#include "plugin_note/injection.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"

#include <QPointer>

#include <algorithm>

namespace iw::plugin_note {
namespace {

// The window's own navigator, which shows the note route.
constexpr int mainNavigatorId = 0;

}  // namespace

NotePageShowController::NotePageShowController(std::shared_ptr<note::NoteRepository> notes,
                                               std::shared_ptr<note::DBRepository> database)
    : windowState_(NoteWindowState::get()),
      currentPageState_(CurrentPageState::get()),
      noteState_(NoteState::get()),
      turnPageUseCase_(std::make_shared<note::TurnPageUseCase>(notes, std::move(database))),
      totalPageNumUseCase_(std::make_shared<note::GetNoteTotalPageNumUseCase>(std::move(notes))) {}

std::shared_ptr<NotePageShowController> NotePageShowController::get() {
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<NotePageShowController>()) return registry.find<NotePageShowController>();
    auto& locator = note::injection::locator();
    return registry.put(std::make_shared<NotePageShowController>(locator.find<note::NoteRepository>(),
                                                                 locator.find<note::DBRepository>()));
}

QCoro::Task<> NotePageShowController::jumpPage(int pageNum) {
    if (pageNum < 1) co_return;
    QPointer<NotePageShowController> self(this);
    note::TurnPageParams params;
    params.notePath = noteState_->notePath;
    params.backUpNotePath = noteState_->backupNotePath;
    params.destPageNum = pageNum;
    params.currentPageNum = noteState_->currentPageNum();
    params.totalPageNum = noteState_->totalPageNum();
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
    noteState_->setCurrentPageNum(response.pageNum);
    noteState_->setTotalPageNum(response.totalPageNum);
    currentPageState_->currentLayerId = response.currentLayerId;
    currentPageState_->layerList = response.layerList;
    currentPageState_->isRepaint = true;
    resetNoteSize();
}

QCoro::Task<> NotePageShowController::turnPage(int step) {
    QPointer<NotePageShowController> self(this);
    const std::shared_ptr<note::GetNoteTotalPageNumUseCase> useCase = totalPageNumUseCase_;
    const int total = co_await useCase->call(noteState_->notePath);
    if (!self) co_return;
    if (total > 0) noteState_->setTotalPageNum(total);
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
    if (type != QMetaType::Int && type != QMetaType::LongLong) co_return;
    co_await jumpPage(chosen.toInt());
}

void NotePageShowController::onPageMove(QPointF delta) {
    const double x = windowState_->pageX();
    const double y = windowState_->pageY();
    const QSizeF shown = windowState_->pageShowSize();
    const QSizeF view = windowState_->windowSize();
    if (shown.width() > view.width()) windowState_->setPageX(x + delta.x());
    if (shown.height() > view.height()) windowState_->setPageY(y + delta.y());
    if (x != windowState_->pageX() || y != windowState_->pageY()) emit changed();
}

void NotePageShowController::onPageMouseRollMove(QPointF scrollDelta) { onPageMove(scrollDelta / -10.0); }

void NotePageShowController::onPageMouseScale(double scrollDeltaY) {
    // Wheel up (a negative scroll delta) zooms in.
    windowState_->setPageShowSize(windowState_->pageShowSize() * (scrollDeltaY < 0 ? 1.1 : 0.9));
    emit changed();
}

void NotePageShowController::onAndroidPageScale(double factor) {
    windowState_->setPageShowSize(windowState_->pageShowSize() * std::clamp(factor, 0.98, 1.02));
    emit changed();
}

void NotePageShowController::resetNoteSize() {
    windowState_->resetNoteSize();
    emit changed();
}

QPointF NotePageShowController::_getLocalPosition(QPointF windowPosition) const {
    return {windowPosition.x(), windowPosition.y() - noteBarHeight - windowState_->statusBarHeight};
}

}  // namespace iw::plugin_note
