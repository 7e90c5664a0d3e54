#pragma once
// SyncTree: a sync folder written by a test. Paths given to it are relative to the sync root and
// separated by "/" (the disk form); it answers absolute disk paths. Bytes come from a seed, so
// one seed and size always give the same content; modification times are set exactly.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace iw::test {

class SyncTree {
public:
    // The root folder and its six sync roots ("Document", "Note", "MyStyle", "EXPORT",
    // "SCREENSHOT", "INBOX") are created.
    explicit SyncTree(QString root);

    const QString& root() const { return root_; }
    static const QStringList& rootNames();
    // The absolute path of a relative one.
    QString path(const QString& relative) const;

    // A file of `size` seeded bytes, its folders made; the time is set when given.
    QString file(const QString& relative, std::int64_t size = 16, std::uint32_t seed = 1,
                 std::optional<QDateTime> modified = std::nullopt);
    QString fileWithBytes(const QString& relative, const QByteArray& bytes, std::optional<QDateTime> modified = std::nullopt);
    QString folder(const QString& relative);
    void setModified(const QString& relative, const QDateTime& modified);
    static QByteArray seededBytes(std::int64_t size, std::uint32_t seed);

    // A spread of files over folders below the six roots: every fifth file has an editor lock
    // sibling ("~$" + name), every seventh a ".tmp_" sibling, every third name holds letters of
    // two, three and four UTF-8 bytes. Relative paths of what was written, by kind.
    struct Spread {
        int files = 300;
        int folders = 40;
        std::uint32_t seed = 7;
        QDateTime modified = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
    };
    struct Written {
        QStringList folders;  // the roots included
        QStringList files;    // files the sync keeps
        QStringList ignored;  // lock and temporary siblings
    };
    Written generate(const Spread& spread);

    // Every entry below one root folder (the folder itself first), absolute, links followed.
    QStringList listRoot(const QString& rootName) const;

private:
    QString root_;
};

}  // namespace iw::test
