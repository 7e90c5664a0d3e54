#pragma once
// The automatic updater as the application drives it: the appcast feed's address, a check in
// the background, a check in the foreground (the updater's own dialog tells the result), and
// the interval of the scheduled checks.
//
// FeedReadingUpdater (Linux): each check reads the feed and, when an item's version is newer
// than the running one, logs one line naming it; a foreground check also opens its dialog,
// which names the newer version with its release notes link, says that the running version is
// current, or that the feed could not be read. It downloads nothing and runs nothing: an
// updater that installs what a feed offers must check the package's signature first, which
// the Windows updater does. Checks repeat at the interval on iw::clock(). UI thread only.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QWidget>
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
    // Completes once the result is shown.
    virtual QCoro::Task<> checkForUpdates() = 0;
    virtual QCoro::Task<> setScheduledCheckInterval(int seconds) = 0;
};

struct FeedItem {
    QVersionNumber version;
    QString releaseNotesLink;  // the item's sparkle:releaseNotesLink, empty when it has none
};

// The item of the newest version of an appcast (an item's sparkle:version, as an element or as
// its enclosure's attribute); none when the feed names none.
std::optional<FeedItem> newestFeedItem(const QByteArray& appcast);
std::optional<QVersionNumber> newestFeedVersion(const QByteArray& appcast);



class FeedReadingUpdater final : public QObject, public Updater {
    Q_OBJECT
public:
    explicit FeedReadingUpdater(QString runningVersion);
    ~FeedReadingUpdater() override;

    QCoro::Task<> setFeedURL(QString url) override;
    QCoro::Task<> checkForUpdatesInBackground() override;
    QCoro::Task<> checkForUpdates() override;
    QCoro::Task<> setScheduledCheckInterval(int seconds) override;

    // The foreground check's dialog while it is open.
    QWidget* resultDialog() const { return dialog_; }

signals:
    // A check ended (whatever it found).
    void checked();

private:
    // Starts a check unless one runs; the updater holds it while it runs.
    void startCheck();
    QCoro::Task<> check();
    // Reads the feed: the newest item, none when the feed names none; throws on a failed read.
    QCoro::Task<std::optional<FeedItem>> readFeed();
    void showResult(const QString& text);

    QVersionNumber running_;
    QString feed_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::unique_ptr<Timer> schedule_;
    std::optional<QCoro::Task<>> inFlight_;
    // The feed's request while a check waits for it. When the program quits the request is
    // aborted and the network released, so the check ends before the process does.
    QPointer<QNetworkReply> reply_;
    QPointer<QWidget> dialog_;
};

}  // namespace iw::updater
