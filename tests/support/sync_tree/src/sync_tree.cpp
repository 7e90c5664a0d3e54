/*
 * Builds a reproducible folder tree on disk and lists it back. The constructor makes the root and
 * the sync roots that later calls build on, and every relative path goes through path(). file()
 * hands seeded bytes to fileWithBytes(), which writes them and then stamps the time; generate()
 * combines folder() and file() into a large tree. A folder or file that cannot be made throws
 * std::runtime_error, so a test stops instead of running on half a tree.
 */
#include "sync_tree/sync_tree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace iw::test {
namespace {

void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

void writeFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).path())) fail(QStringLiteral("cannot make the folder of ") + path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write ") + path);
}

}  // namespace

SyncTree::SyncTree(QString root) : root_(std::move(root)) {
    for (const QString& name : rootNames()) folder(name);
}

const QStringList& SyncTree::rootNames() {
    // The order counts, since generate() picks a root by its index here.
    static const QStringList names{QStringLiteral("Document"), QStringLiteral("Note"),       QStringLiteral("MyStyle"),
                                   QStringLiteral("EXPORT"),   QStringLiteral("SCREENSHOT"), QStringLiteral("INBOX")};
    return names;
}

QString SyncTree::path(const QString& relative) const { return relative.isEmpty() ? root_ : root_ + u'/' + relative; }

QByteArray SyncTree::seededBytes(std::int64_t size, std::uint32_t seed) {
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    // The + 1 gives seed 0 the state 1; a state of 0 would stay 0 through the shifts and yield
    // only zero bytes. From state 1 the first round reaches 270369, whose low byte is 33.
    std::uint32_t state = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state & 0xFF);
    }
    return bytes;
}

QString SyncTree::file(const QString& relative, std::int64_t size, std::uint32_t seed, std::optional<QDateTime> modified) {
    return fileWithBytes(relative, seededBytes(size, seed), modified);
}

QString SyncTree::fileWithBytes(const QString& relative, const QByteArray& bytes, std::optional<QDateTime> modified) {
    const QString absolute = path(relative);
    writeFile(absolute, bytes);
    // Done after writeFile() has closed the file, since writing would move the time again.
    if (modified) setModified(relative, *modified);
    return absolute;
}

QString SyncTree::folder(const QString& relative) {
    const QString absolute = path(relative);
    if (!QDir().mkpath(absolute)) fail(QStringLiteral("cannot make ") + absolute);
    return absolute;
}

void SyncTree::setModified(const QString& relative, const QDateTime& modified) {
    QFile file(path(relative));
    // ReadWrite without Truncate keeps the bytes that are there.
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(modified, QFileDevice::FileModificationTime))
        fail(QStringLiteral("cannot set the time of ") + file.fileName());
}

SyncTree::Written SyncTree::generate(const Spread& spread) {
    Written written;
    written.folders = rootNames();
    // Folders 0, 4, 8 and so on form one ever deeper chain; the others lie directly in a root,
    // such as folder 7 in "Note" (7 % 6 = 1).
    for (int i = 0; i < spread.folders; ++i) {
        const QString parent = rootNames()[i % rootNames().size()];
        // Every fourth folder nests in the one made four before it.
        const QString base = i >= 4 && i % 4 == 0 ? written.folders[written.folders.size() - 4] : parent;
        const QString name = i % 3 == 0 ? QStringLiteral("mappe_%1_é文").arg(i) : QStringLiteral("folder_%1").arg(i);
        written.folders << base + u'/' + name;
        folder(written.folders.back());
    }
    for (int i = 0; i < spread.files; ++i) {
        const QString& parent = written.folders[static_cast<qsizetype>(i) % written.folders.size()];
        const QString name = i % 3 == 0 ? QStringLiteral("ñote_%1_日本_😀.txt").arg(i) : QStringLiteral("file_%1.pdf").arg(i);
        const QString relative = parent + u'/' + name;
        // Sizes run from 1 to 4000, so no file is empty: file 108 gets 3997 bytes, file 109 gets
        // 34.
        file(relative, 1 + (i * 37) % 4000, spread.seed + static_cast<std::uint32_t>(i), spread.modified);
        written.files << relative;
        if (i % 5 == 0) {
            written.ignored << parent + QStringLiteral("/~$") + name;
            file(written.ignored.back(), 8, 1, spread.modified);
        }
        if (i % 7 == 0) {
            written.ignored << parent + QStringLiteral("/.tmp_") + name;
            file(written.ignored.back(), 8, 2, spread.modified);
        }
    }
    return written;
}

QStringList SyncTree::listRoot(const QString& rootName) const {
    const QString top = path(rootName);
    QStringList entries{top};
    // Without Hidden the ".tmp_" siblings would be missing on systems where a leading dot hides a
    // file.
    QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) entries << it.next();
    return entries;
}

}  // namespace iw::test
