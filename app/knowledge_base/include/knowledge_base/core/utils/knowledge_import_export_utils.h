#pragma once
// Knowledge brought into the store from outside: one parsed entry at a time (the entry import
// step: skip, restore, overwrite or create it in the right knowledge base, by the equality rules
// that tell whether the store holds the same data already), the metadata members the exchange
// text carries, and the merge of another user's database. UI thread only.

#include "knowledge_base/data/repositories/database_repo.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace iw::knowledge_base {

// What the exchange text takes from an entry's metadata.
struct MetadataInfo {
    std::optional<QString> page;     // "note_page", else "document_page"
    std::optional<QString> chapter;  // the chapter text of "document_location_data"
    std::int64_t sourceSize = 0;
    std::optional<QString> noteFileId;
    std::optional<QString> notePageId;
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

    // The entry import step over the store.
    static QCoro::Task<> _processKnowledgeItem(DatabaseRepo& repo, ParsedKnowledgeItem item);
    static QCoro::Task<std::int64_t> _createKnowledgeFromParsedDataV3(DatabaseRepo& repo, ParsedKnowledgeItem item, QString baseUniqueAttribute,
                                                                      QString metadata, QString kind);
    static QCoro::Task<std::optional<QString>> _getTargetKnowledgeBaseUniqueAttribute(DatabaseRepo& repo, std::optional<QString> categoryId,
                                                                                    std::optional<QString> categoryName,
                                                                                    std::optional<QString> defaultUniqueAttribute);

    // Copies another user's bases and entries into the current user's store (the process's
    // DatabaseRepo, bound to the registered app database), overwriting entries of the same
    // identifier. A handwritten entry's file comes along from the other user's mark folder.
    static QCoro::Task<MergeCounts> importKnowledgesFromDatabase(std::vector<db::KnowledgeBaseData> bases,
                                                                 std::vector<db::KnowledgeData> entries,
                                                                 std::optional<QString> otherMarkFolder = std::nullopt);
};

}  // namespace iw::knowledge_base
