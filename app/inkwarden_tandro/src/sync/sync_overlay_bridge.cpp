#include "sync/sync_overlay_bridge.h"

#include "lib_base/alog.h"
#include "core/durable_file.h"
#include "lib_base/guarded_context.h"
#include "core/iw_error.h"
#include "lib_base/local_paths.h"
#include "lib_base/sync_directory/path_rules.h"
#include "method_channels/method_channel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <nlohmann/json.hpp>

namespace iw::shell {
namespace {

using file_sync::FileOperation;
using file_sync::OperationType;
using overlay::SyncFileStatus;
using file_explorer::FileSyncOverlayStatus;

bool isIgnored(OperationType type) {
    return type == OperationType::scanList || type == OperationType::scanFile || type == OperationType::fetchList;
}

// Logs the exception being handled: what failed, the error and its trace.
void logCaught(const QString& what) {
    const std::exception_ptr error = std::current_exception();
    ALog(what + errorText(error) + QLatin1Char('\n') + errorTrace(error).join(QLatin1Char('\n')), ALogMode::error);
}

std::optional<FileSyncOverlayStatus> toBadge(SyncFileStatus status) {
    return file_explorer::fileSyncOverlayStatusFromName(overlay::syncFileStatusName(status));
}

const PathRules& rules() { return platformPathRules(); }

}  // namespace

SyncOverlayFolders SyncOverlayFolders::standard() {
    return SyncOverlayFolders{.localPath = &util::getLocalPath, .defaultSyncPath = &util::getDefaultSyncPath};
}

SyncOverlayBridge::SyncOverlayBridge(SyncOverlayFolders folders)
    : folders_(std::move(folders)), persistTimer_(clock().createTimer(this)) {
    connect(persistTimer_.get(), &Timer::timeout, this, [this] { persistNow(); });
}

SyncOverlayBridge::~SyncOverlayBridge() = default;

SyncOverlayBridge& SyncOverlayBridge::instance() {
    static SyncOverlayBridge* bridge = new SyncOverlayBridge();
    return *bridge;
}

// ---- paths

std::optional<QString> SyncOverlayBridge::normalizeRelative(const std::optional<QString>& path) const {
    if (!path || path->isEmpty() || syncRoot_.isEmpty()) return std::nullopt;
    if (QDir::isAbsolutePath(*path)) {
        // Inside by whole components: "<root>2/x" is outside "<root>", and the root itself is no leaf.
        const QString canonical = rules().canonical(*path);
        if (!rules().isInside(canonical, syncRoot_)) return std::nullopt;
        return rules().relative(syncRoot_, canonical);
    }
    // The engine's relative paths separate their components with a backslash (the cloud's form).
    const QString cleaned = QDir::cleanPath(QString(*path).replace(u'\\', u'/'));
    if (cleaned == QStringLiteral(".") || cleaned == QStringLiteral("/") || cleaned == QStringLiteral("..") ||
        cleaned.startsWith(QStringLiteral("../")))
        return std::nullopt;
    return cleaned;
}

QString SyncOverlayBridge::toAbsolute(const QString& relative) const {
    return relative.isEmpty() ? syncRoot_ : rules().join(syncRoot_, relative);
}

// ---- statuses

void SyncOverlayBridge::setLeafStatus(const QString& relative, SyncFileStatus status) {
    leaves_.set(relative, status);
    const QString absolute = toAbsolute(relative);
    queueWrite(absolute, status);
    announce(absolute);
    recomputeAncestors(relative);
    schedulePersist();
}

void SyncOverlayBridge::queueWrite(const QString& absolute, SyncFileStatus status) {
    const auto published = publishedStatuses_.constFind(absolute);
    if (published != publishedStatuses_.constEnd() && *published == status) {
        // Back to what the plugin shows: a write still pending for the path is out of date.
        pendingWrites_.remove(absolute);
        return;
    }
    ALog(QStringLiteral("updateFileStatus: ") + absolute + QStringLiteral(" -> ") + overlay::syncFileStatusName(status),
         ALogMode::debug);
    pendingWrites_.insert(absolute, status);
    scheduleFlush();
}

void SyncOverlayBridge::recomputeAncestors(const QString& relative) {
    // ancestors ends with the root, whose status is queued like any other folder's.
    for (const QString& folder : LeafStatuses::ancestors(relative)) {
        const QString absolute = toAbsolute(folder);
        queueWrite(absolute, leaves_.aggregate(folder));
        announce(absolute);
    }
}

void SyncOverlayBridge::forgetActive(const QString& relative) {
    if (activePath_ == relative) activePath_.reset();
}

void SyncOverlayBridge::announce(const QString& absolute) {
    pendingAnnouncements_ << absolute;
    if (pendingAnnouncements_.size() > 1) return;
    // Delivered on a later turn, in order, as one batch of signals.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QStringList paths = std::exchange(pendingAnnouncements_, {});
            for (const QString& path : paths) emit statusChanged(path);
        },
        Qt::QueuedConnection);
}

void SyncOverlayBridge::broadcastAllStatusChanges() {
    if (!enabled_ || syncRoot_.isEmpty()) return;
    announce(syncRoot_);
    for (const auto& [relative, status] : leaves_.leaves()) announce(toAbsolute(relative));
}

std::optional<FileSyncOverlayStatus> SyncOverlayBridge::statusOf(const QString& absolutePath) const {
    if (!enabled_ || syncRoot_.isEmpty()) return std::nullopt;
    const QString path = rules().canonical(absolutePath);
    QString relative;
    if (!rules().same(path, syncRoot_)) {
        if (!rules().isInside(path, syncRoot_)) return std::nullopt;
        relative = rules().relative(syncRoot_, path);
        if (const std::optional<SyncFileStatus> leaf = leaves_.value(relative)) return toBadge(*leaf);
        if (!QFileInfo(path).isDir()) return std::nullopt;
    }
    const SyncFileStatus folder = leaves_.aggregate(relative);
    if (folder == SyncFileStatus::unsynced) return std::nullopt;
    return toBadge(folder);
}

// ---- hooks

void SyncOverlayBridge::onSyncSessionStart() { activePath_.reset(); }

void SyncOverlayBridge::onOperation(const FileOperation& operation) {
    if (!enabled_ || isIgnored(operation.operationType())) return;
    const std::optional<QString> relative = normalizeRelative(operation.path());
    if (!relative) return;
    activePath_ = *relative;
    setLeafStatus(*relative, SyncFileStatus::syncing);
}

void SyncOverlayBridge::onOperationComplete(const FileOperation& operation) {
    if (!enabled_ || isIgnored(operation.operationType())) return;
    const std::optional<QString> relative = normalizeRelative(operation.path());
    if (!relative) return;
    if (operation.operationType() == OperationType::move) {
        if (const std::optional<QString> from = normalizeRelative(operation.fromPath()))
            setLeafStatus(*from, SyncFileStatus::unsynced);
    }
    setLeafStatus(*relative,
                  operation.operationType() == OperationType::delete_ ? SyncFileStatus::unsynced : SyncFileStatus::synced);
    forgetActive(*relative);
}

void SyncOverlayBridge::onSynced(const QString& path) {
    const std::optional<QString> relative = enabled_ ? normalizeRelative(path) : std::nullopt;
    if (!relative) return;
    setLeafStatus(*relative, SyncFileStatus::synced);
    forgetActive(*relative);
}

void SyncOverlayBridge::onSkipped(const QString& path) {
    const std::optional<QString> relative = enabled_ ? normalizeRelative(path) : std::nullopt;
    if (!relative) return;
    setLeafStatus(*relative, SyncFileStatus::failed);
    forgetActive(*relative);
}

void SyncOverlayBridge::onSyncSessionCanceled() {
    if (!enabled_) return;
    if (const std::optional<QString> active = std::exchange(activePath_, std::nullopt))
        setLeafStatus(*active, SyncFileStatus::unsynced);
    scheduleFlush();
}

void SyncOverlayBridge::onSyncSessionEnd(bool success) {
    if (!enabled_) return;
    const std::optional<QString> active = std::exchange(activePath_, std::nullopt);
    if (!success && active) setLeafStatus(*active, SyncFileStatus::failed);
    persistNow();
    startDetached(flushPending(true));
}

// ---- plugin

void SyncOverlayBridge::scheduleFlush() {
    if (flushScheduled_) return;
    flushScheduled_ = true;
    // Every change of this turn goes out in the one batch sent right after it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            flushScheduled_ = false;
            startDetached(flushPending(false));
        },
        Qt::QueuedConnection);
}

// Tasks are made before they are awaited: GCC 12 destroys temporaries of a co_await
// expression (arguments included) twice.
QCoro::Task<> SyncOverlayBridge::flushPending(bool refresh) {
    if (!nativeSupported_) {
        pendingWrites_.clear();
        co_return;
    }
    QPointer<SyncOverlayBridge> self(this);
    const QString root = syncRoot_;
    if (enabled_ && !pendingWrites_.isEmpty()) {
        overlay::StatusBatch batch(pendingWrites_.begin(), pendingWrites_.end());
        pendingWrites_.clear();
        try {
            QCoro::Task<> sent = overlay_.updateBatch(batch);
            co_await std::move(sent);
            if (!self) co_return;
            for (const auto& [path, status] : batch) publishedStatuses_.insert(path, status);
            if (refresh && !root.isEmpty()) {
                QCoro::Task<> refreshed = overlay_.refreshShell(root);
                co_await std::move(refreshed);
            }
        } catch (...) {
            logCaught(QStringLiteral("SyncOverlayBridge flush failed: "));
            if (!self) co_return;
            // Sent again with the next flush; a status queued meanwhile is newer and stays.
            for (const auto& [path, status] : batch) {
                if (!pendingWrites_.contains(path)) pendingWrites_.insert(path, status);
            }
        }
        co_return;
    }
    if (refresh && !root.isEmpty()) {
        try {
            QCoro::Task<> refreshed = overlay_.refreshShell(root);
            co_await std::move(refreshed);
        } catch (...) {
        }
    }
}

QCoro::Task<> SyncOverlayBridge::republishNativeStatuses() {
    if (!nativeSupported_ || syncRoot_.isEmpty()) co_return;
    QPointer<SyncOverlayBridge> self(this);
    OrderedStatuses statuses;
    for (const auto& [relative, status] : leaves_.leaves()) statuses.insert(toAbsolute(relative), status);
    for (auto it = publishedStatuses_.cbegin(); it != publishedStatuses_.cend(); ++it) {
        if (it.value() != SyncFileStatus::unsynced) statuses.insert(it.key(), it.value());
    }
    if (statuses.isEmpty()) {
        try {
            QCoro::Task<> refreshed = overlay_.refreshShell(syncRoot_);
            co_await std::move(refreshed);
        } catch (...) {
        }
        co_return;
    }
    const overlay::StatusBatch batch(statuses.begin(), statuses.end());
    try {
        QCoro::Task<> sent = overlay_.updateBatch(batch);
        co_await std::move(sent);
        if (!self) co_return;
        for (const auto& [path, status] : batch) publishedStatuses_.insert(path, status);
    } catch (...) {
        logCaught(QStringLiteral("SyncOverlayBridge republish failed: "));
    }
}

// ---- root

QCoro::Task<> SyncOverlayBridge::init() {
    enabled_ = true;
    QPointer<SyncOverlayBridge> self(this);
    try {
        QCoro::Task<bool> asked = overlay_.isSupported();
        const bool supported = co_await std::move(asked);
        if (!self) co_return;
        nativeSupported_ = supported;
    } catch (const channels::MissingPluginError& error) {
        // No overlay plugin registered: an answer, not a fault.
        ALog(QStringLiteral("SyncOverlayBridge no overlay plugin on this system: ") + QString::fromUtf8(error.what()),
             ALogMode::info);
    } catch (...) {
        logCaught(QStringLiteral("SyncOverlayBridge native isSupported failed: "));
    }
    if (!self) co_return;
    try {
        const QString localPath = folders_.localPath();
        if (!localPath.isEmpty()) {
            QCoro::Task<> moved = onSyncRootChanged(localPath);
            co_await std::move(moved);
        }
    } catch (...) {
        logCaught(QStringLiteral("SyncOverlayBridge init failed: "));
    }
}

QCoro::Task<> SyncOverlayBridge::onSyncRootChanged(QString path) {
    if (!enabled_) co_return;
    QPointer<SyncOverlayBridge> self(this);
    const QString root = rules().canonical(path);
    const bool changed = root != syncRoot_;
    if (changed && !syncRoot_.isEmpty() && nativeSupported_) {
        const QString oldRoot = syncRoot_;
        try {
            QCoro::Task<> cleared = overlay_.clearAll(oldRoot);
            co_await std::move(cleared);
            QCoro::Task<> refreshed = overlay_.refreshShell(oldRoot);
            co_await std::move(refreshed);
        } catch (...) {
            logCaught(QStringLiteral("SyncOverlayBridge clearAll old root failed: "));
        }
        if (!self) co_return;
    }
    syncRoot_ = root;
    if (changed) {
        persistTimer_->stop();  // statuses not yet written for the old root are not written
        statusFilePath_.reset();
        leaves_.clear();
        publishedStatuses_.clear();
    }
    loadPersisted();
    broadcastAllStatusChanges();
    if (!nativeSupported_) co_return;
    try {
        QCoro::Task<> rooted = overlay_.setSyncRoot(root);
        co_await std::move(rooted);
        if (!self) co_return;
        QCoro::Task<> republished = republishNativeStatuses();
        co_await std::move(republished);
    } catch (...) {
        logCaught(QStringLiteral("SyncOverlayBridge setSyncRoot failed: "));
    }
}

// ---- status file

void SyncOverlayBridge::schedulePersist() { persistTimer_->start(kPersistDelay); }

QString SyncOverlayBridge::statusFilePath() {
    if (syncRoot_.isEmpty()) return QString();
    if (!statusFilePath_) {
        const QString folder = rules().parent(rules().canonical(folders_.defaultSyncPath()));
        QDir().mkpath(folder);
        statusFilePath_ = rules().join(folder, kStatusFileName);
    }
    return *statusFilePath_;
}

void SyncOverlayBridge::persistNow() {
    persistTimer_->stop();
    try {
        const QString path = statusFilePath();
        if (path.isEmpty()) return;
        // Written member by member: the leaves are unique already, and an ordered JSON object
        // would search its members on every insertion.
        auto text = [](const QString& value) { return nlohmann::json(value.toStdString()).dump(); };
        std::string file = "{\"root\":" + text(syncRoot_) + ",\"statuses\":{";
        bool first = true;
        for (const auto& [relative, status] : leaves_.leaves()) {
            if (status != SyncFileStatus::synced && status != SyncFileStatus::failed) continue;
            if (!first) file += ',';
            first = false;
            file += text(relative) + ':' + text(overlay::syncFileStatusName(status));
        }
        file += "}}";
        const QString failure = replaceFileDurably(path, QByteArray::fromStdString(file));
        if (!failure.isEmpty()) throw IwError(failure);
    } catch (...) {
        logCaught(QStringLiteral("SyncOverlayBridge persist failed: "));
    }
}

void SyncOverlayBridge::loadPersisted() {
    try {
        const QString path = statusFilePath();
        if (path.isEmpty() || !QFileInfo::exists(path)) return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw IwError(QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString());
        const QByteArray bytes = file.readAll();
        if (bytes.trimmed().isEmpty()) return;
        const nlohmann::json content = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
        if (content.is_discarded() || !content.is_object()) return;
        const auto root = content.find("root");
        if (root != content.end() && root->is_string() &&
            !rules().same(rules().canonical(QString::fromStdString(root->get<std::string>())), syncRoot_))
            return;
        const auto statuses = content.find("statuses");
        if (statuses != content.end() && statuses->is_object()) {
            for (const auto& [name, value] : statuses->items()) {
                if (!value.is_string()) continue;
                const std::optional<SyncFileStatus> status = overlay::syncFileStatusFromName(QString::fromStdString(value.get<std::string>()));
                const std::optional<QString> relative = normalizeRelative(QString::fromStdString(name));
                if (!relative || (status != SyncFileStatus::synced && status != SyncFileStatus::failed)) continue;
                leaves_.set(*relative, *status);
            }
        }
        ALog(QStringLiteral("[SyncBadge] loadPersisted restored=%1 from=%2").arg(leaves_.leaves().size()).arg(path),
             ALogMode::debug);
    } catch (...) {
        logCaught(QStringLiteral("SyncOverlayBridge loadPersisted failed: "));
    }
}

}  // namespace iw::shell
