/*
 * Reads and writes the JSON metadata text of knowledge entries and classifies entries by source
 * path and note ids. Reading turns the stored location list into a compact chapter text, and
 * building metadata turns that text back into a list, so _parseChapterData and
 * parseChapterStringToJson share one format and must change together. Bad metadata does not throw
 * out of the reading methods: they log the error and return what they have.
 */
#include "knowledge_base/core/utils/knowledge_import_export_utils.h"

#include "present_text.h"

#include "knowledge_base/core/utils/log.h"

#include <QRegularExpression>

namespace iw::knowledge_base {
namespace {

using Json = nlohmann::ordered_json;

// Expects a path already in lower case, as both callers pass it; "Book.PDF" itself would not
// match.
bool isDocumentPath(const QString& lower) {
    static const QStringList extensions{QStringLiteral(".pdf"), QStringLiteral(".epub"), QStringLiteral(".cbz"), QStringLiteral(".xps"),
                                        QStringLiteral(".fb2")};
    for (const QString& extension : extensions)
        if (lower.endsWith(extension)) return true;
    return false;
}

// Parsing with exceptions off yields a discarded value for malformed text, which is no object
// either, so broken JSON and valid JSON such as "[1]" both give nothing.
std::optional<Json> objectOf(const QString& text) {
    Json json = Json::parse(text.toStdString(), nullptr, false);
    if (!json.is_object()) return std::nullopt;
    return json;
}

QString textOf(const Json& json) { return QString::fromStdString(json.dump()); }

// An absent member and a null one both give nothing, but another type throws: {"note_page": 3} is
// an error, not "3". Callers therefore need a try around it.
std::optional<QString> textMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw IwError(QStringLiteral("%1 is no text").arg(QLatin1String(key)));
    return QString::fromStdString(found->get<std::string>());
}

}  // namespace

nlohmann::ordered_json MergeCounts::toJson() const {
    return Json{{"knowledgeBasesImported", knowledgeBasesImported}, {"knowledgesImported", knowledgesImported}};
}

// The fields are filled in order, and an exception keeps those already set. If source_size is the
// text "12", page and chapter survive, but the size stays at its default and the note ids are
// never read, so the entry no longer looks like a note.
MetadataInfo KnowledgeImportExportUtils::_parseMetadata(const std::optional<QString>& metadata) {
    MetadataInfo info;
    if (!present(metadata)) return info;
    try {
        const std::optional<Json> object = objectOf(*metadata);
        if (!object) throw IwError(QStringLiteral("the metadata is no JSON object"));
        info.page = textMember(*object, "note_page");
        // Tests only whether note_page exists, so even an empty note_page keeps document_page from
        // being used.
        if (!info.page) info.page = textMember(*object, "document_page");
        info.chapter = _parseChapterData(textMember(*object, "document_location_data"));
        const auto size = object->find("source_size");
        if (size != object->end() && !size->is_null()) {
            // A whole number written as 12.0 is a floating-point value in JSON and is rejected
            // too.
            if (!size->is_number_integer()) throw IwError(QStringLiteral("source_size is no integer"));
            info.sourceSize = size->get<std::int64_t>();
        }
        info.noteFileId = textMember(*object, "note_fileId");
        info.notePageId = textMember(*object, "note_pageId");
    } catch (const std::exception& error) {
        logd(QStringLiteral("parse metadata error: ") + QString::fromUtf8(error.what()));
    }
    return info;
}

std::optional<QString> KnowledgeImportExportUtils::_getKnowledgeUniqueIdentifier(const std::optional<QString>& metadata) {
    if (!present(metadata)) return std::nullopt;
    try {
        const std::optional<Json> object = objectOf(*metadata);
        if (!object) throw IwError(QStringLiteral("the metadata is no JSON object"));
        // The text is returned as stored, even when empty, so the caller has to check it for
        // content as well.
        return textMember(*object, "unique_identifier");
    } catch (const std::exception& error) {
        logd(QStringLiteral("Failed to parse metadata for unique identifier: ") + QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

// A location with chapter 2, page 5, startPosition 10 and endPosition 48 becomes "2-5[10-48]", and
// several are joined with ", ". One faulty location discards the pieces built so far and returns
// the input text unchanged; an empty list gives an empty text.
std::optional<QString> KnowledgeImportExportUtils::_parseChapterData(const std::optional<QString>& locations) {
    if (!present(locations)) return std::nullopt;
    const Json list = Json::parse(locations->toStdString(), nullptr, false);
    QStringList pieces;
    const auto member = [](const Json& location, const char* key) {
        const auto found = location.find(key);
        if (found == location.end() || !found->is_number_integer()) throw IwError(QStringLiteral("%1 is no integer").arg(QLatin1String(key)));
        return QString::number(found->get<std::int64_t>());
    };
    try {
        if (!list.is_array()) throw IwError(QStringLiteral("the locations are no list"));
        for (const Json& location : list) {
            if (!location.is_object()) throw IwError(QStringLiteral("a location is no object"));
            pieces << member(location, "chapter") + u'-' + member(location, "page") + u'[' + member(location, "startPosition") + u'-' +
                          member(location, "endPosition") + u']';
        }
    } catch (const std::exception& error) {
        logd(QStringLiteral("parse chapter data error: ") + QString::fromUtf8(error.what()));
        return locations;
    }
    return pieces.join(QStringLiteral(", "));
}

std::optional<QString> _KnowledgeImportExportHelper::parseChapterStringToJson(const QString& chapter) {
    if (chapter.isEmpty()) return std::nullopt;
    Json locations = Json::array();
    for (const QString& piece : chapter.split(QStringLiteral(", "))) {
        const qsizetype bracket = piece.indexOf(u'[');
        // Skips a piece with no bracket (-1) or with nothing in front of it (0).
        if (bracket < 1) continue;
        const QStringList place = piece.left(bracket).split(u'-');
        // In "2-5[10-48]" the bracket is at 3 and the size is 10, so this takes 5 characters from
        // position 4, "10-48", leaving off the closing bracket.
        const QStringList span = piece.mid(bracket + 1, piece.size() - bracket - 2).split(u'-');
        // The hyphen only separates here, so the numbers must not be negative: "-1-5" splits into
        // three parts and its piece is skipped.
        if (place.size() != 2 || span.size() != 2) continue;
        std::int64_t numbers[4];
        const QString parts[4] = {place[0], place[1], span[0], span[1]};
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            numbers[i] = parts[i].toLongLong(&ok);
            // Unlike a piece of the wrong shape, a part that is no number gives up the whole text,
            // including locations already collected.
            if (!ok) return std::nullopt;
        }
        // The numbers lie in text order (chapter, page, start, end) but the members do not, hence
        // the indices 0, 3, 1, 2.
        locations.push_back(Json{{"chapter", numbers[0]}, {"endPosition", numbers[3]}, {"page", numbers[1]}, {"startPosition", numbers[2]}});
    }
    return textOf(locations);
}

QString _KnowledgeImportExportHelper::determineFilesType(const std::optional<QString>& sourcePath, const std::optional<QString>& noteFileId,
                                                         const std::optional<QString>& notePageId) {
    // Both ids are needed and are checked before the path. With only one, the path decides, and a
    // ".note" path then gives "custom".
    if (present(noteFileId) && present(notePageId)) return QStringLiteral("note");
    if (!present(sourcePath)) return QStringLiteral("custom");
    return isDocumentPath(sourcePath->toLower()) ? QStringLiteral("document") : QStringLiteral("custom");
}

// Goes by the path alone, ignoring note ids: "Book.EPUB" gives 1, "a.note" gives 2, and other
// paths or none give 4.
std::int64_t KnowledgeImportExportUtils::_getSourceTypeByPath(const std::optional<QString>& sourcePath) {
    if (!present(sourcePath)) return 4;
    const QString lower = sourcePath->toLower();
    if (isDocumentPath(lower)) return 1;
    return lower.endsWith(QStringLiteral(".note")) ? 2 : 4;
}

QString _KnowledgeImportExportHelper::buildMetadataFromParsedData(const QString& kind, const std::optional<QString>& page,
                                                                  const std::optional<QString>& chapter, std::int64_t size,
                                                                  const std::optional<QString>& noteFileId,
                                                                  const std::optional<QString>& notePageId) {
    // Only members with a value are written, so with nothing to store the result is "{}". The page
    // is kept for notes alone.
    Json metadata = Json::object();
    if (kind == QStringLiteral("note") && present(page)) metadata["note_page"] = page->toStdString();
    if (present(chapter)) {
        // The list is stored as JSON text inside a string member, not as a nested array, because
        // _parseMetadata requires text there and parses it a second time.
        const std::optional<QString> locations = parseChapterStringToJson(*chapter);
        // A text of no location (every piece skipped) carries nothing.
        if (present(locations) && *locations != QStringLiteral("[]")) metadata["document_location_data"] = locations->toStdString();
    }
    if (size > 0) metadata["source_size"] = size;
    if (present(noteFileId)) metadata["note_fileId"] = noteFileId->toStdString();
    if (present(notePageId)) metadata["note_pageId"] = notePageId->toStdString();
    return textOf(metadata);
}

// Replaces an existing author or adds one at the end; metadata that is no JSON object comes back
// unchanged, without the author.
QString _KnowledgeImportExportHelper::setKnowledgeAuthor(const QString& metadata, const QString& author) {
    std::optional<Json> object = objectOf(metadata);
    if (!object) return metadata;
    (*object)["author"] = author.toStdString();
    return textOf(*object);
}

}  // namespace iw::knowledge_base
