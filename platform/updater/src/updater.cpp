#include "updater/updater.h"

#include "core/clock.h"
#include "core/log_sink.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QPointer>
#include <QMessageBox>
#include <QXmlStreamReader>
#include <qcoro/qcoronetworkreply.h>

#include <stdexcept>

namespace iw::updater {

std::optional<FeedItem> newestFeedItem(const QByteArray& appcast) {
    std::optional<FeedItem> newest;
    FeedItem item;
    const auto consider = [&item](const QString& text) {
        const QVersionNumber version = QVersionNumber::fromString(text.trimmed());
        if (!version.isNull() && version > item.version) item.version = version;
    };
    const auto endItem = [&newest, &item] {
        if (!item.version.isNull() && (!newest || item.version > newest->version)) newest = item;
        item = FeedItem();
    };
    QXmlStreamReader reader(appcast);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("item")) endItem();
        if (token != QXmlStreamReader::StartElement) continue;
        if (reader.qualifiedName() == QLatin1String("sparkle:version")) {
            consider(reader.readElementText());
        } else if (reader.qualifiedName() == QLatin1String("sparkle:releaseNotesLink")) {
            item.releaseNotesLink = reader.readElementText().trimmed();
        } else if (reader.name() == QLatin1String("enclosure")) {
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                if (attribute.qualifiedName() == QLatin1String("sparkle:version")) consider(attribute.value().toString());
        }
    }
    endItem();  // a feed cut off inside its last item
    return newest;
}

std::optional<QVersionNumber> newestFeedVersion(const QByteArray& appcast) {
    const std::optional<FeedItem> item = newestFeedItem(appcast);
    if (!item) return std::nullopt;
    return item->version;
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

QCoro::Task<std::optional<FeedItem>> FeedReadingUpdater::readFeed() {
    if (feed_.isEmpty() || !network_) throw std::runtime_error("no update feed");
    QNetworkReply* reply = network_->get(QNetworkRequest(QUrl(feed_)));
    reply_ = reply;
    co_await reply;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) throw std::runtime_error(reply->errorString().toStdString());
    co_return newestFeedItem(reply->readAll());
}

QCoro::Task<> FeedReadingUpdater::check() {
    QPointer<FeedReadingUpdater> self(this);
    if (feed_.isEmpty() || !network_) co_return;
    try {
        auto pendingReadFeed = readFeed();
        const std::optional<FeedItem> newest = co_await std::move(pendingReadFeed);
        if (!self) co_return;
        if (newest && newest->version > running_) {
            logToSink(QStringLiteral("Updater: version %1 is available (running %2); install it from the download page")
                          .arg(newest->version.toString(), running_.toString()),
                      ALogMode::info);
        }
    } catch (const std::exception& error) {
        if (!self) co_return;
        logToSink(QStringLiteral("Updater feed check failed: ") + QString::fromUtf8(error.what()), ALogMode::warning);
    }
    emit checked();
}

QCoro::Task<> FeedReadingUpdater::checkForUpdates() {
    QPointer<FeedReadingUpdater> self(this);
    QString text;
    try {
        auto pendingReadFeed2 = readFeed();
        const std::optional<FeedItem> newest = co_await std::move(pendingReadFeed2);
        if (!self) co_return;
        if (newest && newest->version > running_) {
            text = QStringLiteral("A new version is available: %1 (you have %2).").arg(newest->version.toString(), running_.toString());
            if (!newest->releaseNotesLink.isEmpty()) text += QStringLiteral("\nRelease notes: ") + newest->releaseNotesLink;
            text += QStringLiteral("\nInstall it from the download page.");
        } else {
            text = QStringLiteral("You're up to date: %1 is the newest version available.").arg(running_.toString());
        }
    } catch (const std::exception& error) {
        if (!self) co_return;
        text = QStringLiteral("The update information could not be read: ") + QString::fromUtf8(error.what());
    }
    showResult(text);
    emit checked();
}

void FeedReadingUpdater::showResult(const QString& text) {
    if (dialog_) dialog_->close();
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Software Update"), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextBrowserInteraction);
    dialog_ = box;
    box->open();
}

}  // namespace iw::updater
