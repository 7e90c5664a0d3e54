#include "assistant/ui/page/settings/user_avatar.h"

#include "assistant/ui/page/settings/settings_logic.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSvgRenderer>
#include <QUrl>

namespace iw::assistant {
namespace {

const QString kDefaultAvatar = QStringLiteral(":/assistant/assets/images/ic_avatar_default.svg");

QNetworkDiskCache& avatarCache() {
    static QNetworkDiskCache* cache = [] {
        auto* made = new QNetworkDiskCache();
        made->setCacheDirectory(UserAvatar::cacheDirectory());
        return made;
    }();
    return *cache;
}

// The entry of a key: the cache is addressed by a URL of our own, not the signed address.
QUrl entryUrl(const QString& key) { return QUrl(QStringLiteral("avatar:") + key); }

// A plain client: no interceptor adds the sign-in token to the picture's request.
QNetworkAccessManager& avatarNetwork() {
    static auto* network = new QNetworkAccessManager();
    return *network;
}

}  // namespace

UserAvatar::UserAvatar(QString url, int size, QWidget* parent) : QWidget(parent), url_(std::move(url)) {
    setFixedSize(size, size);
    if (!url_.isEmpty()) load();
}

QString UserAvatar::cacheDirectory() { return SettingsLogic::cacheFolder() + QStringLiteral("/avatars"); }

QString UserAvatar::_getPathKey(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString source = parsed.isValid() && !parsed.scheme().isEmpty()
                               ? parsed.scheme() + QStringLiteral("://") + parsed.host() + parsed.path()
                               : url;
    return QString::fromLatin1(QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Md5).toHex());
}

void UserAvatar::load() {
    const QString key = _getPathKey(url_);
    if (std::unique_ptr<QIODevice> cached{avatarCache().data(entryUrl(key))}) {
        show(cached->readAll());
        return;
    }
    QNetworkReply* reply = avatarNetwork().get(QNetworkRequest(QUrl(url_)));
    QPointer<UserAvatar> self(this);
    connect(reply, &QNetworkReply::finished, reply, [self, reply, key] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) return;
        const QByteArray bytes = reply->readAll();
        QNetworkCacheMetaData meta;
        meta.setUrl(entryUrl(key));
        meta.setSaveToDisk(true);
        if (QIODevice* entry = avatarCache().prepare(meta)) {
            entry->write(bytes);
            avatarCache().insert(entry);
        }
        if (self) self->show(bytes);
    });
}

void UserAvatar::show(const QByteArray& bytes) {
    QPixmap picture;
    if (!picture.loadFromData(bytes)) return;
    picture_ = picture;
    update();
    emit loaded();
}

void UserAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (picture_.isNull()) {
        QSvgRenderer(kDefaultAvatar).render(&painter, rect());
        return;
    }
    QPainterPath circle;
    circle.addEllipse(rect());
    painter.setClipPath(circle);
    painter.drawPixmap(rect(), picture_.scaled(size() * devicePixelRatio(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
}

}  // namespace iw::assistant
