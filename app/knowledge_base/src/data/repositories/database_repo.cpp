/*
 * Stores knowledge entries and their bases, computes their digests and tells the sync side about
 * local changes. Writes of several steps copy the DAOs and arguments into a closure and hand it to
 * the executor's transaction; the coroutines at the top then work through DAOs bound to that
 * transaction. Their results come back through a shared cell, because a transaction body returns
 * no value. Notices follow a write that touched a row, though updates of content, lock or page
 * send none themselves. A store can also be bound to a running transaction, so that several calls
 * commit together.
 */
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/sync/knowledge_sync_manager.h"

#include "knowledge_base/core/exceptions/knowledge_exceptions.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

#include "core/clock.h"
#include "lib_base/database/knowledge_pages.h"
#include "lib_base/database/table_writes.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::knowledge_base {
namespace {

// The first candidate whose metadata holds exactly the identifier (the candidates' pattern also
// matches where the identifier is only part of a value).
QCoro::Task<std::optional<db::KnowledgeData>> firstWithIdentifier(QCoro::Task<std::vector<db::KnowledgeData>> selecting, QString identifier) {
    for (const db::KnowledgeData& entry : co_await std::move(selecting)) {
        // Entries without metadata, or with metadata that does not parse to an object, cannot
        // match and are passed over rather than ending the search.
        if (!entry.metadata) continue;
        const std::optional<nlohmann::ordered_json> object = db::parseMetadataObject(*entry.metadata);
        if (!object) continue;
        const auto found = object->find("unique_identifier");
        // The type test must come before get: asking for a string from a number or an array
        // throws. With identifier "ab", a stored "abc" may be a candidate but fails this
        // comparison.
        if (found != object->end() && found->is_string() && QString::fromStdString(found->get<std::string>()) == identifier)
            co_return entry;
    }
    co_return std::nullopt;
}

using db::KnowledgeBaseCompanion;
using db::KnowledgeCompanion;
using db::KnowledgeData;
using db::KnowledgeRecordState;
using db::KnowledgeSyncStatus;

// An empty optional becomes an absent value, which is not the same as a present value holding
// null.
template <class T>
db::Value<std::optional<T>> givenOnly(const std::optional<T>& value) {
    return value ? db::Value<std::optional<T>>(value) : db::Value<std::optional<T>>::absent();
}

// For log lines only; the word "null" must not reach a stored field.
QString optionalText(const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); }

// A new entry's row: added and unsynced, its digest over the given values.
KnowledgeCompanion newEntryRow(const QString& content, const QString& attribute, std::int64_t sourceType, const NewKnowledge& optional,
                               TimePoint now) {
    // The sort page is worked out from the same source page and metadata that go into the row, so
    // an entry's position follows the values it is stored with.
    const std::int64_t sortPage = db::knowledgeSortPage(sourceType, optional.sourcePage, optional.metadata);
    const QString digest = genKnowledgeMd5(content, attribute, sourceType, optional.sourcePath, optional.metadata,
                                           optional.commentStr, optional.commentHandwriteName);
    // The two times fall back to now separately: an import that gives only a creation time keeps
    // it and gets now as its modification time.
    return KnowledgeCompanion::insert(content, attribute, sourceType, digest, KnowledgeRecordState::added, KnowledgeSyncStatus::unsynced,
                                      optional.creationTime.value_or(now), optional.lastModifiedTime.value_or(now),
                                      db::KnowledgeInsertOptions{.sourcePath = givenOnly(optional.sourcePath),
                                                                 .sortPage = sortPage,
                                                                 .metadata = givenOnly(optional.metadata),
                                                                 .commentStr = givenOnly(optional.commentStr),
                                                                 .commentHandwriteName = givenOnly(optional.commentHandwriteName),
                                                                 .sourcePage = givenOnly(optional.sourcePage)});
}

// The insert of addKnowledge; the create notice goes as soon as the row is back.
QCoro::Task<> addInside(KnowledgeDao entries, KnowledgeBaseDao bases, std::shared_ptr<KnowledgeChangeNotifier> notifier,
                        QString content, QString attribute, std::int64_t sourceType, NewKnowledge optional, TimePoint now,
                        std::shared_ptr<std::optional<KnowledgeData>> added, db::SqlExecutor inner) {
    // The base is looked up inside the transaction, and a missing one leaves the entry without a
    // base. The attribute has to be cleared before the row is built, since it goes into both the
    // column and the digest. For an unknown "x", both see empty text.
    QCoro::Task<std::optional<db::KnowledgeBaseData>> finding = bases.within(inner).getByUniqueAttribute(attribute);
    if (!co_await std::move(finding)) attribute.clear();
    const KnowledgeCompanion row = newEntryRow(content, attribute, sourceType, optional, now);
    // The insert returns the stored row, whose id the notice needs.
    QCoro::Task<KnowledgeData> inserting = entries.within(inner).insertKnowledge(row);
    *added = co_await std::move(inserting);
    notifier->notifyLocalKnowledgeChange((*added)->id, SyncOperation::create);
}

// Merges the given changes with the stored entry and writes only the changed columns, plus time
// and state. All parameters are taken by value: the coroutine's frame then owns them and does not
// depend on the closure that started it.
QCoro::Task<> updateInside(KnowledgeDao entries, KnowledgeBaseDao bases, ConsolePrinter print, std::int64_t id,
                           KnowledgeChanges changes, std::shared_ptr<std::int64_t> written, db::SqlExecutor inner) {
    const TimePoint now = iw::clock().now();
    const KnowledgeDao dao = entries.within(inner);
    QCoro::Task<std::optional<KnowledgeData>> reading = dao.getKnowledgeById(id);
    const std::optional<KnowledgeData> stored = co_await std::move(reading);
    // Must stay ahead of the digest, which fills the fields that were not given from the stored
    // entry.
    if (!stored) throw KnowledgeNotFoundException(id);
    // An empty attribute means "no base" and needs no lookup. One that matches no base is turned
    // into empty text here, before the digest and the column take it, so that both agree.
    if (changes.knowledgeBaseUniqueAttribute && !changes.knowledgeBaseUniqueAttribute->isEmpty()) {
        QCoro::Task<std::optional<db::KnowledgeBaseData>> finding = bases.within(inner).getByUniqueAttribute(*changes.knowledgeBaseUniqueAttribute);
        if (!co_await std::move(finding)) changes.knowledgeBaseUniqueAttribute = QString();
    }
    KnowledgeCompanion row;
    // Only these four changes lead to a new digest. A call that gives just handwriteMD5 leaves
    // dataMD5 out of the row, so the stored digest stays.
    if (changes.content || changes.commentStr || changes.metadata || changes.knowledgeBaseUniqueAttribute) {
        // The stored handwriting name, also when a new one comes in the same call.
        const QString digest = genKnowledgeMd5(changes.content.value_or(stored->content),
                                               changes.knowledgeBaseUniqueAttribute.value_or(stored->knowledgeBaseUniqueAttribute),
                                               stored->sourceType, stored->sourcePath,
                                               changes.metadata ? changes.metadata : stored->metadata,
                                               changes.commentStr ? changes.commentStr : stored->commentStr,
                                               stored->commentHandwriteName);
        row.dataMD5 = digest;
        print(QStringLiteral("updateKnowledge dataMd5: ") + digest);
    }
    // A field that was not given is left out of the row and keeps its stored value. An empty
    // optional therefore means "unchanged", and a comment is cleared with empty text instead.
    if (changes.content) row.content = *changes.content;
    if (changes.commentStr) row.commentStr = changes.commentStr;
    if (changes.metadata) row.metadata = changes.metadata;
    if (changes.knowledgeBaseUniqueAttribute) row.knowledgeBaseUniqueAttribute = *changes.knowledgeBaseUniqueAttribute;
    if (changes.handwriteMD5) row.handwriteMD5 = changes.handwriteMD5;
    if (changes.commentHandwriteName) row.commentHandwriteName = changes.commentHandwriteName;
    // Set on each call, even when no field was given, so the entry counts as modified and waiting
    // for sync afterwards.
    row.lastModifiedTime = now;
    row.state = KnowledgeRecordState::modified;
    row.syncState = KnowledgeSyncStatus::unsynced;
    QCoro::Task<std::int64_t> updating = dao.updateKnowledge(id, row);
    *written = co_await std::move(updating);
}

// Reads the entry, flips the one flag and writes the row back within the same transaction, so the
// other values written are those just read. Time, state and digest are not changed here: locking
// does not mark the entry as edited.
QCoro::Task<> lockInside(KnowledgeDao entries, std::int64_t id, bool lock, std::shared_ptr<std::int64_t> written,
                         db::SqlExecutor inner) {
    const KnowledgeDao dao = entries.within(inner);
    QCoro::Task<std::optional<KnowledgeData>> reading = dao.getKnowledgeById(id);
    std::optional<KnowledgeData> stored = co_await std::move(reading);
    // A missing entry ends the call with an exception, not with a count of 0.
    if (!stored) throw KnowledgeNotFoundException(id);
    stored->syncLock = lock;
    QCoro::Task<std::int64_t> updating = dao.updateKnowledge(id, stored->toCompanion());
    *written = co_await std::move(updating);
}

// Marks the base's entries as deleted, then deletes the base, all in one transaction. The returned
// count is that of the base alone and does not include the entries.
QCoro::Task<> deleteBaseInside(KnowledgeDao entries, KnowledgeBaseDao bases, std::int64_t baseId,
                               std::shared_ptr<std::int64_t> written, db::SqlExecutor inner) {
    const KnowledgeBaseDao baseDao = bases.within(inner);
    const KnowledgeDao dao = entries.within(inner);
    QCoro::Task<std::optional<db::KnowledgeBaseData>> finding = baseDao.getById(baseId);
    const std::optional<db::KnowledgeBaseData> base = co_await std::move(finding);
    // The check has to come first, because the entries are found through the base's unique
    // attribute and not through its id.
    if (!base) throw KnowledgeBaseNotFoundException();
    QCoro::Task<std::vector<KnowledgeData>> selecting = dao.getByBaseUniqueAttribute(base->uniqueAttribute);
    for (const KnowledgeData& entry : co_await std::move(selecting)) {
        // Only state and digest are set, so content and metadata remain in the row of a deleted
        // entry.
        KnowledgeCompanion row;
        row.state = KnowledgeRecordState::deleted;
        row.dataMD5 = genKnowledgeMd5(entry.content, base->uniqueAttribute, entry.sourceType, entry.sourcePath, entry.metadata,
                                      entry.commentStr, entry.commentHandwriteName);
        // Each update is awaited before the next one starts, and the last before the base goes.
        QCoro::Task<std::int64_t> updating = dao.updateKnowledge(entry.id, row);
        co_await std::move(updating);
    }
    QCoro::Task<std::int64_t> deleting = baseDao.deleteById(baseId);
    *written = co_await std::move(deleting);
}

}  // namespace

// init reads the registry from collaborators_, so the member has to be set before the body runs.
DatabaseRepo::DatabaseRepo(Collaborators collaborators) : collaborators_(std::move(collaborators)) { init(); }

// The local static is built on the first call, and the language guarantees that this happens once
// even with several threads. The database must be in the registry by then, as init looks it up.
DatabaseRepo& DatabaseRepo::instance() {
    // The process's store tells the process's knowledge sync of every change it writes.
    static DatabaseRepo repo(Collaborators{.notifier = knowledgeSyncNotifier()});
    return repo;
}

// Fills the two DAO optionals from the database. The accessors dereference them without a test, so
// nothing may use a DAO before this has run.
void DatabaseRepo::init() {
    database_ = collaborators_.registry->find<db::AppDatabase>();
    _baseDao.emplace(database_);
    _knowledgeDao.emplace(database_);
}

// Returns a copy whose DAOs and inner executor belong to the given transaction; this store itself
// stays as it was. The copy shares the notifier, so its changes are announced to the same
// receiver.
DatabaseRepo DatabaseRepo::within(const db::SqlExecutor& inner) const {
    DatabaseRepo bound = *this;
    bound.inner_ = inner;
    bound._baseDao.emplace(baseDao().within(inner));
    bound._knowledgeDao.emplace(knowledgeDao().within(inner));
    return bound;
}

// Runs the body with a store bound to the transaction. Work that is to commit or roll back with
// the rest must go through that argument, not through the outer store. The closure holds a copy of
// this store, so it does not depend on this object staying alive.
QCoro::Task<> DatabaseRepo::inTransaction(std::function<QCoro::Task<>(DatabaseRepo inner)> body) const {
    return executor().transaction([store = *this, body = std::move(body)](const db::SqlExecutor& inner) { return body(store.within(inner)); });
}

const KnowledgeDao& DatabaseRepo::knowledgeDao() const { return *_knowledgeDao; }
const KnowledgeBaseDao& DatabaseRepo::baseDao() const { return *_baseDao; }

// The id decides: without one a base is inserted, with one that base is updated. Both ways the
// notice goes out only after the awaited write, so a write that throws announces nothing.
QCoro::Task<db::KnowledgeBaseData> DatabaseRepo::writeBase(QString name, std::optional<QString> description,
                                                           std::optional<std::int64_t> id, std::optional<QString> lastUniqueAttribute,
                                                           std::optional<QString> uniqueAttribute) {
    const TimePoint now = iw::clock().now();
    const std::shared_ptr<KnowledgeChangeNotifier> notifier = collaborators_.notifier;
    if (!id) {
        // Made only when none is given: making one needs the installation's client id.
        const QString attribute = uniqueAttribute ? *uniqueAttribute : generateUniqueAttribute();
        // The same attribute goes into the column and the digest, so it is fixed once above;
        // generating it twice would give two different keys.
        const KnowledgeBaseCompanion row =
            KnowledgeBaseCompanion::insert(attribute, name, genKnowledgeBaseMd5(attribute, name, description), description,
                                           KnowledgeRecordState::added, KnowledgeSyncStatus::unsynced, now, now);
        QCoro::Task<db::KnowledgeBaseData> inserting = baseDao().insertKnowledgeBase(row);
        const db::KnowledgeBaseData stored = co_await std::move(inserting);
        notifier->notifyLocalBaseChange(stored.id, SyncOperation::create);
        co_return stored;
    }
    // The unique attribute is not written on an update. lastUniqueAttribute serves only the
    // digest, so the caller has to pass the base's current one, and uniqueAttribute is ignored.
    KnowledgeBaseCompanion row;
    row.name = name;
    row.description = description;
    row.dataMD5 = genKnowledgeBaseMd5(lastUniqueAttribute, name, description);
    row.state = KnowledgeRecordState::modified;
    row.syncState = KnowledgeSyncStatus::unsynced;
    row.lastModifiedTime = now;
    QCoro::Task<db::KnowledgeBaseData> updating = baseDao().updateById(*id, row);
    const db::KnowledgeBaseData stored = co_await std::move(updating);
    notifier->notifyLocalBaseChange(*id, SyncOperation::update);
    co_return stored;
}

// Passes neither a description nor a unique attribute, so a new base gets a generated key and the
// digest covers only attribute and name.
QCoro::Task<db::KnowledgeBaseData> DatabaseRepo::insertOrUpdateKnowledgeBase(QString name, std::optional<std::int64_t> id,
                                                                             std::optional<QString> lastUniqueAttribute) {
    return writeBase(std::move(name), std::nullopt, id, std::move(lastUniqueAttribute), std::nullopt);
}

QCoro::Task<db::KnowledgeBaseData> DatabaseRepo::importKnowledgeBase(QString name, std::optional<QString> description,
                                                                     std::optional<std::int64_t> id,
                                                                     std::optional<QString> lastUniqueAttribute,
                                                                     std::optional<QString> uniqueAttribute) {
    const QString fields = QStringList{name, optionalText(description), optionalText(uniqueAttribute),
                                       id ? QString::number(*id) : QStringLiteral("null"), optionalText(lastUniqueAttribute)}
                               .join(u' ');
    collaborators_.print(QStringLiteral("importKnowledgeBase ") + fields);
    // An import that updates prints two lines, one for the call and one for the update; an insert
    // prints only the first.
    if (id) collaborators_.print(QStringLiteral("update ") + fields);
    return writeBase(std::move(name), std::move(description), id, std::move(lastUniqueAttribute), std::move(uniqueAttribute));
}

QCoro::Task<std::int64_t> DatabaseRepo::deleteKnowledgeBaseWithItems(std::int64_t baseId) {
    // The transaction's body returns no value, so the count comes out through this shared cell. It
    // starts at 0 and is held by both the closure and this coroutine.
    const auto written = std::make_shared<std::int64_t>(0);
    QCoro::Task<> deleting = executor().transaction(
        [entries = knowledgeDao(), bases = baseDao(), baseId, written](const db::SqlExecutor& inner) {
            return deleteBaseInside(entries, bases, baseId, written, inner);
        });
    co_await std::move(deleting);
    // Sent after the transaction has ended, and only if the base was deleted. The entries marked
    // with it get no notices of their own.
    if (*written > 0) collaborators_.notifier->notifyLocalBaseChange(baseId, SyncOperation::delete_);
    co_return *written;
}

// Inserts an entry after checking its base, and returns the stored row. An unknown base attribute
// is no error: the entry is stored without a base.
QCoro::Task<KnowledgeData> DatabaseRepo::addKnowledge(QString content, QString knowledgeBaseUniqueAttribute, std::int64_t sourceType,
                                                      NewKnowledge optional) {
    // Taken before the transaction starts, so waiting for the database does not shift the entry's
    // times.
    const TimePoint now = iw::clock().now();
    const auto added = std::make_shared<std::optional<KnowledgeData>>();
    QCoro::Task<> adding = executor().transaction(
        [entries = knowledgeDao(), bases = baseDao(), notifier = collaborators_.notifier, content, knowledgeBaseUniqueAttribute,
         sourceType, optional, now, added](const db::SqlExecutor& inner) {
            return addInside(entries, bases, notifier, content, knowledgeBaseUniqueAttribute, sourceType, optional, now, added, inner);
        });
    co_await std::move(adding);
    // First through the shared pointer, then through the optional. The optional is filled here,
    // because addInside either sets it or throws, and a throw leaves at the await above.
    co_return **added;
}

// Skips the lookup that addKnowledge makes: the caller must already know that the base exists, as
// the attribute is stored unchecked. It is a single insert, so it opens no transaction of its own,
// and it returns just the id.
QCoro::Task<std::int64_t> DatabaseRepo::addKnowledgeToLiveBase(QString content, QString liveUniqueAttribute, std::int64_t sourceType,
                                                              NewKnowledge optional) {
    const KnowledgeCompanion row = newEntryRow(content, liveUniqueAttribute, sourceType, optional, iw::clock().now());
    QCoro::Task<std::int64_t> inserting = db::insertRow<db::KnowledgeTable>(executor(), row);
    const std::int64_t id = co_await std::move(inserting);
    collaborators_.notifier->notifyLocalKnowledgeChange(id, SyncOperation::create);
    co_return id;
}

// Returns the number of rows written and throws KnowledgeNotFoundException for an unknown id. No
// notice is sent from here; moveKnowledge sends its own once the count is back.
QCoro::Task<std::int64_t> DatabaseRepo::updateKnowledge(std::int64_t id, KnowledgeChanges changes) {
    collaborators_.print(QStringLiteral("updateKnowledge %1 %2 %3 %4")
                             .arg(id)
                             .arg(optionalText(changes.content), optionalText(changes.commentStr), optionalText(changes.metadata)));
    const auto written = std::make_shared<std::int64_t>(0);
    QCoro::Task<> updating = executor().transaction(
        [entries = knowledgeDao(), bases = baseDao(), print = collaborators_.print, id, changes, written](const db::SqlExecutor& inner) {
            return updateInside(entries, bases, print, id, changes, written, inner);
        });
    co_await std::move(updating);
    co_return *written;
}

// Changes only the lock and sends no notice. Its log line has the same label as updateKnowledge
// and differs in its values, such as "updateKnowledge 5 true".
QCoro::Task<std::int64_t> DatabaseRepo::updateKnowledgeLock(std::int64_t id, bool lock) {
    collaborators_.print(QStringLiteral("updateKnowledge %1 %2").arg(id).arg(lock ? QStringLiteral("true") : QStringLiteral("false")));
    const auto written = std::make_shared<std::int64_t>(0);
    QCoro::Task<> locking = executor().transaction(
        [entries = knowledgeDao(), id, lock, written](const db::SqlExecutor& inner) { return lockInside(entries, id, lock, written, inner); });
    co_await std::move(locking);
    co_return *written;
}

// Moves an entry by updating its base attribute, which also renews the digest. If the target
// matches no base, updateInside stores empty text and the entry ends up without one.
QCoro::Task<std::int64_t> DatabaseRepo::moveKnowledge(std::int64_t id, QString targetUniqueAttribute) {
    QCoro::Task<std::optional<KnowledgeData>> reading = knowledgeDao().getKnowledgeById(id);
    const std::optional<KnowledgeData> stored = co_await std::move(reading);
    if (!stored) throw KnowledgeNotFoundException(id);
    // Moving an entry to the base it is already in returns 0 at once, so its modification time and
    // sync state stay untouched and no notice goes out.
    if (stored->knowledgeBaseUniqueAttribute == targetUniqueAttribute) co_return 0;
    QCoro::Task<std::int64_t> updating = updateKnowledge(id, KnowledgeChanges{.knowledgeBaseUniqueAttribute = targetUniqueAttribute});
    const std::int64_t written = co_await std::move(updating);
    if (written > 0) collaborators_.notifier->notifyLocalKnowledgeChange(id, SyncOperation::update);
    co_return written;
}

QCoro::Task<std::int64_t> DatabaseRepo::deleteKnowledgeById(std::int64_t id) {
    QCoro::Task<std::int64_t> deleting = knowledgeDao().deleteById(id);
    const std::int64_t written = co_await std::move(deleting);
    // A count of 0 means that no row matched, and then there is nothing to announce.
    if (written > 0) collaborators_.notifier->notifyLocalKnowledgeChange(id, SyncOperation::delete_);
    co_return written;
}

QCoro::Task<std::int64_t> DatabaseRepo::deleteKnowledgeByIds(std::vector<std::int64_t> ids) {
    QCoro::Task<std::int64_t> deleting = knowledgeDao().deleteByIds(ids);
    const std::int64_t written = co_await std::move(deleting);
    // One notice covers the whole request and names all ids asked for, not just those deleted. If
    // {3, 7} is given and only 3 exists, the notice still names both.
    if (written > 0) collaborators_.notifier->notifyLocalKnowledgeChange(ids, SyncOperation::delete_);
    co_return written;
}

// Moves the entries of a renamed document to its new path, row by row and without a common
// transaction. The result is 0 in each case and is not a row count.
QCoro::Task<std::int64_t> DatabaseRepo::updateKnowledgePath(QString oldPath, QString newPath) {
    const KnowledgeDao dao = knowledgeDao();
    const std::shared_ptr<KnowledgeChangeNotifier> notifier = collaborators_.notifier;
    const ConsolePrinter print = collaborators_.print;
    QCoro::Task<std::vector<KnowledgeData>> selecting = dao.getBySourcePathNewestFirst(oldPath);
    const std::vector<KnowledgeData> found = co_await std::move(selecting);
    QStringList contents;
    for (const KnowledgeData& entry : found) contents << entry.content;
    print(QStringLiteral("updateKnowledgePath  ") + contents.join(QStringLiteral(", ")));
    for (const KnowledgeData& entry : found) {
        // The digest keeps the path the entry had: every device's own watcher follows the rename.
        const QString digest = genKnowledgeMd5(entry.content, entry.knowledgeBaseUniqueAttribute, entry.sourceType, entry.sourcePath,
                                               entry.metadata, entry.commentStr, entry.commentHandwriteName);
        KnowledgeCompanion row;
        // Path and digest are the only columns written, so state, sync state and modification time
        // stay as they are.
        row.sourcePath = std::optional<QString>(newPath);
        row.dataMD5 = digest;
        print(QStringLiteral("updateKnowledgePath %1 %2 %3 %4").arg(oldPath, newPath, digest, entry.content));
        // The old path goes along with the id because the list was read earlier and the entry may
        // have changed since. Only an entry for which a row was written is announced.
        QCoro::Task<std::int64_t> updating = dao.updateKnowledgeAtPath(entry.id, oldPath, row);
        if (co_await std::move(updating) > 0) notifier->notifyLocalKnowledgeChange(entry.id, SyncOperation::update);
    }
    co_return 0;
}

// The DAO narrows the rows down by pattern, and firstWithIdentifier then makes the exact
// comparison in memory. No match gives an empty result, not an exception.
QCoro::Task<std::optional<KnowledgeData>> DatabaseRepo::getKnowledgeByUniqueId(QString identifier) const {
    return firstWithIdentifier(knowledgeDao().getByUniqueIdentifierCandidates(identifier), identifier);
}

QCoro::Task<std::optional<KnowledgeData>> DatabaseRepo::getKnowledgeByUniqueIdIncludeDeleted(QString identifier) const {
    return firstWithIdentifier(knowledgeDao().getByUniqueIdentifierCandidatesIncludeDeleted(identifier), identifier);
}

// Writes the entry as it is handed over: digest, state and times are not worked out again, so the
// caller must have set them.
QCoro::Task<std::int64_t> DatabaseRepo::updateKnowledgeDirect(KnowledgeData entry) {
    db::KnowledgeCompanion row = entry.toCompanion();
    // The id selects the row and is left out of the columns to write.
    row.id = db::Value<std::int64_t>::absent();
    QCoro::Task<std::int64_t> updating = knowledgeDao().updateKnowledge(entry.id, std::move(row));
    const std::int64_t written = co_await std::move(updating);
    if (written > 0) collaborators_.notifier->notifyLocalKnowledgeChange(entry.id, SyncOperation::update);
    co_return written;
}

// The source page is not part of the digest, so dataMD5 can stay. State and modification time stay
// too, and no notice is sent.
QCoro::Task<std::int64_t> DatabaseRepo::updateKnowledgePage(KnowledgeData entry, QString page) {
    db::KnowledgeCompanion row;
    row.sourcePage = std::optional<QString>(std::move(page));
    return knowledgeDao().updateKnowledge(entry.id, std::move(row));
}

// Loads the entries in one query and then puts them into the order that _sortKnowledgeIds works
// out on a worker thread. Ids without a row are missing from the query's result, so the list can
// be shorter than the request.
QCoro::Task<std::vector<KnowledgeData>> DatabaseRepo::getKnowledgeListByIds(std::vector<std::int64_t> ids) const {
    if (ids.empty()) co_return std::vector<KnowledgeData>{};
    QCoro::Task<std::vector<KnowledgeData>> selecting = knowledgeDao().selectByIds(ids);
    const std::vector<KnowledgeData> rows = co_await std::move(selecting);
    if (rows.empty()) co_return std::vector<KnowledgeData>{};
    // Keyed by id, so that the sorted ids can be turned back into rows without searching the list
    // each time.
    std::map<std::int64_t, KnowledgeData> byId;
    std::vector<std::int64_t> foundIds;
    for (const KnowledgeData& row : rows) {
        byId.emplace(row.id, row);
        foundIds.push_back(row.id);
    }
    // The worker gets copies of both lists and shares nothing with this thread.
    QFuture<std::vector<std::int64_t>> sorting =
        QtConcurrent::run([requested = ids, found = std::move(foundIds)] { return KnowledgeDao::_sortKnowledgeIds(requested, found); });
    const std::vector<std::int64_t> ordered = co_await std::move(sorting);
    std::vector<KnowledgeData> result;
    result.reserve(ordered.size());
    // at throws for an unknown id, so this relies on the sort returning only ids from the found
    // list.
    for (const std::int64_t id : ordered) result.push_back(byId.at(id));
    co_return result;
}

KnowledgeQuery<KnowledgeList> DatabaseRepo::getKnowledgeByBook(QString sourcePath, std::optional<std::int64_t> pageSortOrder) const {
    // No order given counts as ascending, like 1; other values are logged as descending. This flag
    // shapes only the log line: null prints "pageOrder:1 /null" with asc, 2 prints "pageOrder:2
    // /2" with desc. The DAO gets the value as it was given.
    const bool ascending = !pageSortOrder || *pageSortOrder == 1;
    collaborators_.print(QStringLiteral("getKnowledgeByBook book:%1 , pageOrder:%2 /%3, orderingMode:%4")
                             .arg(sourcePath, ascending ? QStringLiteral("1") : QString::number(*pageSortOrder),
                                  pageSortOrder ? QString::number(*pageSortOrder) : QStringLiteral("null"),
                                  ascending ? QStringLiteral("asc") : QStringLiteral("desc")));
    return knowledgeDao().byBook(std::move(sourcePath), pageSortOrder);
}

// Goes from the newest entry to older ones and stops at the first author that is not empty. If the
// newest has none and the next has "Ann", the result is "Ann".
QCoro::Task<std::optional<QString>> DatabaseRepo::getLastDocAuthor(QString sourcePath) const {
    QCoro::Task<std::vector<KnowledgeData>> selecting = knowledgeDao().getBySourcePathNewestFirst(std::move(sourcePath));
    for (const KnowledgeData& entry : co_await std::move(selecting)) {
        const std::optional<QString> author = KnowledgeExtension::author(entry);
        if (author && !author->isEmpty()) co_return author;
    }
    co_return std::nullopt;
}

}  // namespace iw::knowledge_base
