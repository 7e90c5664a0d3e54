#pragma once
// SettingsService: the settings store "settings". The per-user keys (root path and the two
// sync-folder flags) carry the current user id of util::getUserId, read at each call, so they
// follow sign-in and sign-out without copying anything. UI thread only.

#include "lib_base/align_mode.h"
#include "lib_base/key_value_store.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace iw {

// The keys of "settings"; each comment says what an absent value means.
namespace settings_keys {
inline const QString rootPathPrefix = QStringLiteral("rootPath_");                  // no folder chosen yet
inline const QString syncDirConfirmedPrefix = QStringLiteral("syncDirConfirmed_");  // not confirmed
inline const QString syncDirIsCustomPrefix = QStringLiteral("syncDirIsCustom_");    // the default folder
inline const QString isAutoSyncOpen = QStringLiteral("isAutoSyncOpen");             // true
inline const QString initWelcome = QStringLiteral("initWelcome");                   // welcome not shown
inline const QString policyAgree = QStringLiteral("policyAgree");                   // not agreed
inline const QString language = QStringLiteral("language");                         // follow the system
inline const QString myScriptLanguage = QStringLiteral("myScriptLanguage");         // "en_US" for the recogniser
inline const QString urlIndex = QStringLiteral("urlIndex");                         // chosen by the flavour
inline const QString privateCloudUrl = QStringLiteral("privateCloudUrl");           // no private cloud
inline const QString feedbackContact = QStringLiteral("feedbackContact");           // empty
inline const QString alignMode = QStringLiteral("align_mode");                      // list
inline const QString sortMode = QStringLiteral("sortMode");                         // "name"
inline const QString orderMode = QStringLiteral("orderMode");                       // "asc"
inline const QString knowledgeSortType = QStringLiteral("knowledge_sort_type");     // 3
inline const QString knowledgeSortOrder = QStringLiteral("knowledge_sort_order");   // 2
inline const QString knowledgePageSortOrder = QStringLiteral("knowledge_page_sort_order");  // 1
inline const QString maxDownloadBytes = QStringLiteral("maxDownloadBytes");         // 64 GiB
}  // namespace settings_keys

inline const QString settingsStoreName = QStringLiteral("settings");

class SettingsService {
public:
    // Tidies the log folder; it gets the folder's path. The program passes the log upkeep.
    using LogFolderUpkeep = std::function<QCoro::Task<>(const QString& logFolder)>;

    // The store lives in the folder, whose "log" folder the upkeep tidies (none: nothing to do).
    explicit SettingsService(QString folder, LogFolderUpkeep upkeep = {});

    // Opens "settings" with the configured store password (a StoreError escapes), then runs the
    // log-folder upkeep, whose error is logged as "SettingsService init() e " and the error.
    QCoro::Task<> init();

    std::optional<QString> rootPath() const;
    StoreSave setRootPath(const std::optional<QString>& path);
    bool syncDirConfirmed() const;
    StoreSave setSyncDirConfirmed();  // always true
    bool syncDirIsCustom() const;
    StoreSave setSyncDirIsCustom(bool custom);

    bool isAutoSyncOpen() const;
    StoreSave setIsAutoSyncOpen(bool open);
    bool initWelcome() const;
    StoreSave setInitWelcome();  // always true
    StoreSave setPolicyAgree();  // always true; never read

    std::optional<QString> language() const;
    StoreSave setLanguage(const std::optional<QString>& tag);
    std::optional<QString> myScriptLanguage() const;
    StoreSave setMyScriptLanguage(const std::optional<QString>& code);
    std::optional<QString> urlIndex() const;
    StoreSave setUrlIndex(const std::optional<QString>& index);
    std::optional<QString> privateCloudUrl() const;
    StoreSave setPrivateCloudUrl(const std::optional<QString>& url);
    std::optional<QString> feedbackContact() const;
    StoreSave setFeedbackContact(const std::optional<QString>& contact);

    // The largest file the sync downloads: a cloud file announced larger, or a body running
    // past it, is refused. A stored value below 0 reads as the default.
    static constexpr qint64 defaultMaxDownloadBytes = qint64(64) << 30;
    qint64 maxDownloadBytes() const;
    StoreSave setMaxDownloadBytes(qint64 bytes);

    AlignMode alignMode() const;
    StoreSave setAlignMode(AlignMode mode);

    // Readers of the keys the file browser and the knowledge base write directly.
    QString sortMode() const;   // "name", "type", "size" or "time"; any other text reads "name"
    QString orderMode() const;  // "asc" or "desc"
    StoreSave setSortMode(const QString& mode);
    StoreSave setOrderMode(const QString& mode);
    qint64 knowledgeSortType() const;
    qint64 knowledgeSortOrder() const;
    qint64 knowledgePageSortOrder() const;

    // The store itself, for the Parts that use its remaining keys. Valid after init.
    KeyValueStore& settingsBox() const { return *settingsBox_; }

private:
    std::optional<QString> text(const QString& key) const;
    StoreSave writeText(const QString& key, const std::optional<QString>& value);
    static QString perUser(const QString& prefix);

    QString folder_;
    LogFolderUpkeep upkeep_;
    std::shared_ptr<KeyValueStore> settingsBox_;
};

}  // namespace iw
