#include "updater/updater.h"

#include "core/clock.h"
#include "core/log_sink.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QPointer>
#include <QXmlStreamReader>
#include <qcoro/qcoronetworkreply.h>

namespace iw::updater {

std::optional<QVersionNumber> newestFeedVersion(const QByteArray& appcast) {
    std::optional<QVersionNumber> newest;
    const auto consider = [&newest](const QString& text) {
        const QVersionNumber version = QVersionNumber::fromString(text.trimmed());
        if (!version.isNull() && (!newest || version > *newest)) newest = version;
    };
    QXmlStreamReader reader(appcast);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        if (reader.qualifiedName() == QLatin1String("sparkle:version")) {
            consider(reader.readElementText());
        } else if (reader.name() == QLatin1String("enclosure")) {
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                if (attribute.qualifiedName() == QLatin1String("sparkle:version")) consider(attribute.value().toString());
        }
    }
    return newest;
}

FeedReadingUpdater::FeedReadingUpdater(QString runningVersion)
    : running_(QVersionNumber::fromString(runningVersion)),
      network_(std::make_unique<QNetworkAccessManager>()),
      schedule_(clock().createTimer()) {
    connect(schedule_.get(), &Timer::timeout, this, &FeedReadingUpdater::startCheck);
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            schedule_->stop();
            if (reply_) reply_->abort();
            delete reply_.data();
            network_.reset();
        });
    }
}

FeedReadingUpdater::~FeedReadingUpdater() = default;

QCoro::Task<> FeedReadingUpdater::setFeedURL(QString url) {
    feed_ = std::move(url);
    co_return;
}

QCoro::Task<> FeedReadingUpdater::checkForUpdatesInBackground() {
    startCheck();
    co_return;
}

// A check ends every failure itself, in the log, so nobody needs to await it.
void FeedReadingUpdater::startCheck() {
    if (inFlight_ && !inFlight_->isReady()) return;
    inFlight_.emplace(check());
}

QCoro::Task<> FeedReadingUpdater::setScheduledCheckInterval(int seconds) {
    schedule_->startRepeating(std::chrono::seconds(seconds));
    co_return;
}

QCoro::Task<> FeedReadingUpdater::check() {
    QPointer<FeedReadingUpdater> self(this);
    if (feed_.isEmpty() || !network_) co_return;
    QNetworkReply* reply = network_->get(QNetworkRequest(QUrl(feed_)));
    reply_ = reply;
    co_await reply;
    reply->deleteLater();
    if (!self) co_return;
    if (reply->error() != QNetworkReply::NoError) {
        logToSink(QStringLiteral("Updater feed check failed: ") + reply->errorString(), ALogMode::warning);
    } else if (const std::optional<QVersionNumber> newest = newestFeedVersion(reply->readAll()); newest && *newest > running_) {
        logToSink(QStringLiteral("Updater: version %1 is available (running %2); install it from the download page")
                      .arg(newest->toString(), running_.toString()),
                  ALogMode::info);
    }
    emit checked();
}

}  // namespace iw::updater
