#pragma once
// The settings page's controller: the signed-in user and drive storage for the header, the sync
// folder shown, the automatic-sync switch (at most one accepted change in 3 s, confirmed in a
// dialog), the cache size and its clearing, the explorer overlay repair and the sign-out. Every
// change of what it shows is one `changed` signal. UI thread only.

#include "assistant/model/bean/account_beans.h"
#include "core/clock.h"
#include "lib_base/key_value_store.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::assistant {

class SettingsLogic : public QObject {
    Q_OBJECT
public:
    static constexpr int kAutoSyncQuietSeconds = 3;

    // page: where its dialogs show (none: a top-level dialog).
    explicit SettingsLogic(QWidget* page = nullptr);
    ~SettingsLogic() override;

    qint64 tempSize() const { return tempSize_; }
    const std::optional<UserInfoEntity>& userInfo() const { return userInfo_; }
    const QStringList& capacityTexts() const { return capacityTexts_; }
    double capacityRatio() const { return capacityRatio_; }
    bool isLoggedIn() const { return isLoggedIn_; }
    const QString& syncDirDisplay() const { return syncDirDisplay_; }
    bool autoSyncOpen() const { return autoSyncOpen_; }

    void onInit();
    void onReady();
    void onClose();
    void onRefresh();
    QCoro::Task<> getUserInfo();
    QCoro::Task<> capacityQuery();
    QCoro::Task<> initTempSize();
    void clearTempDir();
    QCoro::Task<> changeAutoSync(bool value);
    QCoro::Task<> changeSyncDir();
    QCoro::Task<> repairExplorerOverlay();
    // After the page's confirmation.
    void logout();

    // The application's cache folder (QStandardPaths::CacheLocation).
    static QString cacheFolder();
    // The sentence stop and the comma of the interface language.
    static QString getDot();
    static QString getDot2();

signals:
    void changed();

private:
    void _initSettingPath();
    QCoro::Task<> _refreshSyncDirDisplay();
    void onUserChanged();
    void setAutoSyncOpen(bool open);

    QPointer<QWidget> page_;
    qint64 tempSize_ = 0;
    std::optional<UserInfoEntity> userInfo_;
    QStringList capacityTexts_{QStringLiteral("0"), QStringLiteral("0")};
    double capacityRatio_ = 0.0;
    bool isLoggedIn_ = false;
    QString syncDirDisplay_;
    bool autoSyncOpen_ = false;
    KeyValueStore::RemoveListener userListener_;
    KeyValueStore::RemoveListener autoSyncListener_;
    KeyValueStore::RemoveListener rootPathListener_;
    KeyValueStore::RemoveListener tokenListener_;
    std::optional<TimePoint> lastAutoSyncChange_;
};

}  // namespace iw::assistant
