#pragma once
// The About page's controller: the application's version and the update check the user asks
// for, through the updater (its own dialog tells the result). UI thread only.

#include <updater/updater.h>

#include <QObject>
#include <QString>

#include <memory>

namespace iw::assistant {

class AboutLogic : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString version READ version NOTIFY versionChanged)
public:
    // updater: the one to check with; a feed-reading one at the running version when none.
    explicit AboutLogic(std::shared_ptr<updater::Updater> updater = nullptr);

    const QString& version() const { return version_; }

    void onReady() { getAppInfo(); }
    // The application's version string (its package information).
    void getAppInfo();
    // The feed of this flavour and language, then a check in the foreground.
    QCoro::Task<> checkVersion();

signals:
    void versionChanged(const QString& version);

private:
    std::shared_ptr<updater::Updater> updater_;
    QString version_;
};

}  // namespace iw::assistant
