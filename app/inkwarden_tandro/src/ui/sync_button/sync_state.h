#pragma once
// What the sync button shows: the file sync's socket status and the knowledge sync's status
// merged into one state, what a failure offers, and the tooltip's spans built from them.

#include "lib_base/socket_status.h"
#include "sync/knowledge_sync.h"
#include "sync/sync_status_service.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace iw::shell {

struct SyncState {
    std::optional<SocketStatus> socketStatus;
    std::optional<KnowledgeSyncStatus> syncStatus;

    bool isSyncing() const;
    bool isFailure() const;
    // "SyncState{socketStatus: ..., syncStatus: ...}".
    QString toString() const;
};

enum class SyncAction { none, cloud, feedback, update };

QString syncActionName(SyncAction action);

// The file side's offer: only for a failure status, by the error state's code.
SyncAction fileSyncAction(const std::optional<SyncState>& state, const std::optional<SyncErrorState>& error);
// The digest side's offer: by the knowledge sync error's code (none for other errors).
SyncAction knowledgeSyncAction(const std::optional<QString>& errorCode);

enum class SpanStyle { plain, link };

struct TooltipSpan {
    QString text{};
    SpanStyle style = SpanStyle::plain;
    std::function<void()> action{};  // a link's click
};

struct TooltipInputs {
    std::optional<SyncState> state{};
    QString cloudUrl{};
    SyncAction fileAction = SyncAction::none;
    SyncAction knowledgeAction = SyncAction::none;
    std::optional<QString> fileStatusText{};
    std::optional<QString> knowledgeStatusText{};
    QDateTime now{};
};

// The tooltip's text as spans, in order (none for an absent state).
QList<TooltipSpan> _buildTooltipSpans(const TooltipInputs& inputs);
// Opens the address in the browser; an empty one only logs that none is configured.
void openCloudWebUrl(const QString& address);

}  // namespace iw::shell
