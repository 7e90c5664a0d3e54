/*
 * Files one parsed entry into the store: leaves it out, overwrites the row with the same unique
 * identifier, or creates a new row. _processKnowledgeItem makes that choice and resolves the
 * target base only once it is going to write, because resolving can itself create, rename or bring
 * back a base. The identifier index and the base cache are optional; where one is null, the repo
 * is asked instead. Fields are brought to their stored form on the way: long texts are cut and
 * document pages are counted from zero.
 */
#include "knowledge_base/core/utils/knowledge_import_export_utils.h"

#include "present_text.h"

#include "knowledge_base/core/utils/import_base_cache.h"
#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/sync/core/knowledge_extension.h"
#include "knowledge_base/sync/core/server_values.h"

#include "core/clock.h"

#include <QFileInfo>
#include <QUuid>

namespace iw::knowledge_base {
namespace {

using Json = nlohmann::ordered_json;
using db::KnowledgeRecordState;

// These limits count QString units, which are UTF-16, so a character outside the basic plane
// counts as two.
constexpr qsizetype kMaxContent = 15000;
constexpr qsizetype kMaxComment = 2000;
constexpr qsizetype kMaxAuthor = 150;
constexpr qsizetype kMaxCategoryName = 150;

QString limitedContent(const QString& content) {
    // Trimmed before it is measured, so blanks around the text do not use up the limit: 15010
    // characters, 20 of them trailing blanks, lose the blanks and nothing else.
    const QString trimmed = content.trimmed();
    if (trimmed.size() <= kMaxContent) return trimmed;
    logd(QStringLiteral("Content too long, truncated. Length: %1, Max: %2").arg(trimmed.size()).arg(kMaxContent));
    return trimmed.left(kMaxContent);
}

QString limitedAuthor(const QString& author) {
    if (author.size() <= kMaxAuthor) return author;
    logd(QStringLiteral("Author name truncated to 150 characters"));
    return author.left(kMaxAuthor);
}

// A missing name stays missing. The resolver cuts the name before any lookup, so a long name in a
// file finds the base that was made under its cut form.
std::optional<QString> limitedCategoryName(std::optional<QString> name) {
    if (!name || name->size() <= kMaxCategoryName) return name;
    logd(QStringLiteral("Category name truncated to 150 characters"));
    return name->left(kMaxCategoryName);
}

// A document's file page (one-based) as the store keeps it; none when it is no number.
std::optional<QString> storedDocumentPage(const std::optional<QString>& page) {
    if (!present(page)) return std::nullopt;
    bool ok = false;
    // File page 12 is stored as 11. The compare in knowledge_equality.cpp does the same sum, and
    // the two must agree, or an unchanged document would count as changed at each import.
    const qlonglong number = page->toLongLong(&ok);
    if (!ok) return std::nullopt;
    return QString::number(number - 1);
}

// The stored row as the overwrite leaves it. Outside the coroutines: GCC 12 cannot keep braced
// temporaries in a coroutine frame.
db::KnowledgeData overwritten(db::KnowledgeData row, const ParsedKnowledgeItem& item, const QString& kind, const std::optional<QString>& base,
                              bool keepHandwriting) {
    row.content = limitedContent(item.content);
    // The stored comment is replaced in both branches, so an entry without a comment clears it.
    if (item.comment && item.comment->size() > kMaxComment) {
        logd(QStringLiteral("commentStr truncated to 2000 characters"));
        row.commentStr = item.comment->left(kMaxComment);
    } else {
        row.commentStr = item.comment;
    }
    QString metadata =
        _KnowledgeImportExportHelper::buildMetadataFromParsedData(kind, item.page, item.chapter, item.size, item.noteFileId, item.notePageId);
    // The builder above is given neither author nor identifier, so both are put in here. The
    // result replaces the row's metadata as a whole; members that only the old metadata had are
    // gone.
    Json object = Json::parse(metadata.toStdString(), nullptr, false);
    if (object.is_object()) {
        if (present(item.author)) object["author"] = limitedAuthor(*item.author).toStdString();
        // The row has to keep its identifier, or the next import could not find it again.
        object["unique_identifier"] = item.uniqueIdentifier.value_or(QString()).toStdString();
        metadata = QString::fromStdString(object.dump());
    }
    row.metadata = metadata;
    if (present(item.sourcePath)) {
        row.sourceType = KnowledgeImportExportUtils::_getSourceTypeByPath(item.sourcePath);
        // Only source types 1 and 2 keep a path; a row of another type is stored without one.
        row.sourcePath = row.sourceType == 1 || row.sourceType == 2 ? item.sourcePath : std::nullopt;
    } else {
        row.sourceType = 4;
        row.sourcePath.reset();
    }
    // With no base resolved, the row stays in the base it had. An empty attribute is a value,
    // however, and does replace it.
    if (base) row.knowledgeBaseUniqueAttribute = *base;
    // A service id of 1 or more decides how the change is filed: a deleted row with service id 42
    // becomes modified and unsynced, while a deleted row without one becomes added. A live row
    // without one keeps its state and sync state, so a row still waiting as added stays so.
    const bool known = row.serviceId && *row.serviceId >= 1;
    if (row.state == KnowledgeRecordState::deleted) {
        row.state = known ? KnowledgeRecordState::modified : KnowledgeRecordState::added;
        row.syncState = db::KnowledgeSyncStatus::unsynced;
    } else if (known) {
        row.state = KnowledgeRecordState::modified;
        row.syncState = db::KnowledgeSyncStatus::unsynced;
    }
    // All the handwriting fields are emptied together, so no inner name or hash is left of
    // handwriting that the row no longer has.
    if (!keepHandwriting) {
        if (present(row.commentHandwriteName)) logd(QStringLiteral("手写文件不存在，清空手写数据: ") + *row.commentHandwriteName);
        row.commentHandwriteName = QString();
        row.handwriteInnerName = QString();
        row.handwriteMD5 = QString();
        row.lastSyncHandwriteMD5 = QString();
    }
    // Covers the fields set above, so a step that changes the content, base, source, metadata,
    // comment or handwriting name has to come before it. The page and the time set below are not
    // part of the hash.
    row.dataMD5 = genKnowledgeMd5(row.content, row.knowledgeBaseUniqueAttribute, row.sourceType, row.sourcePath, row.metadata, row.commentStr,
                                  keepHandwriting ? row.commentHandwriteName.value_or(QString()) : QString());
    // A document's page goes from 12 to 11, while the page of another kind is kept as the file
    // gives it. Without a usable page, the stored one stays.
    const std::optional<QString> page = kind == QStringLiteral("document") ? storedDocumentPage(item.page) : item.page;
    if (present(page)) row.sourcePage = page;
    row.lastModifiedTime = iw::clock().now();
    return row;
}

// A target base, built outside the coroutines as overwritten() is.
KnowledgeImportExportUtils::TargetBase liveBase(std::optional<QString> attribute) { return {std::move(attribute), true}; }
// The flag tells ImportBaseCache whether it may remember the base as live; an unsure one is looked
// up before an entry is created in it.
KnowledgeImportExportUtils::TargetBase unsureBase(std::optional<QString> attribute) { return {std::move(attribute), false}; }

// The metadata of a new entry: its author, its identifier (a new one when it has none), then
// every member of the parsed metadata.
QString newEntryMetadata(const ParsedKnowledgeItem& item, const QString& metadata) {
    Json object = Json::object();
    if (present(item.author)) object["author"] = limitedAuthor(*item.author).toStdString();
    object["unique_identifier"] =
        (present(item.uniqueIdentifier) ? *item.uniqueIdentifier : QUuid::createUuid().toString(QUuid::WithoutBraces)).toStdString();
    const Json parsed = Json::parse(metadata.toStdString(), nullptr, false);
    if (parsed.is_object()) {
        // Copied last, so a parsed member wins over the author or identifier set above under the
        // same key.
        for (const auto& [key, value] : parsed.items()) object[key] = value;
    } else {
        logd(QStringLiteral("Failed to parse metadata: not a JSON object"));
    }
    return QString::fromStdString(object.dump());
}

NewKnowledge newEntryFields(const ParsedKnowledgeItem& item, const QString& metadata, const QString& kind) {
    NewKnowledge fields;
    fields.commentStr = item.comment;
    fields.metadata = metadata;
    fields.sourcePath = item.sourcePath;
    // A missing time, or one below 1, leaves the creation time as NewKnowledge has it by default.
    if (item.createTime && *item.createTime >= 1) fields.creationTime = fromServerMilliseconds(*item.createTime);
    if (kind == QStringLiteral("document")) fields.sourcePage = storedDocumentPage(item.page);
    return fields;
}

}  // namespace

// Serves callers without a cache: it gives the attribute alone and drops the note of whether the
// base is live.
QCoro::Task<std::optional<QString>> KnowledgeImportExportUtils::_getTargetKnowledgeBaseUniqueAttribute(DatabaseRepo& repo,
                                                                                                     std::optional<QString> categoryId,
                                                                                                     std::optional<QString> categoryName,
                                                                                                     std::optional<QString> defaultUniqueAttribute) {
    QCoro::Task<TargetBase> resolving =
        _resolveTargetKnowledgeBase(repo, std::move(categoryId), std::move(categoryName), std::move(defaultUniqueAttribute));
    const TargetBase target = co_await std::move(resolving);
    co_return target.uniqueAttribute;
}

// Tries the category id, then the name, then the default, and may change the store on the way. A
// found id wins over a differing name: that base is renamed or brought back. An unknown id makes a
// new base under that id, which needs a name. An absent result means an unknown id without a name;
// an empty one means that neither id, name nor default led to a base.
QCoro::Task<KnowledgeImportExportUtils::TargetBase> KnowledgeImportExportUtils::_resolveTargetKnowledgeBase(
    DatabaseRepo& repo, std::optional<QString> categoryId, std::optional<QString> categoryName, std::optional<QString> defaultUniqueAttribute) {
    logd(QStringLiteral("getTargetKnowledgeBaseUniqueAttribute: categoryId=") + categoryId.value_or(QStringLiteral("null")) +
         QStringLiteral(", categoryName length=") + QString::number(categoryName ? categoryName->size() : -1) +
         QStringLiteral(", default=") + defaultUniqueAttribute.value_or(QStringLiteral("null")));
    // Cut before the compare below, so that a long name in the file equals the cut one in the
    // store.
    categoryName = limitedCategoryName(std::move(categoryName));
    if (present(categoryId)) {
        // Deleted bases are included, so that one of them is brought back instead of a second base
        // being made under the same attribute.
        QCoro::Task<std::optional<db::KnowledgeBaseData>> finding = repo.getByUniqueAttributeIncludeDeleted(*categoryId);
        const std::optional<db::KnowledgeBaseData> base = co_await std::move(finding);
        if (base) {
            if (_isKnowledgeBaseDataCompletelySame(*base, categoryName) && base->state != KnowledgeRecordState::deleted) {
                logd(QStringLiteral("Knowledge base data is completely same, no update needed: ") + QString::number(base->id));
                co_return liveBase(base->uniqueAttribute);
            }
            // Without a name in the file, the base goes on under its own.
            const QString name = limitedCategoryName(categoryName ? categoryName : std::optional<QString>(base->name)).value_or(QString());
            // The base's own description, id and attribute are passed along. Entries point to
            // their base by that attribute, so it must not change with the name.
            QCoro::Task<db::KnowledgeBaseData> restoring =
                repo.importKnowledgeBase(name, base->description, base->id, base->uniqueAttribute, base->uniqueAttribute);
            co_await std::move(restoring);
            logd(QStringLiteral("Restored knowledge base: %1 -> length %2").arg(base->id).arg(name.size()));
            logd(QStringLiteral("updateKnowledgeBase: ") + QString::number(base->id));
            co_return liveBase(base->uniqueAttribute);
        }
        if (!present(categoryName)) {
            logd(QStringLiteral("Cannot create knowledge base: unique identifier exists but name is empty: ") + *categoryId);
            // Absent and not empty, so an overwritten entry stays in its base instead of being
            // moved out. The default is not tried in this case.
            co_return unsureBase(std::nullopt);
        }
        // The category id is passed along for the new base, which is then reported under it, so
        // further entries with this id end up in the same base.
        QCoro::Task<db::KnowledgeBaseData> creating = repo.importKnowledgeBase(*categoryName, std::nullopt, std::nullopt, std::nullopt, categoryId);
        const db::KnowledgeBaseData made = co_await std::move(creating);
        // An id of 0 or below means that no base was made; the search then goes on by name.
        if (made.id > 0) {
            logd(QStringLiteral("insertKnowledgeBase: ") + QString::number(made.id));
            co_return liveBase(categoryId);
        }
        logd(QStringLiteral("insertKnowledgeBase failed for import category: ") + *categoryId);
    }
    if (present(categoryName)) {
        QCoro::Task<std::optional<db::KnowledgeBaseData>> finding = repo.getByName(*categoryName);
        // A base that already has the name is used, so entries that carry only a category name
        // gather in one base.
        if (const std::optional<db::KnowledgeBaseData> base = co_await std::move(finding)) co_return liveBase(base->uniqueAttribute);
        QCoro::Task<db::KnowledgeBaseData> creating = repo.importKnowledgeBase(*categoryName, std::nullopt);
        const db::KnowledgeBaseData made = co_await std::move(creating);
        if (made.id > 0) co_return liveBase(made.uniqueAttribute);
    }
    // The default has not been looked up here, so it is not reported as live.
    if (present(defaultUniqueAttribute)) co_return unsureBase(defaultUniqueAttribute);
    co_return unsureBase(QString());
}

QCoro::Task<std::int64_t> KnowledgeImportExportUtils::_createKnowledgeFromParsedDataV3(DatabaseRepo& repo, ParsedKnowledgeItem item,
                                                                                       QString baseUniqueAttribute, QString metadata, QString kind,
                                                                                       ImportBaseCache* bases) {
    const QString content = limitedContent(item.content);
    // A document is stored as 1, a note as 2 and everything else as 4, the type that an overwrite
    // also gives a row without a source path.
    const std::int64_t sourceType = kind == QStringLiteral("document") ? 1 : kind == QStringLiteral("note") ? 2 : 4;
    const QString fullMetadata = newEntryMetadata(item, metadata);
    logd(QStringLiteral("createKnowledgeV3: content length=%1, base=%2, kind=%3, page=%4, createTime=%5")
             .arg(content.size())
             .arg(baseUniqueAttribute, kind, item.page.value_or(QStringLiteral("null")))
             .arg(item.createTime.value_or(0)));
    // With a cache, the base is looked up at most once per attribute, and the insert is handed
    // either an attribute found live or an empty one. Without a cache, addKnowledge gets the
    // attribute as it stands. Both ways end in the new row's id.
    if (bases) {
        QCoro::Task<QString> checking = bases->liveOrDefault(repo, baseUniqueAttribute);
        const QString live = co_await std::move(checking);
        QCoro::Task<std::int64_t> inserting = repo.addKnowledgeToLiveBase(content, live, sourceType, newEntryFields(item, fullMetadata, kind));
        co_return co_await std::move(inserting);
    }
    QCoro::Task<db::KnowledgeData> adding = repo.addKnowledge(content, baseUniqueAttribute, sourceType, newEntryFields(item, fullMetadata, kind));
    const db::KnowledgeData made = co_await std::move(adding);
    co_return made.id;
}

namespace {

// The entry's base as the step files it: the category's target base in the current form, else
// the given one.
QCoro::Task<std::optional<QString>> targetBase(DatabaseRepo& repo, const ParsedKnowledgeItem& item, ImportBaseCache* bases) {
    // An entry that is not in the new format goes to the base it was given; nothing is looked up
    // or created for it.
    if (!item.isNewFormat) co_return item.baseUniqueAttribute;
    QCoro::Task<std::optional<QString>> resolving =
        bases ? bases->target(repo, item.categoryId, item.categoryName, item.baseUniqueAttribute)
              : KnowledgeImportExportUtils::_getTargetKnowledgeBaseUniqueAttribute(repo, item.categoryId, item.categoryName, item.baseUniqueAttribute);
    co_return co_await std::move(resolving);
}

}  // namespace

// Takes one entry through to its row. With an identifier that no row has, or with none at all, a
// row is created. A live row that differs is overwritten in overwriteMode and left alone without
// it. A deleted row that differs and has no handwriting is restored with the file's data in either
// mode.
QCoro::Task<> KnowledgeImportExportUtils::_processKnowledgeItem(DatabaseRepo& repo, ParsedKnowledgeItem item, KnowledgeIdentifierIndex* index,
                                                                ImportBaseCache* bases) {
    // The texts go into a single arg call, which fills them in one pass, so a %1 inside a chapter
    // name is not taken for a placeholder.
    logd(QStringLiteral("processKnowledgeItem overwriteMode: %1 %2 page %3 chapter %4")
             .arg(item.overwriteMode ? QStringLiteral("true") : QStringLiteral("false"), item.uniqueIdentifier.value_or(QStringLiteral("null")),
                  item.page.value_or(QStringLiteral("null")), item.chapter.value_or(QStringLiteral("null"))));
    const QString kind = _KnowledgeImportExportHelper::determineFilesType(item.sourcePath, item.noteFileId, item.notePageId);
    if (present(item.uniqueIdentifier)) {
        const QString identifier = *item.uniqueIdentifier;
        // Deleted rows are wanted here, so that the entry can revive its old row instead of adding
        // a second one with the same identifier.
        QCoro::Task<std::optional<db::KnowledgeData>> finding = index ? index->find(repo, identifier, DeletedRows::Included)
                                                                     : repo.getKnowledgeByUniqueIdIncludeDeleted(identifier);
        const std::optional<db::KnowledgeData> stored = co_await std::move(finding);
        if (!stored) {
            logd(QStringLiteral("Overwritten existing knowledge not found"));
        } else {
            // Tested before anything else: without overwriteMode, a row with handwriting is left
            // as it is, whether or not it differs and whether or not it is deleted.
            if (present(stored->commentHandwriteName) || present(stored->handwriteInnerName)) {
                if (!item.overwriteMode) {
                    logd(QStringLiteral("Skipping existing knowledge with handwrite: ") + identifier);
                    co_return;
                }
                logd(QStringLiteral("Overwriting existing knowledge with handwrite: ") + identifier);
            }
            // Writing an unchanged row would give it a new modified time and could mark it
            // unsynced for nothing.
            if (_isKnowledgeDataCompletelySame(*stored, item)) {
                logd(QStringLiteral("Knowledge data is completely same, skipping: ") + identifier);
                co_return;
            }
            // overwriteMode is asked only for a live row; restoring a deleted one does not need
            // it.
            if (stored->state == KnowledgeRecordState::deleted) {
                logd(QStringLiteral("Restoring deleted knowledge: ") + identifier);
            } else if (!item.overwriteMode) {
                logd(QStringLiteral("Skip import due to conflict and overwriteMode=false, uniqueId: ") + identifier);
                co_return;
            }
            QCoro::Task<std::optional<QString>> resolving = targetBase(repo, item, bases);
            const std::optional<QString> base = co_await std::move(resolving);
            // Handwriting stays while its file is here or the cloud holds it (an inner name):
            // dropping one not fetched yet would remove it in the cloud at the next sync.
            bool keepHandwriting = present(stored->handwriteInnerName);
            if (present(stored->commentHandwriteName)) {
                QCoro::Task<std::optional<QString>> locating = KnowledgeExtension::markFilePath(*stored);
                const std::optional<QString> path = co_await std::move(locating);
                // A path alone is not enough; the file has to exist. If it does not, the inner
                // name decides by itself.
                if (path && QFileInfo(*path).isFile()) {
                    logd(QStringLiteral("本地存在手写文件，保留手写数据: ") + *stored->commentHandwriteName);
                    keepHandwriting = true;
                }
            }
            QCoro::Task<std::int64_t> writing = repo.updateKnowledgeDirect(overwritten(*stored, item, kind, base, keepHandwriting));
            co_await std::move(writing);
            logd(QStringLiteral("Overwritten existing knowledge: ") + QString::number(stored->id));
            // Has to end here, or the creation below would add a second row for the same entry.
            co_return;
        }
    }
    // Reached without an identifier or with one that no row has. An absent base turns into an
    // empty attribute for the new row, so unlike an overwrite, a creation treats absent and empty
    // alike.
    QCoro::Task<std::optional<QString>> resolving = targetBase(repo, item, bases);
    const std::optional<QString> base = co_await std::move(resolving);
    const QString metadata =
        _KnowledgeImportExportHelper::buildMetadataFromParsedData(kind, item.page, item.chapter, item.size, item.noteFileId, item.notePageId);
    // Each creation waits a millisecond first, while entries left out or overwritten do not, so
    // 1000 new entries spend at least a second here.
    QCoro::Task<> pausing = iw::clock().sleep(std::chrono::milliseconds(1));
    co_await std::move(pausing);
    QCoro::Task<std::int64_t> creating = _createKnowledgeFromParsedDataV3(repo, item, base.value_or(QString()), metadata, kind, bases);
    const std::int64_t id = co_await std::move(creating);
    // Lets a later entry with the same identifier find this row instead of creating another. An
    // identifier made up in newEntryMetadata is not added, since no entry of the file carries it.
    if (index && id > 0 && present(item.uniqueIdentifier)) index->add(*item.uniqueIdentifier, id);
    if (id > 0) logd(QStringLiteral("Successfully created knowledge with ID: ") + QString::number(id));
}

}  // namespace iw::knowledge_base
