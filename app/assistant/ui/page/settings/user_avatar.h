#pragma once
// UserAvatar: the account's picture in a circle. Without an address, and while the picture
// loads or when it fails, the default avatar. The picture is fetched without the sign-in token
// and kept in a QNetworkDiskCache in the application's cache folder under _getPathKey of its
// address, so differently signed addresses of one picture share an entry. UI thread only.

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace iw::assistant {

class UserAvatar : public QWidget {
    Q_OBJECT
public:
    explicit UserAvatar(QString url, int size, QWidget* parent = nullptr);

    const QString& url() const { return url_; }
    bool showsDefault() const { return picture_.isNull(); }

    // MD5 (32 lower-case hex digits) of the UTF-8 of scheme + "://" + host + path, or of the
    // whole address when it does not parse.
    static QString _getPathKey(const QString& url);
    // The cache folder of the avatars.
    static QString cacheDirectory();

signals:
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void show(const QByteArray& bytes);

    QString url_;
    QPixmap picture_;
};

}  // namespace iw::assistant
