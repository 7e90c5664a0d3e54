#pragma once
// HomeLogic: the home window's controller. Registered when the home page is built, it continues
// the start-up: it registers the sync-status and push-socket services, owns the tray icon and
// menu, runs the sync services' start sequence, follows sign-in, sign-out and account switches
// through the sign-in store's "user" key (swapping the app database), checks the tablet binding
// with the cloud, opens a file given on the command line and shows the first-run welcome.
//
// User change (the store's "user" changed; the open id is the registered database's user):
// no database → one is made for the current id; same id → nothing; otherwise the database is
// swapped (knowledge document watcher stopped around it), then "default" → user runs the
// sign-in branch, user → "default" the sign-out branch, and user A → user B the sign-out branch
// and then the sign-in branch, so nothing keeps running on A's folder against B's account; the
// knowledge store and home follow every swap. Changes are handled one at a time, in order.
// UI thread only.

#include "lib_base/dependency_registry.h"
#include "lib_base/key_value_store.h"
#include "tray/tray.h"
#include "ui/home/home_neighbours.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace iw::shell {

class HomeLogic final : public QObject, public Lifecycle, public tray::TrayListener {
    Q_OBJECT
public:
    static inline const QString kTrayIcon = QStringLiteral(":/inkwarden_tandro/assets/images/s.ico");

    explicit HomeLogic(HomeNeighbours neighbours);
    ~HomeLogic() override;

    void onInit() override;
    void onReady() override;
    void onClose() override;

    void onTrayIconMouseDown() override;
    void onTrayIconRightMouseDown() override;
    void onTrayMenuItemClick(int id) override;
    QCoro::Task<> onTrayMenuItemClick(tray::TrayMenuItem item);

    int tabIndex() const { return tabIndex_; }
    void updateTabIndex(int index);
    const std::vector<tray::TrayMenuItem>& rootMenu() const { return rootMenu_; }
    const std::shared_ptr<KnowledgeSyncManager>& knowledgeSync() const { return neighbours_.knowledgeSync; }

    // The application-wide user-path prefix (the PDF export shortens its paths with it).
    static QString userPathPrefix();

signals:
    void tabIndexChanged(int index);

private:
    QCoro::Task<> quit();
    void stopSyncAndSocket();
    QCoro::Task<> listenUserChange();
    void onUserKeyChanged();
    QCoro::Task<> handleUserChanges();
    QCoro::Task<> onUserChanged();
    QCoro::Task<> swapDatabase(QString userId);
    QCoro::Task<> signInBranch();
    QCoro::Task<> signOutBranch();
    QCoro::Task<> startFileSyncServices();
    QCoro::Task<> initSyncOverlay();
    void onBindValueChanged();
    QCoro::Task<> checkBindStatus();
    QCoro::Task<> handleOpenWith();
    QCoro::Task<> initMyscript();
    void showWelcomeOnFirstStart();
    QCoro::Task<> keyboardLink();
    static std::vector<tray::TrayMenuItem> trayMenu();

    HomeNeighbours neighbours_;
    std::shared_ptr<SocketManagerService> socket_;
    int tabIndex_ = 0;
    std::vector<tray::TrayMenuItem> rootMenu_;
    KeyValueStore::RemoveListener removeUserListener_;
    KeyValueStore::RemoveListener removeBindListener_;
    bool handlingUserChange_ = false;
    bool userChangedAgain_ = false;
};

// Opens a note file in the note viewer of this window, with only the home route below it.
QCoro::Task<> openNote(QString path);
// Asks the share layer to forget the media shared at start; never fails (no share layer here).
QCoro::Task<> clearSharedMedia();

}  // namespace iw::shell
