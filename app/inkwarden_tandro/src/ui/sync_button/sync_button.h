#pragma once
// SyncButton: the sync control of the home window's tab rail (signed in only). It merges the
// file sync's socket statuses (connectSuccess is never taken over) and the knowledge sync's
// messages into one SyncState, shows the sync icon (turning while either side syncs, the
// failure icon after a failure) and a tooltip with both sides' state and links that help. A
// click, when neither side syncs and the knowledge sync is initialised, starts the knowledge
// sync ("startKnowledgeSync"), the to-do sync and the full file sync, turning the icon at once.
// UI thread only.

#include "lib_base/ui/rotate_widget.h"
#include "sync/knowledge_sync.h"
#include "sync/sync_status_service.h"
#include "ui/sync_button/sync_state.h"

#include <QAbstractButton>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>

namespace iw::shell {

class SyncTooltip;

class SyncButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 42;
    enum class Icon { sync, syncing, failed };

    SyncButton(std::shared_ptr<SyncStatusService> syncStatus, std::shared_ptr<KnowledgeSyncManager> knowledge,
               QWidget* parent = nullptr);
    ~SyncButton() override;

    const std::optional<SyncState>& state() const { return state_; }
    Icon icon() const { return icon_; }
    SyncTooltip* tooltip() const { return tooltip_; }

    QCoro::Task<> onTap();
    QSize sizeHint() const override { return QSize(kSize, kSize); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void publish(SyncState state);
    void rebuild();
    static QString iconFile(Icon icon);

    std::shared_ptr<SyncStatusService> syncStatus_;
    std::shared_ptr<KnowledgeSyncManager> knowledge_;
    std::optional<SyncState> state_;
    Icon icon_ = Icon::sync;
    SyncTooltip* tooltip_;
    ui::TurnAnimation* turning_;
};

}  // namespace iw::shell
