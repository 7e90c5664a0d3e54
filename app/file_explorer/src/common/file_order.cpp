/*
 * Sorts entries by name, type, size or time. sortEntities picks the order; keys are computed once
 * per entry and handed to sortByKey, whose stable sort keeps the arrival order of ties. Name keys
 * come from FileNameComparator through a collation that is released after use, with plain
 * lower-cased paths as the fallback, while size and time first collect their stats in statsOf.
 * Folders lead in every order but newest first by time.
 */
#include "file_explorer/file_order.h"

#include "common/keyed_sort.h"
#include "cross_file/disk_job.h"
#include "cross_file/local_operations.h"

#include "lib_base/interface_locale.h"
#include "text_codec_binding/collator.h"
#include "text_codec_binding/simple.h"

#include <QHash>

#include <algorithm>

namespace iw::file_explorer {
namespace {

// The collation used unless a factory is set. Sort keys and the digit test go through the locale's
// collator, the letter test doesn't.
class TextCodecCollation final : public NameCollation {
public:
    explicit TextCodecCollation(const QString& localeTag) : collator_(text_codec::Collator::forLocale(localeTag)) {}
    QByteArray sortKey(const QString& text) const override { return collator_.sortKey(text); }
    bool isDigits(char32_t codePoint) const override { return collator_.isDigits(static_cast<int>(codePoint)); }
    bool isLetter(char32_t codePoint) const override { return text_codec::simple::isLetter(static_cast<int>(codePoint)); }
    void dispose() override { collator_.dispose(); }

private:
    text_codec::Collator collator_;
};

// A local static is built on first use, so setting a factory from another file's static
// initializer works too.
NameCollationFactory& collationFactory() {
    static NameCollationFactory factory;
    return factory;
}

std::unique_ptr<NameCollation> newCollation(const QString& localeTag) {
    if (collationFactory()) return collationFactory()(localeTag);
    return std::make_unique<TextCodecCollation>(localeTag);
}

bool isIdeograph(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x2A6DF) ||
           (c >= 0xF900 && c <= 0xFAFF);
}

// A surrogate pair counts as one character, so an ideograph beyond U+FFFF is typed as a whole; a
// lone half is returned as it stands, and an empty text gives 0.
char32_t firstCodePoint(const QString& text) {
    if (text.isEmpty()) return 0;
    if (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return text[0].unicode();
}

QString baseName(const QString& path) { return path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1); }

// Folders keep their lower-cased path order (ascending in both directions) ahead of the files.
std::vector<FileEntity> foldersFirst(std::vector<FileEntity> folders, std::vector<FileEntity> files) {
    std::vector<std::pair<QString, FileEntity>> keyed;
    keyed.reserve(folders.size());
    for (FileEntity& folder : folders) keyed.emplace_back(folder.path().toLower(), std::move(folder));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<FileEntity> result;
    result.reserve(keyed.size() + files.size());
    for (auto& entry : keyed) result.push_back(std::move(entry.second));
    for (FileEntity& file : files) result.push_back(std::move(file));
    return result;
}

std::pair<std::vector<FileEntity>, std::vector<FileEntity>> splitFolders(std::vector<FileEntity> entities) {
    std::vector<FileEntity> folders, files;
    for (FileEntity& entity : entities) (entity.isDirectory() ? folders : files).push_back(std::move(entity));
    return {std::move(folders), std::move(files)};
}

void sortByNameWith(std::vector<FileEntity>& entities, const FileNameComparator& comparator) {
    struct Key {
        bool folder;
        NameKey name;
    };
    std::vector<Key> keys;
    keys.reserve(entities.size());
    for (const FileEntity& entity : entities) keys.push_back({entity.isDirectory(), comparator.key(baseName(entity.path()))});
    // Folders lead whichever the direction, because only compare turns its result round for
    // descending.
    sortByKey(entities, keys, [&](const Key& a, const Key& b) {
        if (a.folder != b.folder) return a.folder;
        return comparator.compare(a.name, b.name) < 0;
    });
}

// Compares the code units of the whole path, without a locale, so it needs no collator.
void sortByLowerPath(std::vector<FileEntity>& entities, bool ascending) {
    struct Key {
        bool folder;
        QString path;
    };
    std::vector<Key> keys;
    keys.reserve(entities.size());
    for (const FileEntity& entity : entities) keys.push_back({entity.isDirectory(), entity.path().toLower()});
    sortByKey(entities, keys, [ascending](const Key& a, const Key& b) {
        if (a.folder != b.folder) return a.folder;
        const int order = QString::compare(a.path, b.path);
        return ascending ? order < 0 : order > 0;
    });
}

std::vector<FileEntity> nameOrder(std::vector<FileEntity> entities, bool ascending) {
    std::optional<FileNameComparator> comparator;
    try {
        comparator.emplace(ascending);
        // Keys and comparisons come before the first move of an entry, so a throw from them leaves
        // entities whole for the fallback below.
        sortByNameWith(entities, *comparator);
        comparator->dispose();
        return entities;
    } catch (...) {
        // The text codec is not ready (or failed mid-sort): plain text order, collator released.
        if (comparator) comparator->dispose();
    }
    sortByLowerPath(entities, ascending);
    return entities;
}

std::vector<FileEntity> typeOrder(std::vector<FileEntity> entities, bool ascending) {
    auto [folders, files] = splitFolders(std::move(entities));
    std::vector<QString> keys;
    keys.reserve(files.size());
    for (const FileEntity& file : files) {
        const QString lower = file.path().toLower();
        const qsizetype dot = lower.lastIndexOf(u'.');
        // The dot stays out of the key: "a.PNG" gives "png". A path with no dot is its own key.
        keys.push_back(dot < 0 ? lower : lower.mid(dot + 1));
    }
    sortByKey(files, keys, [ascending](const QString& a, const QString& b) {
        const int order = QString::compare(a, b);
        return ascending ? order < 0 : order > 0;
    });
    return foldersFirst(std::move(folders), std::move(files));
}

// The stats of the entities, the local ones not known yet read in one disk job.
QCoro::Task<std::vector<FileStat>> statsOf(std::vector<FileEntity> entities, bool unreadableAsZero) {
    // Slots are aligned with entities. With 0 known, 1 local, 2 in the cloud and 3 local, toRead
    // holds 1 and 3, and the second stat read lands in slot 3.
    std::vector<FileStat> stats(entities.size());
    std::vector<std::pair<std::size_t, QString>> toRead;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (entities[i].cachedStat()) stats[i] = *entities[i].cachedStat();
        else if (!entities[i].isCloud()) toRead.emplace_back(i, entities[i].path());
    }
    if (!toRead.empty()) {
        QCoro::Task<std::vector<FileStat>> reading = onDisk([toRead] {
            std::vector<FileStat> read;
            read.reserve(toRead.size());
            for (const auto& entry : toRead) read.push_back(local::statNow(entry.second));
            return read;
        });
        const std::vector<FileStat> read = co_await std::move(reading);
        for (std::size_t k = 0; k < toRead.size(); ++k) stats[toRead[k].first] = read[k];
    }
    for (std::size_t i = 0; i < entities.size(); ++i) {
        // What is left are cloud entries without a known stat, asked one after another.
        if (entities[i].cachedStat() || !entities[i].isCloud()) continue;
        // Without the flag a failing cloud stat ends the whole sort with its exception.
        if (!unreadableAsZero) {
            QCoro::Task<FileStat> reading = entities[i].stat();
            stats[i] = co_await std::move(reading);
            continue;
        }
        try {
            QCoro::Task<FileStat> reading = entities[i].stat();
            stats[i] = co_await std::move(reading);
        } catch (...) {
            stats[i].size = 0;
        }
    }
    co_return stats;
}

QCoro::Task<std::vector<FileEntity>> sizeOrder(std::vector<FileEntity> entities, bool ascending) {
    auto [folders, files] = splitFolders(std::move(entities));
    // files goes in as a copy, since the entries themselves are still needed for the sort after
    // the wait.
    QCoro::Task<std::vector<FileStat>> reading = statsOf(files, true);
    const std::vector<FileStat> stats = co_await std::move(reading);
    std::vector<std::int64_t> sizes;
    sizes.reserve(stats.size());
    // A negative size counts as 0, so such a file ties with empty ones.
    for (const FileStat& stat : stats) sizes.push_back(std::max<std::int64_t>(stat.size, 0));
    sortByKey(files, sizes, [ascending](std::int64_t a, std::int64_t b) {
        return ascending ? a < b : a > b;
    });
    co_return foldersFirst(std::move(folders), std::move(files));
}

QCoro::Task<std::vector<FileEntity>> dateOrder(std::vector<FileEntity> entities, bool ascending) {
    QCoro::Task<std::vector<FileStat>> reading = statsOf(entities, false);
    const std::vector<FileStat> stats = co_await std::move(reading);
    struct Key {
        bool folder;
        qint64 modified;
    };
    std::vector<Key> keys;
    keys.reserve(entities.size());
    // An invalid time counts as 0, the epoch, and so sorts as older than files changed after 1970
    // began.
    for (std::size_t i = 0; i < entities.size(); ++i)
        keys.push_back({entities[i].isDirectory(), stats[i].modified.isValid() ? stats[i].modified.toMSecsSinceEpoch() : 0});
    // Oldest first with folders first; newest first is its exact reverse, files first.
    sortByKey(entities, keys, [ascending](const Key& a, const Key& b) {
        // Swapping the sides keeps the order strict: equal entries compare false both ways, as
        // stable_sort demands. Negating the result would call both smaller.
        const Key& first = ascending ? a : b;
        const Key& second = ascending ? b : a;
        if (first.folder != second.folder) return first.folder;
        return first.modified < second.modified;
    });
    co_return entities;
}

}  // namespace

// These names are read back by sortByFromName and end up in sortLabelKey's translation keys, so
// changing one changes both.
QString sortByName(SortBy sort) {
    switch (sort) {
    case SortBy::name: return QStringLiteral("name");
    case SortBy::type: return QStringLiteral("type");
    case SortBy::size: return QStringLiteral("size");
    case SortBy::time: return QStringLiteral("time");
    }
    return QStringLiteral("name");
}

QString orderByName(OrderBy order) { return order == OrderBy::asc ? QStringLiteral("asc") : QStringLiteral("desc"); }

std::optional<SortBy> sortByFromName(const QString& name) {
    for (SortBy sort : {SortBy::name, SortBy::type, SortBy::size, SortBy::time})
        if (sortByName(sort) == name) return sort;
    return std::nullopt;
}

std::optional<OrderBy> orderByFromName(const QString& name) {
    for (OrderBy order : {OrderBy::asc, OrderBy::desc})
        if (orderByName(order) == name) return order;
    return std::nullopt;
}

QString sortLabelKey(SortBy sort) { return QStringLiteral("file_explorer_file_order_") + sortByName(sort); }

// Counts for comparators built from now on; those in use keep their collation. An empty factory
// brings TextCodecCollation back.
void setNameCollationFactory(NameCollationFactory factory) { collationFactory() = std::move(factory); }

FileNameComparator::FileNameComparator(bool ascending)
    : ascending_(ascending), collation_(newCollation(interfaceLocale().bcp47Name())) {}

FileNameComparator::~FileNameComparator() { dispose(); }

// May run twice, as nameOrder calls it and the destructor again. Afterwards key can't be used, for
// it needs collation_, while compare works on finished keys alone.
void FileNameComparator::dispose() {
    if (collation_) collation_->dispose();
    collation_.reset();
    types_.clear();
}

// Groups names by first character: digits 1, letters 2, ideographs 3, the rest and the empty name
// 4, so "9.txt", "apple", "中" and "_x" ascend in that order.
int FileNameComparator::charType(const QString& name) const {
    const char32_t first = firstCodePoint(name);
    if (name.isEmpty()) return 4;
    // Names that begin alike are typed once. types_ changes inside const methods, so a comparator
    // belongs to one thread at a time.
    if (const auto known = types_.constFind(first); known != types_.cend()) return *known;
    // Ideographs are tested before letters because Unicode counts them as letters too; the other
    // way round they could land in group 2.
    const int type = collation_->isDigits(first) ? 1 : isIdeograph(first) ? 3 : collation_->isLetter(first) ? 2 : 4;
    types_.insert(first, type);
    return type;
}

NameKey FileNameComparator::key(const QString& name) const {
    const int type = charType(name);
    return {type, collation_->sortKey(name), name.size()};
}

int FileNameComparator::compare(const NameKey& a, const NameKey& b) const {
    // The group outweighs the text: a digit against an ideograph gives 1 - 3 = -2, and the sort
    // keys aren't looked at.
    int result = a.type - b.type;
    // Byte order of the keys (unsigned, as memcmp) is the collator's order of the names.
    if (result == 0) result = std::clamp(a.collation.compare(b.collation), -1, 1);
    // Names the collator holds equal are told apart by length, shorter first when ascending.
    if (result == 0) result = a.length < b.length ? -1 : (a.length > b.length ? 1 : 0);
    return ascending_ ? result : -result;
}

// Name and type need no stats and finish without waiting; size and time wait for statsOf.
QCoro::Task<std::vector<FileEntity>> sortEntities(std::vector<FileEntity> entities, SortBy sort, OrderBy order) {
    const bool ascending = order == OrderBy::asc;
    switch (sort) {
    case SortBy::name: co_return nameOrder(std::move(entities), ascending);
    case SortBy::type: co_return typeOrder(std::move(entities), ascending);
    case SortBy::size: {
        QCoro::Task<std::vector<FileEntity>> sorting = sizeOrder(std::move(entities), ascending);
        co_return co_await std::move(sorting);
    }
    case SortBy::time: {
        QCoro::Task<std::vector<FileEntity>> sorting = dateOrder(std::move(entities), ascending);
        co_return co_await std::move(sorting);
    }
    }
    co_return entities;
}

}  // namespace iw::file_explorer
