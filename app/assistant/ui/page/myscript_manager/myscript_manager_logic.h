#pragma once
// The add-language page's controller: the languages not installed yet, filtered by a search
// text, and the downloads of their packs. A download asks the public cloud for the pack's
// address, streams the zip into the download folder (progress = received / total), checks its
// size and MD5 against the answer, unpacks it into a folder of its own below the download
// folder and installs it (language_pack.h). The "conf" folder's watch then drops the language
// from the list. One download per language; several languages may download at once. Closing
// cancels the watch and the downloads and removes the download folder. UI thread only.

#include "assistant/ui/page/myscript_manager/installed_languages.h"
#include "http_client/cancel_token.h"
#include "lib_base/dependency_registry.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace iw::assistant {

class MyscriptManagerLogic : public QObject, public Lifecycle, public std::enable_shared_from_this<MyscriptManagerLogic> {
    Q_OBJECT
public:
    // The last search text.
    const QString& searchText() const { return searchText_; }
    const QStringList& installedLanguages() const { return installedLanguages_; }
    const QStringList& shownLanguages() const { return shownLanguages_; }
    const QMap<QString, double>& downloadProgress() const { return downloadProgress_; }
    const QMap<QString, http::CancelToken>& cancelTokens() const { return cancelTokens_; }
    // shownLanguages without the installed ones: the page's rows.
    QStringList listedLanguages() const;
    bool isDownloading(const QString& code) const;

    void onReady() override;
    void onClose() override;

    QCoro::Task<> _listenInstalledList();
    void _getInstalledList(const QString& folder);
    void search(const QString& text);
    QCoro::Task<> download(QString code);
    void cancelDownload(const QString& code);

signals:
    // The rows changed: a search, the installed list, a download's start, progress or end.
    void listChanged();

private:
    struct PackAnswer {
        QString url;
        std::optional<QString> md5;
        std::optional<qint64> size;
    };
    // The download folder (made), then the installed list and its watch.
    QCoro::Task<> prepare();
    QCoro::Task<QString> downloadFolder();
    QCoro::Task<PackAnswer> askForPack(QString code);
    QCoro::Task<> startDownLoad(QString url, QString code, http::CancelToken cancelToken, QString filePath);
    QCoro::Task<> _installZip(QString filePath, QString code, PackAnswer answer);
    void _downloadError(const QString& code, quint64 download, const std::exception_ptr& failure);
    // The download of the code that started as that number is still the running one.
    bool isCurrent(const QString& code, quint64 download) const;
    void forget(const QString& code, quint64 download);

    QString searchText_;
    QStringList installedLanguages_;
    QStringList shownLanguages_;
    QMap<QString, double> downloadProgress_;
    QMap<QString, http::CancelToken> cancelTokens_;
    QMap<QString, quint64> downloadNumbers_;
    quint64 nextDownload_ = 0;
    std::unique_ptr<ConfFolderWatch> installedWatch_;
    QString downloadFolder_;  // known once prepared
    bool closed_ = false;
};

}  // namespace iw::assistant
