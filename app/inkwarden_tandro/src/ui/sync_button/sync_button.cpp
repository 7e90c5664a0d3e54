#include "ui/sync_button/sync_button.h"

#include "lib_base/alog.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/file_open_services.h"
#include "lib_base/guarded_context.h"
#include "lib_base/server_addresses.h"
#include "lib_base/ui/tinted_icon.h"
#include "lib_base/ui/ui_theme.h"
#include "ui/sync_button/sync_tooltip.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPointer>

using namespace std::chrono_literals;

namespace iw::shell {
namespace {

constexpr auto kTurnStep = 16ms;
constexpr double kTurnMilliseconds = 1000.0;

// One turn per second, fast at first and slowing towards its end.
const QEasingCurve& turnCurve() {
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0.18, 1.0), QPointF(0.04, 1.0), QPointF(1.0, 1.0));
        return bezier;
    }();
    return curve;
}

// Starts the knowledge and to-do syncs without waiting; their errors are of no concern here.
QCoro::Task<> startSideSyncs() {
    try {
        CallbackResult knowledge = FileOpenServiceFactory::instance().callFunc(QStringLiteral("startKnowledgeSync"));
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
      turning_(clock().createTimer(this)) {
    setObjectName(QStringLiteral("syncButton"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    connect(turning_.get(), &Timer::timeout, this, [this] {
        angle_ = std::fmod(angle_ + kTurnStep.count() / kTurnMilliseconds, 1.0);
        update();
    });
    connect(syncStatus_.get(), &SyncStatusService::socketStatusChanged, this, [this](SocketStatus status) {
        if (status == SocketStatus::connectSuccess) return;
        publish(SyncState{status, state_ ? state_->syncStatus : std::nullopt});
    });
    connect(knowledge_.get(), &KnowledgeSyncManager::messageChanged, this, [this](const KnowledgeSyncMessage& message) {
        publish(SyncState{state_ ? state_->socketStatus : std::nullopt, message.status});
    });
    connect(this, &QAbstractButton::clicked, this, [this] { startDetached(onTap()); });
    rebuild();
}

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
    return QStringLiteral(":/file_explorer/assets/images/icon_sync.svg");
}

void SyncButton::rebuild() {
    ALog(QStringLiteral("SyncButton ") + (state_ ? state_->toString() : QStringLiteral("null")), ALogMode::error);
    icon_ = !state_ ? Icon::sync : state_->isSyncing() ? Icon::syncing : state_->isFailure() ? Icon::failed : Icon::sync;
    if (icon_ == Icon::syncing) {
        if (!turning_->isActive()) turning_->startRepeating(kTurnStep);
    } else {
        turning_->stop();
        angle_ = 0;
    }
    const std::optional<SyncErrorState> error = syncStatus_->errorState();
    const SyncAction fileAction = fileSyncAction(state_, error);
    QString cloudUrl = error && error->webUrl ? *error->webUrl : QString();
    if (cloudUrl.isEmpty() && fileAction == SyncAction::cloud) cloudUrl = F::getCloudWebUrl();
    const SyncAction knowledgeAction = state_ && state_->syncStatus == KnowledgeSyncStatus::error
                                           ? knowledgeSyncAction(knowledge_->lastMessage().errorCode)
                                           : SyncAction::none;
    ALog(QStringLiteral("SyncButton fileAction: ") + syncActionName(fileAction) + QStringLiteral(" , knowledgeAction: ") +
         syncActionName(knowledgeAction));
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count());
    tooltip_->setSpans(_buildTooltipSpans(TooltipInputs{state_, cloudUrl, fileAction, knowledgeAction,
                                                        syncStatus_->lastStatusText(), knowledge_->statusText(), now}));
    update();
}

QCoro::Task<> SyncButton::onTap() {
    if (state_ && state_->isSyncing()) co_return;
    if (!knowledge_->isInitialized()) co_return;
    QPointer<SyncButton> self(this);
    const std::optional<SyncState> before = state_;
    std::shared_ptr<SyncStatusService> syncStatus = syncStatus_;
    startDetached(startSideSyncs());
    syncStatus->showSocketStatus(SocketStatus::clickSync);
    ALog(QStringLiteral("SocketStatus: ") + (before ? before->toString() : QStringLiteral("null")));
    if (self) publish(SyncState{SocketStatus::syncing, KnowledgeSyncStatus::syncing});
    QCoro::Task<> synced = syncStatus->startAllSync();
    co_await std::move(synced);
}

void SyncButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage image = ui::tintedSvg(iconFile(icon_), 24 * devicePixelRatioF(), ui::uiTheme().onPrimary);
    painter.translate(width() / 2.0, height() / 2.0);
    if (icon_ == Icon::syncing) painter.rotate(360.0 * turnCurve().valueForProgress(angle_));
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
