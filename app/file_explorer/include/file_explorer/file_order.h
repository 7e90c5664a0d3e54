#pragma once
// The listing orders of a folder's entries: by name (locale-aware, through the text codec's
// collator), type (extension), size and modification time, each ascending or descending.
// Folders come first in every order but newest-first time, where files lead. UI thread only.

#include "file_explorer/file_entity.h"
#include "lib_base/align_mode.h"

#include <QHash>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace iw::file_explorer {

enum class SortBy { name, type, size, time };
enum class OrderBy { asc, desc };

// "name", "type", "size", "time" / "asc", "desc"; none for any other text.
QString sortByName(SortBy sort);
QString orderByName(OrderBy order);
std::optional<SortBy> sortByFromName(const QString& name);
std::optional<OrderBy> orderByFromName(const QString& name);
// The localisation key of the sort button's label.
QString sortLabelKey(SortBy sort);

// The collation behind the name order; the text codec's unless a test sets another.
class NameCollation {
public:
    virtual ~NameCollation() = default;
    // Keys compare byte by byte as the collation orders their texts.
    virtual QByteArray sortKey(const QString& text) const = 0;
    virtual bool isDigits(char32_t codePoint) const = 0;
    virtual bool isLetter(char32_t codePoint) const = 0;
    // Frees the collation; later calls are refused.
    virtual void dispose() = 0;
};
using NameCollationFactory = std::function<std::unique_ptr<NameCollation>(const QString& localeTag)>;
// An empty factory restores the text codec's (primary strength, numeric, shifted).
void setNameCollationFactory(NameCollationFactory factory);

// What a name sorts by, made once per name: the class of its first character, its collation
// key and its length.
struct NameKey {
    int type = 4;
    QByteArray collation;
    qsizetype length = 0;
};

// File names compared by class of their first character (digit, letter, ideograph, other),
// then the collator, then length. One per sort; dispose releases its collator.
class FileNameComparator {
public:
    // A collator for the interface locale's tag; throws when the text codec is not ready.
    explicit FileNameComparator(bool ascending);
    ~FileNameComparator();
    FileNameComparator(const FileNameComparator&) = delete;
    FileNameComparator& operator=(const FileNameComparator&) = delete;

    // One call into the collation for the name (a sort makes one key per name, where comparing
    // names would call it for every comparison).
    NameKey key(const QString& name) const;
    int compare(const NameKey& a, const NameKey& b) const;
    void dispose();

private:
    // 1 digit, 2 letter, 3 ideograph, 4 anything else and the empty name.
    int charType(const QString& name) const;

    bool ascending_;
    std::unique_ptr<NameCollation> collation_;
    // charType by first code point: a sort asks it for every name, and its tests are calls into
    // the collation's library.
    mutable QHash<char32_t, int> types_;
};

// The list in the order; the time orders fail when a stat fails.
QCoro::Task<std::vector<FileEntity>> sortEntities(std::vector<FileEntity> entities, SortBy sort, OrderBy order);

}  // namespace iw::file_explorer
