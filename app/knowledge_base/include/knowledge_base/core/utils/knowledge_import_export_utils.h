#pragma once
// Knowledge brought into the store from outside: one parsed entry at a time (the entry import
// step: skip, restore, overwrite or create it in the right knowledge base, by the equality rules
// that tell whether the store holds the same data already), the metadata members the exchange
// text carries, and the merge of another user's database. UI thread only.

#include "knowledge_base/core/utils/knowledge_identifier_index.h"
#include "knowledge_base/data/repositories/database_repo.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace iw::knowledge_base {

class ImportBaseCache;

// What the exchange text takes from an entry's metadata.
struct MetadataInfo {
    std::optional<QString> page;     // "note_page", else "document_page"
    std::optional<QString> chapter;  // the chapter text of "document_location_data"
    std::int64_t sourceSize = 0;
    std::optional<QString> noteFileId;
    std::optional<QString> notePageId;
};

// What the pre-scan of an exchange text found: the entries, and the identifiers of entries and
// category ids of bases that differ from what the store holds.
struct PreScanResult {
    std::int64_t count = 0;
    bool hasConflicts = false;
    QStringList conflictIds;
};

// One record of the current form as the pre-scan reads it.
struct ParsedScanItem {
    std::optional<QString> uniqueId;
    std::optional<QString> content;
    std::optional<QString> author;
    std::optional<QString> sourcePath;  // the stored form
    std::optional<QString> page;
    std::optional<QString> chapter;
    std::int64_t size = 0;
    std::optional<QString> noteFileId;
    std::optional<QString> notePageId;
    std::optional<QString> comment;
    std::optional<QString> categoryId;
    std::optional<QString> categoryName;
    std::int64_t lineCount = 0;  // lines after the "[" line, the closing "]" included
};

// One parsed entry, as the entry import step takes it.
struct ParsedKnowledgeItem {
    QString content;
    std::optional<QString> author;
    std::optional<QString> sourcePath;  // the stored form
    std::optional<QString> categoryName;
    std::optional<QString> categoryId;
    std::optional<QString> page;  // one-based for documents, the note page for notes
    std::optional<QString> chapter;
    std::int64_t size = 0;
    std::optional<QString> noteFileId;
    std::optional<QString> notePageId;
    QString baseUniqueAttribute;  // the base when no category resolves
    bool isNewFormat = true;      // false: the entry goes into baseUniqueAttribute's base
    std::optional<QString> uniqueIdentifier;
    std::optional<QString> comment;
    std::optional<std::int64_t> createTime;  // milliseconds since the epoch
    bool overwriteMode = false;
};

// The merge's counts: bases given a target base, entries whose step finished (skips included).
struct MergeCounts {
    std::int64_t knowledgeBasesImported = 0;
    std::int64_t knowledgesImported = 0;
    nlohmann::ordered_json toJson() const;
};

struct _KnowledgeImportExportHelper {
    // A display path back in its stored form: "file://" dropped, "webdav://" put under the
    // tablet's sync folder; anything else unchanged.
    static QString convertFromDisplayPath(const QString& path);
    // "note" with both note ids, "custom" without a path, "document" for a document path.
    static QString determineFilesType(const std::optional<QString>& sourcePath, const std::optional<QString>& noteFileId,
                                      const std::optional<QString>& notePageId);
    // Compact JSON of "note_page", "document_location_data", "source_size", "note_fileId",
    // "note_pageId", each only when it has a value.
    static QString buildMetadataFromParsedData(const QString& kind, const std::optional<QString>& page, const std::optional<QString>& chapter,
                                               std::int64_t size, const std::optional<QString>& noteFileId,
                                               const std::optional<QString>& notePageId);
    // The metadata with "author" set; text that is no object is returned unchanged.
    static QString setKnowledgeAuthor(const QString& metadata, const QString& author);
    // The locations of a chapter text ("0-11[120-164], …") as JSON text; none for an empty text
    // or a number that does not parse; pieces of another shape are skipped.
    static std::optional<QString> parseChapterStringToJson(const QString& chapter);
};

struct KnowledgeImportExportUtils {
    // Writes the entries, in the order given, as exchange text to the file (replaced through a
    // sibling file). isCancelled is asked before each entry; a cancel keeps what was written. A
    // document entry whose page is known only from its locations gets that page stored as its
    // sourcePage. Errors are logged and passed on.
    static QCoro::Task<> exportKnowledgeByBaseV3(DatabaseRepo& repo, std::function<bool()> isCancelled,
                                                 std::vector<db::KnowledgeData> entries, QString filePath);
    // Reads an exchange text in any encoding, in the current or the older form: counts its
    // entries, asks onConflict once when some differ from stored ones (false imports nothing),
    // then hands each entry to the entry step, reporting progress from 0.0 to 1.0 and stopping
    // at a cancel (entries handed over stay). Gives the base made for a file of the older form.
    static QCoro::Task<std::optional<db::KnowledgeBaseData>> importKnowledgeFromFileV3(
        DatabaseRepo& repo, QString filePath, std::function<QCoro::Task<bool>(QStringList)> onConflict,
        std::function<bool()> isCancelled, std::function<void(double)> onProgress);
    // The file's lines split at CR LF, LF and CR, decoded in the encoding detected from its start.
    static QCoro::Task<QStringList> _readFileLines(QString filePath);
    // Whether the lines are of the current form: the first one opens a record.
    static bool _isCurrentForm(const QStringList& lines);
    // Counts the entries of the file's lines and collects the conflicting identifiers and
    // categories. Identifier lookups go through the index when one is given, else to the store.
    static QCoro::Task<PreScanResult> _preScanKnowledgeCount(DatabaseRepo& repo, QStringList lines,
                                                             const KnowledgeIdentifierIndex* index = nullptr);
    static ParsedScanItem _parseNextItemForScan(const QStringList& lines, qsizetype openIndex);
    static QCoro::Task<bool> _shouldTreatAsConflictForScan(DatabaseRepo& repo, ParsedScanItem item,
                                                          const KnowledgeIdentifierIndex* index = nullptr);
    static QString _extractKnowledgeBaseName(const QString& filePath);
    static QString _generateNewUniqueIdentifier();
    // The line without byte-order marks and zero-width spaces, trimmed.
    static QString _normalizeMarker(const QString& line);
    static QString _unescapeSpecialChars(const QString& text);

    static std::optional<QString> _getKnowledgeLinkId(const std::optional<QString>& metadata);
    // The base is present, not the default base, and has a name or a unique attribute.
    static bool _hasCategoryData(const std::optional<db::KnowledgeBaseData>& base);
    static QString _convertToDisplayPath(const QString& path);
    // Backslashes doubled, then "[" and "]" preceded by a backslash.
    static QString _escapeSpecialChars(const QString& text);
    // Each writes one section's lines after its marker line; the comment writer serves the
    // "comment:" and "content:" text lines alike.
    static void _exportLinkInfoSection(QString& out, const db::KnowledgeData& entry, const MetadataInfo& info);
    static void _exportCategorySection(QString& out, const db::KnowledgeBaseData& base);
    static void _exportAuthorSection(QString& out, const QString& author);
    static void _exportIdentitySection(QString& out, const QString& identifier);
    static void _exportCommentSection(QString& out, const QString& text);

    static MetadataInfo _parseMetadata(const std::optional<QString>& metadata);
    static std::optional<QString> _getKnowledgeUniqueIdentifier(const std::optional<QString>& metadata);
    // The chapter text of a "document_location_data" value; a value of another shape unchanged.
    static std::optional<QString> _parseChapterData(const std::optional<QString>& locations);
    // 1 for a document path, 2 for a note, 4 otherwise.
    static std::int64_t _getSourceTypeByPath(const std::optional<QString>& sourcePath);

    // Equality rules: absent and empty texts are equal; metadata compares as objects without
    // "unique_identifier" and empty members, lists in any order.
    static bool _isStringEqual(const std::optional<QString>& a, const std::optional<QString>& b);
    static bool _isKnowledgeBaseDataCompletelySame(const db::KnowledgeBaseData& base, const std::optional<QString>& name);
    static bool _isKnowledgeDataSame(const QString& kind, const QString& content, const std::optional<QString>& author,
                                     const std::optional<QString>& sourcePath, const std::optional<QString>& page, const QString& metadata,
                                     const db::KnowledgeData& stored);
    static bool _isKnowledgeDataCompletelySame(const db::KnowledgeData& stored, const ParsedKnowledgeItem& item);
    static bool _isMetadataSame(const QString& a, const QString& b);
    static bool _isJsonValueEqual(const nlohmann::ordered_json* a, const nlohmann::ordered_json* b);
    static bool _isJsonObjectEqual(const QString& a, const QString& b);
    static bool _isJsonArrayEqual(const QString& a, const QString& b);
    static void _normalizeEmptyStringFields(nlohmann::ordered_json& object);

    // The entry import step over the store; with an index, its lookups go through the index and
    // the entries it creates go into it. With a base cache (the step then runs inside the
    // transaction the cache is kept for), the bases are asked of the cache and a new entry is
    // one insert.
    static QCoro::Task<> _processKnowledgeItem(DatabaseRepo& repo, ParsedKnowledgeItem item, KnowledgeIdentifierIndex* index = nullptr,
                                               ImportBaseCache* bases = nullptr);
    static QCoro::Task<std::int64_t> _createKnowledgeFromParsedDataV3(DatabaseRepo& repo, ParsedKnowledgeItem item, QString baseUniqueAttribute,
                                                                      QString metadata, QString kind, ImportBaseCache* bases = nullptr);
    static QCoro::Task<std::optional<QString>> _getTargetKnowledgeBaseUniqueAttribute(DatabaseRepo& repo, std::optional<QString> categoryId,
                                                                                    std::optional<QString> categoryName,
                                                                                    std::optional<QString> defaultUniqueAttribute);
    // The same target with whether a live base has it: known when the base was found live,
    // brought back or made, not for the default base given.
    struct TargetBase {
        std::optional<QString> uniqueAttribute;
        bool live = false;
    };
    static QCoro::Task<TargetBase> _resolveTargetKnowledgeBase(DatabaseRepo& repo, std::optional<QString> categoryId,
                                                               std::optional<QString> categoryName, std::optional<QString> defaultUniqueAttribute);

    // Copies another user's bases and entries into the current user's store (the process's
    // DatabaseRepo, bound to the registered app database), overwriting entries of the same
    // identifier. A handwritten entry's file comes along from the other user's mark folder.
    static QCoro::Task<MergeCounts> importKnowledgesFromDatabase(std::vector<db::KnowledgeBaseData> bases,
                                                                 std::vector<db::KnowledgeData> entries,
                                                                 std::optional<QString> otherMarkFolder = std::nullopt);
};

}  // namespace iw::knowledge_base
