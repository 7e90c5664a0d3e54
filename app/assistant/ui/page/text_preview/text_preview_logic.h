#pragma once
// The text preview's controller: the text (the route argument, a URL or any other text) and
// its title (a URL itself, else the text's first 8 characters), saved as "<title>.txt" in the
// cache's share_temp to upload into a picked cloud folder or to send to a tablet. A failed
// write shows "save failed". UI thread only.

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::assistant {

class TextPreviewLogic : public QObject {
    Q_OBJECT
public:
    // An optional scheme (http, https, ftp), a dotted host ending in a 2 to 6 letter top-level
    // domain, an optional port and path.
    static bool isUrl(const QString& text);

    const QString& text() const { return text_; }
    const QString& title() const { return title_; }
    bool textIsUrl() const { return isUrl(text_); }

    void loadText(const QVariant& argument);
    // Takes the trimmed text as title unless it is blank.
    void renameTo(const QString& typed);
    // Writes the file, then the folder picker from the page; a picked folder gets its upload.
    QCoro::Task<> saveText(QWidget* page);
    // Writes the file, then opens "/transfer?filePath=<file>" on the page's own navigator.
    QCoro::Task<> transfer(QWidget* page);

signals:
    void changed();

private:
    // The written file, none after a failed write (with its toast).
    QCoro::Task<std::optional<QString>> write();

    QString text_;
    QString title_;
};

}  // namespace iw::assistant
