/*
 * Unpacks a zip archive and, as a separate step, copies one language out of the unpacked tree.
 * Extraction first turns the whole archive into a list of checked entries, then writes them one by
 * one below the target's canonical path; installation works on plain folders and knows nothing of
 * the archive. Failures leave as two exception types, one for what the archive holds and one for
 * what the disk refuses. Nothing is rolled back here, so a caller that wants no partial tree has
 * to remove it.
 */
#include "assistant/ui/page/myscript_manager/language_pack.h"

#include "core/durable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <vector>

namespace iw::assistant {
namespace {

struct ArchiveCloser {
    // The archive is opened read-only, so discarding it frees the handle with nothing to write
    // back.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

struct ArchiveEntry {
    zip_uint64_t index = 0;
    QString name;
    bool folder = false;
};

Archive openArchive(const QString& path) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (archive) return Archive(archive);
    // On failure there is no archive to ask, only a code. The temporary error object turns it into
    // text, which is copied into a QString before zip_error_fini frees it.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString reason = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    throw PackRefusedError(QStringLiteral("cannot open the archive %1: %2").arg(path, reason));
}

bool isLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    // Unix archives keep the file mode in the upper 16 bits: 0xA1FF0000 shifts to 0xA1FF, whose
    // type bits 0xA000 equal S_IFLNK. For other systems these bits mean something else, so they
    // are not read as a mode.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// The name's parts, or none when it is absolute or climbs out ("\" counts as a separator too,
// as archives made on Windows use it).
bool isContained(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))) return false;
    if (name.size() > 1 && name[1] == QLatin1Char(':')) return false;  // "C:..."
    // Separators are unified before the split, so "a\..\b" gives the parts "a", "..", "b" and is
    // refused, while "a..b" is one part and passes.
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

std::vector<ArchiveEntry> checkedEntries(zip_t* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::vector<ArchiveEntry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        // A missing name becomes an empty one, which isContained refuses.
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!isContained(name)) throw PackRefusedError(QStringLiteral("the archive entry \"%1\" lies outside its folder").arg(name));
        if (isLink(archive, index)) throw PackRefusedError(QStringLiteral("the archive entry \"%1\" is a link").arg(name));
        entries.push_back({index, QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')), name.endsWith(QLatin1Char('/'))});
    }
    return entries;
}

// The folder made, and checked to resolve below the root (a link on the way would not).
void makeFolderBelow(const QString& root, const QString& folder, const QString& entryName) {
    if (!QDir().mkpath(folder)) throw PackFileError(QStringLiteral("cannot make the folder %1").arg(folder));
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    // The slash belongs to the prefix: without it "/t/packs" would pass as lying below "/t/pack".
    // The root itself is allowed, for files at the archive's top level.
    if (resolved != root && !resolved.startsWith(root + QLatin1Char('/')))
        throw PackRefusedError(QStringLiteral("the archive entry \"%1\" resolves outside its folder").arg(entryName));
}

void writeEntry(zip_t* archive, const ArchiveEntry& entry, const QString& path) {
    std::unique_ptr<zip_file_t, EntryCloser> source(zip_fopen_index(archive, entry.index, 0));
    if (!source) throw PackRefusedError(QStringLiteral("cannot read \"%1\": %2").arg(entry.name, QString::fromUtf8(zip_strerror(archive))));
    QFile target(path);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw PackFileError(target.errorString());
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t read = zip_fread(source.get(), buffer, sizeof buffer);
        if (read < 0)
            throw PackRefusedError(QStringLiteral("cannot read \"%1\": %2").arg(entry.name, QString::fromUtf8(zip_file_strerror(source.get()))));
        if (read == 0) break;
        if (target.write(buffer, read) != read) throw PackFileError(target.errorString());
    }
    // QFile buffers its writes, so the last bytes may fail only here; without this check a full
    // disk could pass as success.
    if (!target.flush()) throw PackFileError(target.errorString());
}

// The file placed at the target through a sibling renamed over it.
void copyFile(const QString& from, const QString& to) {
    const QString sibling = to + QStringLiteral(".update");
    // QFile::copy does not overwrite, so a sibling left by an interrupted run would make the copy
    // fail.
    QFile::remove(sibling);
    QFile source(from);
    if (!source.copy(sibling)) throw PackFileError(source.errorString());
    const QString failure = moveFileDurably(sibling, to);
    if (failure.isEmpty()) return;
    QFile::remove(sibling);
    throw PackFileError(failure);
}

void copyFolderFiles(const QString& from, const QString& to) {
    // A pack without this folder is accepted and simply adds nothing.
    if (!QFileInfo(from).isDir()) return;
    if (!QDir().mkpath(to)) throw PackFileError(QStringLiteral("cannot make the folder %1").arg(to));
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name))
        copyFile(file.filePath(), to + QLatin1Char('/') + file.fileName());
}

}  // namespace

void extractLanguagePack(const QString& archivePath, const QString& targetFolder) {
    const Archive archive = openArchive(archivePath);
    const std::vector<ArchiveEntry> entries = checkedEntries(archive.get());
    if (!QDir().mkpath(targetFolder)) throw PackFileError(QStringLiteral("cannot make the folder %1").arg(targetFolder));
    // Canonical because makeFolderBelow compares it with canonical paths. The folder must exist by
    // now, as canonicalFilePath gives an empty string for a missing one.
    const QString root = QFileInfo(targetFolder).canonicalFilePath();
    for (const ArchiveEntry& entry : entries) {
        const QString path = QDir::cleanPath(root + QLatin1Char('/') + entry.name);
        // A file's parent folder is made even when the archive has no entry for it:
        // "conf/en_US.conf" makes "conf" first.
        makeFolderBelow(root, entry.folder ? path : QFileInfo(path).path(), entry.name);
        if (!entry.folder) writeEntry(archive.get(), entry, path);
    }
}

void installLanguagePack(const QString& assetsFolder, const QString& installFolder, const QString& code) {
    const QString confFolder = installFolder + QStringLiteral("/conf");
    if (!QDir().mkpath(confFolder)) throw PackFileError(QStringLiteral("cannot make the folder %1").arg(confFolder));
    copyFolderFiles(assetsFolder + QStringLiteral("/resources/") + code, installFolder + QStringLiteral("/resources/") + code);
    copyFolderFiles(assetsFolder + QStringLiteral("/resources/mul"), installFolder + QStringLiteral("/resources/mul"));
    const QString conf = assetsFolder + QStringLiteral("/conf/") + code + QStringLiteral(".conf");
    // When the pack has no conf file the call still ends normally, having copied only resources.
    if (QFileInfo(conf).isFile()) copyFile(conf, confFolder + QLatin1Char('/') + code + QStringLiteral(".conf"));
}

}  // namespace iw::assistant
