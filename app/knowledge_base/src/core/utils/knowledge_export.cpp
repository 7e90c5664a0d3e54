/*
 * Turns stored entries into the bracketed exchange text and writes it to one file. Each record is
 * a block between [ and ] made of named sections with lines indented by two spaces: keyLine
 * flattens a value to one line, while content and comments keep their line breaks and have their
 * brackets escaped. Document pages go out counted from one, and known folders get a scheme in
 * front of the path. Along the way, a document entry without a stored page gets one written to the
 * store if its locations give it.
 */
#include "knowledge_base/core/utils/knowledge_import_export_utils.h"

#include "present_text.h"

#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

#include "core/durable_file.h"
#include "core/iw_error.h"

#include <chrono>

namespace iw::knowledge_base {
namespace {

// The closing slash matters: convertFromDisplayPath chops it when the rest of the path brings its
// own.
const QString syncFolderPrefix = QStringLiteral("Android/data/com.morvo.inkwarden.lunvex/files/sync/");
const QString filePrefix = QStringLiteral("file://");
const QString webdavPrefix = QStringLiteral("webdav://");

// A key line's value on one line: a line break in it would start lines, sections or records of
// its own that a later import acts on.
QString oneLine(QString value) {
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

void keyLine(QString& out, const char* key, const QString& value) {
    out += QStringLiteral("  ") + QLatin1String(key) + QStringLiteral(": ") + oneLine(value) + u'\n';
}

// Rounds down before 1970 as well: half a millisecond before the epoch gives -1, where a plain
// duration cast would give 0.
qint64 floorMilliseconds(TimePoint time) { return std::chrono::floor<std::chrono::milliseconds>(time.time_since_epoch()).count(); }

// The entry's record in the exchange text.
QString recordOf(const db::KnowledgeData& entry, const std::optional<db::KnowledgeBaseData>& base) {
    using Utils = KnowledgeImportExportUtils;
    const MetadataInfo info = Utils::_parseMetadata(entry.metadata);
    QString out = QStringLiteral("[\n");
    // The whole section hangs on the source path, so an entry without one exports no link_id
    // either.
    if (present(entry.sourcePath)) {
        out += QStringLiteral("linkinfo:\n");
        Utils::_exportLinkInfoSection(out, entry, info);
    }
    if (Utils::_hasCategoryData(base)) {
        out += QStringLiteral("category:\n");
        Utils::_exportCategorySection(out, *base);
    }
    if (const std::optional<QString> author = KnowledgeExtension::author(entry); present(author)) {
        out += QStringLiteral("author:\n");
        Utils::_exportAuthorSection(out, *author);
    }
    if (const std::optional<QString> identifier = Utils::_getKnowledgeUniqueIdentifier(entry.metadata); present(identifier)) {
        out += QStringLiteral("identity:\n");
        Utils::_exportIdentitySection(out, *identifier);
    }
    if (present(entry.commentStr)) {
        out += QStringLiteral("comment:\n");
        Utils::_exportCommentSection(out, *entry.commentStr);
    }
    out += QStringLiteral("create_time:\n");
    keyLine(out, "timestamp", QString::number(floorMilliseconds(entry.creationTime)));
    out += QStringLiteral("modify_time:\n");
    keyLine(out, "timestamp", QString::number(floorMilliseconds(entry.lastModifiedTime)));
    // Content uses the writer of the comment section, so both are escaped and indented alike; a
    // change there alters both.
    if (!entry.content.isEmpty()) {
        out += QStringLiteral("content:\n");
        Utils::_exportCommentSection(out, entry.content);
    }
    out += QStringLiteral("]\n");
    return out;
}

// The zero-based page to store for a document entry that has none stored but whose locations
// give one.
std::optional<std::int64_t> pageToStore(const db::KnowledgeData& entry) {
    // Source type 1 is a document, the kind whose pages are stored counted from zero. A page
    // already stored is not replaced.
    if (entry.sourceType != 1 || present(entry.sourcePage)) return std::nullopt;
    return KnowledgeExtension::parsePage(entry);
}

void writeFile(const QString& path, const QString& text) {
    // The call returns its failure as a text, empty on success. Throwing lets the export log it
    // and pass it on.
    const QString failure = replaceFileDurably(path, text.toUtf8(), {}, 0644);
    if (!failure.isEmpty()) throw IwError(failure);
}

}  // namespace

// Gives none when the metadata is absent or no JSON object, or when link_id is missing or no text;
// bad JSON is the one case that is logged.
std::optional<QString> KnowledgeImportExportUtils::_getKnowledgeLinkId(const std::optional<QString>& metadata) {
    if (!present(metadata)) return std::nullopt;
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(metadata->toStdString(), nullptr, false);
    if (!object.is_object()) {
        logd(QStringLiteral("Failed to parse metadata for link_id: the metadata is no JSON object"));
        return std::nullopt;
    }
    const auto found = object.find("link_id");
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

bool KnowledgeImportExportUtils::_hasCategoryData(const std::optional<db::KnowledgeBaseData>& base) {
    // A base with id 0 counts as no category, whatever its name. Otherwise a name or an attribute
    // is enough.
    return base && base->id != 0 && (!base->name.isEmpty() || !base->uniqueAttribute.isEmpty());
}

QString KnowledgeImportExportUtils::_convertToDisplayPath(const QString& path) {
    static const QStringList topFolders{QStringLiteral("Document/"), QStringLiteral("Export/"), QStringLiteral("MyStyle/"),
                                        QStringLiteral("Note/"),     QStringLiteral("SCREENSHOT/"), QStringLiteral("INBOX/")};
    for (const QString& folder : topFolders)
        if (path.startsWith(folder)) return filePrefix + path;
    if (path.startsWith(syncFolderPrefix)) return webdavPrefix + path.mid(syncFolderPrefix.size());
    return path;
}

// Undoes _convertToDisplayPath; a path without either prefix is returned as it is.
QString _KnowledgeImportExportHelper::convertFromDisplayPath(const QString& path) {
    if (path.startsWith(filePrefix)) return path.mid(filePrefix.size());
    if (!path.startsWith(webdavPrefix)) return path;
    const QString rest = path.mid(webdavPrefix.size());
    return rest.startsWith(u'/') ? syncFolderPrefix.chopped(1) + rest : syncFolderPrefix + rest;
}

QString KnowledgeImportExportUtils::_escapeSpecialChars(const QString& text) {
    QString escaped = text;
    // Backslashes go first, or the ones added for the brackets would be doubled. The text a\[b]
    // becomes a\\\[b\].
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'[', QStringLiteral("\\["));
    escaped.replace(u']', QStringLiteral("\\]"));
    return escaped;
}

// A document takes its page from the entry and counts it from one, so the zero-based page 11 goes
// out as 12. A note's page comes from its metadata and goes out unchanged, along with its file and
// page ids. Other source types write at most the link_id.
void KnowledgeImportExportUtils::_exportLinkInfoSection(QString& out, const db::KnowledgeData& entry, const MetadataInfo& info) {
    if (const std::optional<QString> linkId = _getKnowledgeLinkId(entry.metadata); present(linkId)) keyLine(out, "link_id", *linkId);
    const QString path = _convertToDisplayPath(entry.sourcePath.value_or(QString()));
    if (entry.sourceType == 1) {
        keyLine(out, "path", path);
        if (const std::optional<std::int64_t> page = KnowledgeExtension::parsePage(entry)) keyLine(out, "page", QString::number(*page + 1));
        if (present(info.chapter)) keyLine(out, "chapter", *info.chapter);
        if (info.sourceSize > 0) keyLine(out, "size", QString::number(info.sourceSize));
    } else if (entry.sourceType == 2) {
        keyLine(out, "path", path);
        if (present(info.page)) keyLine(out, "page", *info.page);
        if (present(info.noteFileId)) keyLine(out, "file_id", *info.noteFileId);
        if (present(info.notePageId)) keyLine(out, "page_id", *info.notePageId);
    }
}

void KnowledgeImportExportUtils::_exportCategorySection(QString& out, const db::KnowledgeBaseData& base) {
    if (!base.name.isEmpty()) keyLine(out, "name", base.name);
    if (!base.uniqueAttribute.isEmpty()) keyLine(out, "id", base.uniqueAttribute);
}

void KnowledgeImportExportUtils::_exportAuthorSection(QString& out, const QString& author) { keyLine(out, "name", author); }

void KnowledgeImportExportUtils::_exportIdentitySection(QString& out, const QString& identifier) { keyLine(out, "unique_id", identifier); }

void KnowledgeImportExportUtils::_exportCommentSection(QString& out, const QString& text) {
    // An empty line in the text still gives a line of two spaces, so the number of lines is kept:
    // a text of three lines with a blank middle one gives three indented lines.
    for (const QString& piece : _escapeSpecialChars(text).split(u'\n')) out += QStringLiteral("  ") + piece + u'\n';
}

// The repo is held by reference across each co_await, so it must outlive the task; the entries and
// the path belong to the task itself.
QCoro::Task<> KnowledgeImportExportUtils::exportKnowledgeByBaseV3(DatabaseRepo& repo, std::function<bool()> isCancelled,
                                                                 std::vector<db::KnowledgeData> entries, QString filePath) {
    if (entries.empty()) {
        logd(QStringLiteral("export txt v3 error knowledge is empty"));
        co_return;
    }
    // The text is kept whole and written once at the end, so a failure leaves an earlier file as
    // it was and a cancel still leaves what was written before it.
    QString text;
    try {
        for (std::size_t index = 0; index < entries.size(); ++index) {
            // Asked before each entry, so a cancel raised while the last one is handled no longer
            // stops the export. An empty function means that the export cannot be cancelled.
            if (isCancelled && isCancelled()) {
                writeFile(filePath, text);
                logd(QStringLiteral("取消导出V3"));
                co_return;
            }
            const db::KnowledgeData& entry = entries[index];
            QCoro::Task<std::optional<db::KnowledgeBaseData>> lookup = repo.getByUniqueAttribute(entry.knowledgeBaseUniqueAttribute);
            const std::optional<db::KnowledgeBaseData> base = co_await std::move(lookup);
            text += recordOf(entry, base);
            // A blank line stands between records, with none after the last.
            if (index + 1 < entries.size()) text += u'\n';
            // Stored as the loop runs, before the file is written. The record above already shows
            // the same page, since both take it from parsePage.
            if (const std::optional<std::int64_t> page = pageToStore(entry)) {
                QCoro::Task<std::int64_t> storing = repo.updateKnowledgePage(entry, QString::number(*page));
                co_await std::move(storing);
            }
        }
        writeFile(filePath, text);
    } catch (const std::exception& error) {
        logd(QStringLiteral("export txt v3 error: ") + QString::fromUtf8(error.what()));
        // Thrown on after logging, so that the caller learns of the failure too.
        throw;
    }
    logd(QStringLiteral("export txt v3 success, knowledge count %1 to: %2").arg(entries.size()).arg(filePath));
}

}  // namespace iw::knowledge_base
