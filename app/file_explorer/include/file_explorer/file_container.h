#pragma once
// FileContainer: the content of one file view. It lists the controller's current folder and
// hands the entries to its owner's list builder. From 500 ms after it is made it also watches
// the folder (keyed by path and listing version, so a new version starts a fresh watch) and
// lists it again on every change. A folder that has gone missing is checked every second on
// iw::clock(); once it is back the controller lists it afresh. Any other watch failure shows
// the failure's text without its path. A new listing of the same folder and version keeps the
// old list on screen until it arrives. UI thread only.

#include "file_explorer/entity_watch.h"
#include "file_explorer/file_container_controller.h"

#include "core/clock.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QStackedLayout;

namespace iw::file_explorer {

class FileContainer final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kWatchDelay = std::chrono::milliseconds(500);
    static constexpr auto kMissingRetry = std::chrono::milliseconds(1000);

    // Makes the view of a listing; shown is the view it made last (null at first), which it
    // may fill anew and return.
    using ListBuilder = std::function<QWidget*(std::vector<FileEntity> files, QWidget* shown)>;
    using WatchFactory = std::function<std::unique_ptr<EntityWatch>(const FileEntity& folder)>;

    // placeholder: shown centred while nothing can be shown (a progress indicator when null);
    // the container owns it.
    FileContainer(QWidget* placeholder, FileContainerController* controller, ListBuilder fileListBuilder,
                  QWidget* parent = nullptr, WatchFactory watchFactory = watch);
    ~FileContainer() override;

    bool watchEnabled() const { return watchEnabled_; }
    // The folder the missing-folder timer waits for, or none.
    const std::optional<QString>& missingDirRetryPath() const { return missingDirRetryPath_; }
    // The listing shown now (the builder's view), or null.
    QWidget* listView() const { return listView_; }
    QWidget* loadingScreen() const { return loading_; }
    QWidget* errorPage() const { return error_; }
    // The page shown now.
    QWidget* shown() const;
    // How many listings were asked for.
    int listingsAsked() const { return listingsAsked_; }

    // A file-system failure that says the path is not there.
    static bool isPathNotFound(const std::exception_ptr& error);

private:
    void enableWatchAfterDelay();
    void body();
    void onWatch();
    void fileListWidget(const QString& path, bool allowMissingRetry);
    static QCoro::Task<> runListing(QPointer<FileContainer> self);
    void showLoading();
    void showNothing();
    void showErrorPage(const std::exception_ptr& error);
    void ensureMissingDirRetry(const QString& path);
    void cancelMissingDirRetry();
    QString key(const QString& path) const;

    QPointer<FileContainerController> controller_;
    ListBuilder fileListBuilder_;
    WatchFactory watchFactory_;
    QStackedLayout* pages_;
    QWidget* loading_;
    QWidget* nothing_;
    QWidget* error_ = nullptr;
    QWidget* listView_ = nullptr;
    bool watchEnabled_ = false;
    std::unique_ptr<EntityWatch> watch_;
    QString watchKey_;
    QString watchPath_;
    std::unique_ptr<Timer> missingDirRetryTimer_;
    std::optional<QString> missingDirRetryPath_;
    // The listing wanted now, the one on screen, and whether one runs (a request while one
    // runs is taken up when it ends).
    QString wantedPath_;
    QString wantedKey_;
    QString shownKey_;
    bool listing_ = false;
    bool listAgain_ = false;
    int listingsAsked_ = 0;
};

}  // namespace iw::file_explorer
