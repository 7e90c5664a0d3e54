#pragma once
// The automatic updater as the application drives it: the appcast feed's address, a check in
// the background, and the interval of the scheduled checks.
//
// FeedReadingUpdater (Linux): each check reads the feed and, when an item's version is newer
// than the running one, logs one line naming it. It downloads nothing and runs nothing: an
// updater that installs what a feed offers must check the package's signature first, which
// the Windows updater does. Checks repeat at the interval on iw::clock(). UI thread only.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVersionNumber>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace iw {
class Timer;
}

namespace iw::updater {

class Updater {
public:
    virtual ~Updater() = default;
    virtual QCoro::Task<> setFeedURL(QString url) = 0;
    virtual QCoro::Task<> checkForUpdatesInBackground() = 0;
    virtual QCoro::Task<> setScheduledCheckInterval(int seconds) = 0;
};

// The newest item version of an appcast (the items' sparkle:version, as an element or as the
// enclosure's attribute); none when the feed names none.
std::optional<QVersionNumber> newestFeedVersion(const QByteArray& appcast);

class FeedReadingUpdater final : public QObject, public Updater {
    Q_OBJECT
public:
    explicit FeedReadingUpdater(QString runningVersion);
    ~FeedReadingUpdater() override;

    QCoro::Task<> setFeedURL(QString url) override;
    QCoro::Task<> checkForUpdatesInBackground() override;
    QCoro::Task<> setScheduledCheckInterval(int seconds) override;

signals:
    // A check ended (whatever it found).
    void checked();

private:
    // Starts a check unless one runs; the updater holds it while it runs.
    void startCheck();
    QCoro::Task<> check();

    QVersionNumber running_;
    QString feed_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::unique_ptr<Timer> schedule_;
    std::optional<QCoro::Task<>> inFlight_;
    // The feed's request while a check waits for it. When the program quits the request is
    // aborted and the network released, so the check ends before the process does.
    QPointer<QNetworkReply> reply_;
};

}  // namespace iw::updater
