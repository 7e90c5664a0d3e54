/*
 * Holds the rules that turn the merged sync state and the error codes into a suggested action and
 * the tooltip's text. A code becomes an action through one shared mapping, asked separately for
 * the file side and the knowledge side; _buildTooltipSpans then lays out the lines and puts each
 * action's links after its own line. No state is kept here between calls. Link callbacks run
 * later, on a click, so they carry copies of the route or address they need.
 */
#include "ui/sync_button/sync_state.h"

#include "lib_base/alog.h"
#include "lib_base/date_texts.h"
#include "lib_base/ext_string.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/translation.h"
#include "url_launcher/url_launcher.h"

namespace iw::shell {
namespace {

QString knowledgeStatusName(KnowledgeSyncStatus status) {
    switch (status) {
    case KnowledgeSyncStatus::idle: return QStringLiteral("SyncStatus.idle");
    case KnowledgeSyncStatus::syncing: return QStringLiteral("SyncStatus.syncing");
    case KnowledgeSyncStatus::error: return QStringLiteral("SyncStatus.error");
    }
    return QStringLiteral("null");
}

// Codes are compared exactly, case included, and an unlisted one gives no action. cloudOffered
// sets the two sides apart: the storage code gives cloud for files, but none for knowledge.
SyncAction actionOfCode(const QString& code, bool cloudOffered) {
    if (cloudOffered && code == QStringLiteral("NOT_ENOUGH_STORAGE_WITH_TRASH")) return SyncAction::cloud;
    if (code == QStringLiteral("UNKNOWN") || code == QStringLiteral("PATH_ILLEGAL") || code == QStringLiteral("MD5_ERROR") ||
        code == QStringLiteral("SQL_ERROR"))
        return SyncAction::feedback;
    if (code == QStringLiteral("UPDATE_SYSTEM")) return SyncAction::update;
    return SyncAction::none;
}

QList<TooltipSpan> actionSpans(SyncAction action, const QString& cloudUrl) {
    // The route is captured by value, since the parameter is gone by the time the link is clicked.
    auto openAdapterLink = [](const QString& key, const QString& route) {
        return TooltipSpan{tr(key), SpanStyle::link, [route] {
                               FileOpenServiceFactory::instance().callFunc(QStringLiteral("openAdapter"), QVariant(route));
                           }};
    };
    // Starts a new line and ends in a space, so the link that follows stands on the same line. The
    // cloud link does without it and brings its own line break.
    const TooltipSpan suffix{QStringLiteral("\n") + tr(QStringLiteral("file_explorer_sync_failed_suffix")) + QLatin1Char(' ')};
    switch (action) {
    case SyncAction::none: return {};
    case SyncAction::cloud:
        return {TooltipSpan{QStringLiteral("\n") +
                                ExtString::toPrivate(tr(QStringLiteral("file_explorer_sync_go_to_cloud_drive_management"))),
                            SpanStyle::link, [cloudUrl] { openCloudWebUrl(cloudUrl); }}};
    case SyncAction::feedback:
        return {suffix, openAdapterLink(QStringLiteral("file_explorer_sync_contact_support"), QStringLiteral("/feedback"))};
    case SyncAction::update:
        return {suffix, openAdapterLink(QStringLiteral("file_explorer_sync_go_to_update"), QStringLiteral("/settings/about"))};
    }
    return {};
}

}  // namespace

// One syncing side is enough. An unset half compares unequal to every status, so it never counts
// as syncing, nor as failed below.
bool SyncState::isSyncing() const {
    return socketStatus == SocketStatus::syncing || syncStatus == KnowledgeSyncStatus::syncing;
}

// Can be true together with isSyncing, for example with syncFail on one side and syncing on the
// other, so callers that tell them apart must test isSyncing first.
bool SyncState::isFailure() const {
    return socketStatus == SocketStatus::syncFail || socketStatus == SocketStatus::connectTimeout ||
           socketStatus == SocketStatus::netError || syncStatus == KnowledgeSyncStatus::error;
}

QString SyncState::toString() const {
    return QStringLiteral("SyncState{socketStatus: ") +
           (socketStatus ? socketStatusText(*socketStatus) : QStringLiteral("null")) + QStringLiteral(", syncStatus: ") +
           (syncStatus ? knowledgeStatusName(*syncStatus) : QStringLiteral("null")) + QLatin1Char('}');
}

QString syncActionName(SyncAction action) {
    switch (action) {
    case SyncAction::none: return QStringLiteral("_SyncAction.none");
    case SyncAction::cloud: return QStringLiteral("_SyncAction.cloud");
    case SyncAction::feedback: return QStringLiteral("_SyncAction.feedback");
    case SyncAction::update: return QStringLiteral("_SyncAction.update");
    }
    return QString();
}

// The error is looked at only in the three socket statuses that isFailure also counts, so the two
// lists must stay in step. syncFail with "MD5_ERROR" gives feedback, while syncing with the same
// error still present gives none.
SyncAction fileSyncAction(const std::optional<SyncState>& state, const std::optional<SyncErrorState>& error) {
    if (!state || !state->socketStatus) return SyncAction::none;
    const SocketStatus status = *state->socketStatus;
    if (status != SocketStatus::syncFail && status != SocketStatus::connectTimeout && status != SocketStatus::netError)
        return SyncAction::none;
    return error ? actionOfCode(error->code, true) : SyncAction::none;
}

SyncAction knowledgeSyncAction(const std::optional<QString>& errorCode) {
    return errorCode ? actionOfCode(*errorCode, false) : SyncAction::none;
}

// The order of the tests decides the layout: no state gives no spans, syncing comes before
// failure, and whatever is left is shown as a success.
QList<TooltipSpan> _buildTooltipSpans(const TooltipInputs& inputs) {
    if (!inputs.state) return {};
    const QString fileLine = ExtString::toPrivate(tr(QStringLiteral("assistant_drive_storage"))) + QLatin1Char(' ') +
                             inputs.fileStatusText.value_or(QString());
    const QString digestLine =
        tr(QStringLiteral("digest_title")) + QLatin1Char(' ') + inputs.knowledgeStatusText.value_or(QString());
    // Both lines appear without links while either side syncs, even if the other has failed.
    if (inputs.state->isSyncing()) return {TooltipSpan{fileLine}, TooltipSpan{QStringLiteral("\n\n") + digestLine}};
    if (inputs.state->isFailure()) {
        // A failure on one side still lists both. With fileAction update and no knowledge action
        // there are five spans: file line, suffix, link, digest line and time.
        QList<TooltipSpan> spans{TooltipSpan{fileLine}};
        spans += actionSpans(inputs.fileAction, inputs.cloudUrl);
        spans << TooltipSpan{QStringLiteral("\n\n") + digestLine};
        // knowledgeSyncAction does not return cloud, so with its result the address passed here
        // goes unused.
        spans += actionSpans(inputs.knowledgeAction, inputs.cloudUrl);
        spans << TooltipSpan{QStringLiteral("\n\n") + formatToYMDHms(inputs.now)};
        return spans;
    }
    return {TooltipSpan{tr(QStringLiteral("file_explorer_sync_sync_success")) + QLatin1Char('\n') +
                        tr(QStringLiteral("file_explorer_sync_last_sync")) + QLatin1Char('\n') + formatToYMDHms(inputs.now)}};
}

void openCloudWebUrl(const QString& address) {
    // An empty address is a normal input, for when none is configured; it ends in a warning and
    // nothing is launched.
    if (address.isEmpty()) {
        ALog(QStringLiteral("openCloudWebUrl: no cloud management address is configured"), ALogMode::warning);
        return;
    }
    ALog(QStringLiteral("openCloudWebUrl: ") + address);
    url::urlLauncher().launch(QUrl(address));
}

}  // namespace iw::shell
