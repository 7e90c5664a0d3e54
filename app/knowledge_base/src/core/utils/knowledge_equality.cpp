/*
 * Decides whether an entry or a base from an exchange file already matches the stored one, so that
 * the import can leave it alone. The entry compare first works out the kind and metadata that the
 * file's fields give, then checks field by field and stops at the first difference. Metadata
 * compares as JSON without regard to member order, and nested values recurse through
 * _isJsonValueEqual. Content and page must be brought to the stored form just as the import writes
 * them, or an unchanged entry would look changed at each import.
 */
#include "knowledge_base/core/utils/knowledge_import_export_utils.h"

#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

namespace iw::knowledge_base {
namespace {

using Json = nlohmann::ordered_json;

// A member's text form: a text unchanged, anything else its compact JSON.
QString valueText(const Json& value) {
    // A text that holds JSON thus compares like the JSON itself: the text {"a":1} and the object
    // {"a":1} both yield {"a":1}, and the text 5 equals the number 5.
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// A null pointer stands for a missing member, which _isJsonValueEqual tells apart from a member
// that holds a JSON null.
const Json* memberOf(const Json& object, const std::string& key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Every member of a equal to b's of that name, and no member of b missing in a.
bool sameMembers(const Json& a, const Json& b) {
    for (const auto& [key, value] : a.items())
        if (!KnowledgeImportExportUtils::_isJsonValueEqual(&value, memberOf(b, key))) return false;
    for (const auto& [key, value] : b.items())
        if (!a.contains(key)) return false;
    return true;
}

// The stored form of a document page: one less than the file's, absent when it is no number.
std::optional<QString> storedPage(const std::optional<QString>& page) {
    if (!page || page->isEmpty()) return std::nullopt;
    bool ok = false;
    // File page 12 gives 11. A page such as iv gives none, which then equals an absent or empty
    // stored page.
    const qlonglong number = page->toLongLong(&ok);
    if (!ok) return std::nullopt;
    return QString::number(number - 1);
}

// The failing test of the data compare, by name and lengths (the texts are the user's).
bool logged(const char* test, const std::optional<QString>& incoming, const std::optional<QString>& stored) {
    logd(QStringLiteral("_isKnowledgeDataSame  %1 incoming length %2, stored length %3")
             .arg(QLatin1String(test))
             .arg(incoming ? incoming->size() : -1)
             .arg(stored ? stored->size() : -1));
    // The compare returns this result directly, so a failing test both logs and ends it.
    return false;
}

}  // namespace

// An absent text equals an empty one, so a field that the file leaves out matches a stored empty
// text.
bool KnowledgeImportExportUtils::_isStringEqual(const std::optional<QString>& a, const std::optional<QString>& b) {
    return a.value_or(QString()) == b.value_or(QString());
}

bool KnowledgeImportExportUtils::_isKnowledgeBaseDataCompletelySame(const db::KnowledgeBaseData& base, const std::optional<QString>& name) {
    return _isStringEqual(name, base.name);
}

void KnowledgeImportExportUtils::_normalizeEmptyStringFields(Json& object) {
    // erase() gives the iterator after the removed member, so the loop steps on by itself only
    // when it keeps one. Only top-level members are looked at; an empty text inside a nested
    // object stays.
    for (auto member = object.begin(); member != object.end();) {
        const bool empty = member->is_null() || (member->is_string() && QString::fromStdString(member->get<std::string>()).trimmed().isEmpty());
        member = empty ? object.erase(member) : std::next(member);
    }
}

bool KnowledgeImportExportUtils::_isJsonValueEqual(const Json* a, const Json* b) {
    // Two missing members are equal; one missing and one found are not.
    if (!a || !b) return !a && !b;
    const QString first = valueText(*a);
    const QString second = valueText(*b);
    // The first character picks the compare. A text that merely begins with a bracket and is no
    // valid JSON ends in a plain text compare there.
    if (first.startsWith(u'[') && second.startsWith(u'[')) return _isJsonArrayEqual(first, second);
    if (first.startsWith(u'{') && second.startsWith(u'{')) return _isJsonObjectEqual(first, second);
    return first == second;
}

bool KnowledgeImportExportUtils::_isJsonObjectEqual(const QString& a, const QString& b) {
    const Json first = Json::parse(a.toStdString(), nullptr, false);
    const Json second = Json::parse(b.toStdString(), nullptr, false);
    // The false passed to parse makes bad JSON a discarded value instead of an exception; such
    // texts are equal only when identical.
    if (!first.is_object() || !second.is_object()) return a == b;
    return sameMembers(first, second);
}

bool KnowledgeImportExportUtils::_isJsonArrayEqual(const QString& a, const QString& b) {
    const Json first = Json::parse(a.toStdString(), nullptr, false);
    const Json second = Json::parse(b.toStdString(), nullptr, false);
    if (!first.is_array() || !second.is_array()) return a == b;
    if (first.size() != second.size()) return false;
    // Order does not matter: [{"a":1},{"b":2}] equals [{"b":2},{"a":1}]. An element that is no
    // object compares by its dumped text.
    for (const Json& element : first) {
        const QString text = QString::fromStdString(element.dump());
        const bool matched = std::any_of(second.begin(), second.end(),
                                         [&](const Json& other) { return _isJsonObjectEqual(text, QString::fromStdString(other.dump())); });
        if (!matched) return false;
    }
    return true;
}

bool KnowledgeImportExportUtils::_isMetadataSame(const QString& a, const QString& b) {
    const QString firstText = a.trimmed().isEmpty() ? QStringLiteral("{}") : a.trimmed();
    const QString secondText = b.trimmed().isEmpty() ? QStringLiteral("{}") : b.trimmed();
    Json first = Json::parse(firstText.toStdString(), nullptr, false);
    Json second = Json::parse(secondText.toStdString(), nullptr, false);
    // Metadata that does not parse to an object counts as different, so the entry is not taken for
    // unchanged.
    if (!first.is_object() || !second.is_object()) return false;
    // The import adds the identifier only after building the metadata from the file's fields, so
    // it is in the stored text but must not count as a difference.
    first.erase("unique_identifier");
    second.erase("unique_identifier");
    _normalizeEmptyStringFields(first);
    _normalizeEmptyStringFields(second);
    // When one side has nothing left, the two are equal only if the other is empty as well, so
    // {"chapter":""} equals an absent metadata text.
    if (first.empty() || second.empty()) return first.empty() && second.empty();
    return sameMembers(first, second);
}

bool KnowledgeImportExportUtils::_isKnowledgeDataSame(const QString& kind, const QString& content, const std::optional<QString>& author,
                                                      const std::optional<QString>& sourcePath, const std::optional<QString>& page,
                                                      const QString& metadata, const db::KnowledgeData& stored) {
    // The import trims content before storing it, so the file's content is trimmed here too.
    if (!_isStringEqual(content.trimmed(), stored.content)) return logged("content", content, stored.content);
    const std::optional<QString> storedAuthor = KnowledgeExtension::author(stored);
    if (!_isStringEqual(author, storedAuthor)) return logged("author", author, storedAuthor);
    if (!_isStringEqual(sourcePath, stored.sourcePath)) return logged("sourcePath", sourcePath, stored.sourcePath);
    if (kind == QStringLiteral("document") && !_isStringEqual(storedPage(page), stored.sourcePage)) return logged("page", page, stored.sourcePage);
    if (!_isMetadataSame(metadata, stored.metadata.value_or(QString()))) return logged("metadata", metadata, stored.metadata);
    return true;
}

bool KnowledgeImportExportUtils::_isKnowledgeDataCompletelySame(const db::KnowledgeData& stored, const ParsedKnowledgeItem& item) {
    const QString kind = _KnowledgeImportExportHelper::determineFilesType(item.sourcePath, item.noteFileId, item.notePageId);
    const QString metadata =
        _KnowledgeImportExportHelper::buildMetadataFromParsedData(kind, item.page, item.chapter, item.size, item.noteFileId, item.notePageId);
    const std::optional<QString> page = kind == QStringLiteral("note") ? std::optional<QString>() : item.page;
    // Goes beyond _isKnowledgeDataSame by the comment and the base: an entry whose category id
    // differs from the stored base attribute is not the same, even when all its texts are.
    return _isKnowledgeDataSame(kind, item.content, item.author, item.sourcePath, page, metadata, stored) &&
           _isStringEqual(item.comment, stored.commentStr) && _isStringEqual(item.categoryId, stored.knowledgeBaseUniqueAttribute);
}

}  // namespace iw::knowledge_base
