/*
 * Sorts files into kinds by the ending of their lower-cased path, without opening them, and finds
 * the ".mark" companion that lies beside a document. The companion's path comes from
 * getDocumentFile, and isPdfWithMark joins that lookup with the ending test.
 */
#include "file_explorer/file_kinds.h"

#include <QStringList>

namespace iw::file_explorer {
namespace {

bool endsWithAny(const FileEntity& entity, std::initializer_list<const char*> endings) {
    const QString path = entity.path().toLower();
    for (const char* ending : endings)
        if (path.endsWith(QLatin1String(ending))) return true;
    return false;
}

}  // namespace

bool isImage(const FileEntity& entity) { return endsWithAny(entity, {".png", ".jpg", ".jpeg", ".webp", ".gif"}); }
bool isPdfViewSupport(const FileEntity& entity) { return endsWithAny(entity, {".pdf"}); }
bool isNote(const FileEntity& entity) { return endsWithAny(entity, {".note"}); }
// Unlike the other tests here, this one also asks isFile, so a folder named "book.epub" is
// refused.
bool isMupdfSupport(const FileEntity& entity) {
    return entity.isFile() && endsWithAny(entity, {".pdf", ".xps", ".cbz", ".fb2", ".epub"});
}
bool isApk(const FileEntity& entity) { return endsWithAny(entity, {".apk"}); }
bool isWord(const FileEntity& entity) { return endsWithAny(entity, {".doc", ".docx"}); }
bool isTxt(const FileEntity& entity) { return endsWithAny(entity, {".txt", ".text"}); }
bool isVsk(const FileEntity& entity) { return endsWithAny(entity, {".vsk"}); }
// Takes an extension with its dot, as splitExtension cuts it, not a whole name.
bool isMark(const QString& extension) { return extension.toLower() == QStringLiteral(".mark"); }

// The ending is added to the full name, not put in place of the old one: "book.pdf" gives
// "book.pdf.mark".
QString getDocumentFile(const QString& path) { return path + QStringLiteral(".mark"); }

QCoro::Task<std::optional<FileEntity>> getMark(FileEntity entity) {
    const FileEntity mark = SFile::fromPath(getDocumentFile(entity.getLocalFile()));
    QCoro::Task<bool> asking = mark.exists();
    if (!co_await std::move(asking)) co_return std::nullopt;
    co_return mark;
}

QCoro::Task<bool> isPdfWithMark(FileEntity entity) {
    QCoro::Task<std::optional<FileEntity>> finding = getMark(entity);
    const bool hasMark = (co_await std::move(finding)).has_value();
    co_return isPdfViewSupport(entity) && hasMark;
}

}  // namespace iw::file_explorer
