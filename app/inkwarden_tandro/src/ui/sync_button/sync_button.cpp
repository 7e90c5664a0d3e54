/*
 * Joins two status sources into one state and derives the icon, its turning and the tooltip from
 * it. Both signals and a tap go through publish, which stores the state and calls rebuild;
 * paintEvent then draws the chosen icon at the animation's current angle. Each source replaces its
 * own half of the state and carries the other half over. A tap starts the side syncs detached and
 * awaits only the file sync.
 */
#include "ui/sync_button/sync_button.h"

#include "core/clock.h"
#include "lib_base/alog.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/file_open_services.h"
#include "lib_base/guarded_context.h"
#include "lib_base/server_addresses.h"
#include "lib_base/ui/tinted_icon.h"
#include "lib_base/ui/ui_theme.h"
#include "ui/sync_button/sync_tooltip.h"

#include <QPainter>
#include <QPointer>

namespace iw::shell {
namespace {

// Starts the knowledge and to-do syncs without waiting; their errors are of no concern here.
QCoro::Task<> startSideSyncs() {
    try {
        CallbackResult knowledge = FileOpenServiceFactory::instance().callFunc(QStringLiteral("startKnowledgeSync"));
        // A detached coroutine of its own lets the to-do sync start without waiting for this one.
        // The task is passed as a parameter, not captured, because parameters move into the
        // coroutine's frame while captures would die with the temporary lambda at the first
        // suspension.
        if (knowledge.isPending()) startDetached([](QCoro::Task<QVariant> pending) -> QCoro::Task<> {
            try {
                co_await std::move(pending);
            } catch (...) {
            }
        }(knowledge.takePending()));
        std::shared_ptr<ISyncTodoService> todo = FileOpenServiceFactory::instance().todoService;
        if (!todo) co_return;
        QCoro::Task<> todoSync = todo->startTodoSync();
        co_await std::move(todoSync);
    } catch (...) {
    }
}

}  // namespace

SyncButton::SyncButton(std::shared_ptr<SyncStatusService> syncStatus, std::shared_ptr<KnowledgeSyncManager> knowledge,
                       QWidget* parent)
    : QAbstractButton(parent),
      syncStatus_(std::move(syncStatus)),
      knowledge_(std::move(knowledge)),
      tooltip_(new SyncTooltip(this)),
      turning_(new ui::TurnAnimation(this)) {
    setObjectName(QStringLiteral("syncButton"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    connect(turning_, &ui::TurnAnimation::frame, this, qOverload<>(&QWidget::update));
    connect(syncStatus_.get(), &SyncStatusService::socketStatusChanged, this, [this](SocketStatus status) {
        // Taking this status over would, for example, replace a syncFail and turn the failure icon
        // back into the plain one.
        if (status == SocketStatus::connectSuccess) return;
        publish(SyncState{status, state_ ? state_->syncStatus : std::nullopt});
    });
    connect(knowledge_.get(), &KnowledgeSyncManager::messageChanged, this, [this](const KnowledgeSyncMessage& message) {
        publish(SyncState{state_ ? state_->socketStatus : std::nullopt, message.status});
    });
    connect(this, &QAbstractButton::clicked, this, [this] { startDetached(onTap()); });
    rebuild();
}

// Deleted in the body, while the button and its members are still intact.
SyncButton::~SyncButton() { delete tooltip_; }

void SyncButton::publish(SyncState state) {
    state_ = state;
    rebuild();
}

QString SyncButton::iconFile(Icon icon) {
    switch (icon) {
    case Icon::sync: break;
    case Icon::syncing: return QStringLiteral(":/file_explorer/assets/images/icon_syncing.svg");
    case Icon::failed: return QStringLiteral(":/file_explorer/assets/images/icon_sync_failed.svg");
    }
    // The plain icon breaks out of the switch to this line, so a value outside the enum gets it
    // too.
    return QStringLiteral(":/file_explorer/assets/images/icon_sync.svg");
}

void SyncButton::rebuild() {
    ALog(QStringLiteral("SyncButton ") + (state_ ? state_->toString() : QStringLiteral("null")), ALogMode::error);
    // Syncing is tested before failure. With a failed file sync and a knowledge sync still
    // running, the icon keeps turning and shows the failure only once the knowledge side leaves
    // syncing.
    icon_ = !state_ ? Icon::sync : state_->isSyncing() ? Icon::syncing : state_->isFailure() ? Icon::failed : Icon::sync;
    // Started only when not running, so a row of syncing messages leaves the present turn alone.
    if (icon_ != Icon::syncing) turning_->stop();
    else if (!turning_->isRunning()) turning_->start();
    const std::optional<SyncErrorState> error = syncStatus_->errorState();
    const SyncAction fileAction = fileSyncAction(state_, error);
    QString cloudUrl = error && error->webUrl ? *error->webUrl : QString();
    // The address that came with the error goes first, and an empty one counts as missing. The
    // general one is fetched only when the cloud link will be shown.
    if (cloudUrl.isEmpty() && fileAction == SyncAction::cloud) cloudUrl = F::getCloudWebUrl();
    // The last message's error code counts only while the merged state says error, so an older
    // code offers no link.
    const SyncAction knowledgeAction = state_ && state_->syncStatus == KnowledgeSyncStatus::error
                                           ? knowledgeSyncAction(knowledge_->lastMessage().errorCode)
                                           : SyncAction::none;
    ALog(QStringLiteral("SyncButton fileAction: ") + syncActionName(fileAction) + QStringLiteral(" , knowledgeAction: ") +
         syncActionName(knowledgeAction));
    // Taken from the application clock at the moment of the rebuild, so the tooltip tells when the
    // state last changed, not when the pointer came over the button.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count());
    tooltip_->setSpans(_buildTooltipSpans(TooltipInputs{state_, cloudUrl, fileAction, knowledgeAction,
                                                        syncStatus_->lastStatusText(), knowledge_->statusText(), now}));
    update();
}

QCoro::Task<> SyncButton::onTap() {
    // Together with the publish below, this makes further taps do nothing while a sync runs.
    if (state_ && state_->isSyncing()) co_return;
    if (!knowledge_->isInitialized()) co_return;
    // The calls below can lead to the button's deletion, so it is reached through a guarded
    // pointer. The local copy of the service keeps that alive through the await without touching a
    // member.
    QPointer<SyncButton> self(this);
    const std::optional<SyncState> before = state_;
    std::shared_ptr<SyncStatusService> syncStatus = syncStatus_;
    startDetached(startSideSyncs());
    // This can come back through socketStatusChanged and change state_, which is why the log line
    // below uses the copy taken before.
    syncStatus->showSocketStatus(SocketStatus::clickSync);
    ALog(QStringLiteral("SocketStatus: ") + (before ? before->toString() : QStringLiteral("null")));
    // Both halves are set by hand, so the icon turns before either sync has reported.
    if (self) publish(SyncState{SocketStatus::syncing, KnowledgeSyncStatus::syncing});
    QCoro::Task<> synced = syncStatus->startAllSync();
    co_await std::move(synced);
}

void SyncButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Asked for in device pixels and drawn into 24 logical ones, to stay sharp: at a ratio of 1.5
    // the size is 36.
    const QImage image = ui::tintedSvg(iconFile(icon_), 24 * devicePixelRatioF(), ui::uiTheme().onPrimary);
    // Moving the origin to the centre makes the icon turn about its own middle; the rectangle from
    // -12 to 12 is centred there.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(turning_->angle());
    painter.drawImage(QRectF(-12, -12, 24, 24), image);
}

void SyncButton::enterEvent(QEnterEvent* event) {
    tooltip_->showBesideAnchor();
    QAbstractButton::enterEvent(event);
}

void SyncButton::leaveEvent(QEvent* event) {
    tooltip_->hideUnlessHovered();
    QAbstractButton::leaveEvent(event);
}

}  // namespace iw::shell
