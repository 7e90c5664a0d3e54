/*
 * Merges knowledge bases and entries taken from another user's database into the current one. The
 * bases are resolved first, which fills a map from old attributes to target ones; each entry is
 * then rebuilt as a parsed import item under its mapped base and handed to _processKnowledgeItem,
 * and last its handwriting file is brought over. That order matters, since the handwriting is
 * attached by looking up the row under the identifier the item was given. Exceptions are caught
 * per base and per entry, so one failure does not end the merge.
 */
#include "knowledge_base/core/utils/knowledge_import_export_utils.h"

#include "present_text.h"

#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/sync/core/file_util.h"
#include "knowledge_base/sync/core/knowledge_extension.h"
#include "knowledge_base/sync/core/server_values.h"

#include "core/app_paths.h"
#include "core/clock.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <map>

namespace iw::knowledge_base {
namespace {

QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

// A document's stored page (zero-based) in the file's one-based form; other text unchanged.
QString filePage(const QString& stored) {
    // A stored "12" becomes "13", while a label such as "iv" fails the conversion and is returned
    // as it stands.
    bool ok = false;
    const qlonglong number = stored.toLongLong(&ok);
    return ok ? QString::number(number + 1) : stored;
}

// Outside the coroutines: GCC 12 cannot keep braced temporaries in a coroutine frame.
ParsedKnowledgeItem itemOf(const db::KnowledgeData& entry, const QString& identifier, const QString& base) {
    // Absent metadata is replaced by an empty object, which parses without a logged error and
    // leaves the info at its defaults.
    const std::optional<QString> metadata = entry.metadata ? entry.metadata : std::optional<QString>(QStringLiteral("{}"));
    const MetadataInfo info = KnowledgeImportExportUtils::_parseMetadata(metadata);
    ParsedKnowledgeItem item;
    item.content = entry.content;
    item.author = KnowledgeExtension::author(entry);
    item.sourcePath = entry.sourcePath;
    item.page = info.page;
    item.chapter = info.chapter;
    item.size = info.sourceSize;
    item.noteFileId = info.noteFileId;
    item.notePageId = info.notePageId;
    const QString kind = _KnowledgeImportExportHelper::determineFilesType(entry.sourcePath, info.noteFileId, info.notePageId);
    // For documents the entry's own page column wins over the page in the metadata: "a.PDF" with a
    // stored page of "4" gives "5", whatever document_page says. An entry with both note ids
    // counts as a note even with such a path, and keeps the metadata page.
    if (kind == QStringLiteral("document") && present(entry.sourcePage)) item.page = filePage(*entry.sourcePage);
    item.baseUniqueAttribute = base;
    item.isNewFormat = true;
    // Passed in rather than read from the metadata, because the caller may have had to generate
    // it.
    item.uniqueIdentifier = identifier;
    item.comment = entry.commentStr;
    item.createTime = toServerMilliseconds(entry.creationTime);
    item.overwriteMode = true;
    return item;
}

// The row carrying the handwriting under the name, with the file's digest and nothing synced,
// so that the sync uploads it.
db::KnowledgeData withHandwriting(db::KnowledgeData row, const QString& name, const QString& md5) {
    row.commentHandwriteName = name;
    row.handwriteMD5 = md5;
    row.handwriteInnerName = QString();
    row.lastSyncHandwriteMD5 = QString();
    // The handwriting name is one of the digest's inputs, so the digest has to be computed anew;
    // the other inputs are the row's own values, not those of the copied entry.
    row.dataMD5 = genKnowledgeMd5(row.content, row.knowledgeBaseUniqueAttribute, row.sourceType, row.sourcePath, row.metadata, row.commentStr, name);
    return row;
}

// The copied entry's handwriting file, from the other user's mark folder into the current one
// (under a new name when the name is taken there); the name it has now, or none.
std::optional<QString> copyHandwriting(const QString& otherFolder, const QString& name) {
    const QString source = otherFolder + u'/' + name;
    const std::optional<QString> target = file_util::createKnowledgeMarkTempFile(name);
    if (!target || !QFileInfo(source).isFile()) return std::nullopt;
    // When both folders are the same there is nothing to copy. Without this test the file would
    // count as a taken name and be duplicated under a new one.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(*target).canonicalFilePath()) return name;
    QString kept = name;
    QString destination = *target;
    // QFile::copy refuses to overwrite, so a taken name needs a fresh one; the file already there
    // stays untouched.
    if (QFileInfo::exists(destination)) {
        kept = file_util::generateMarkFileName();
        destination = file_util::getKnowledgeMarkTempPath() + u'/' + kept;
    }
    if (!QFile::copy(source, destination)) return std::nullopt;
    return kept;
}

// Must run after the entry's item has been processed, as it finds the row by identifier.
// Everything but the repository is taken by value, so the coroutine owns its arguments across
// suspensions.
QCoro::Task<> bringHandwriting(DatabaseRepo& repo, db::KnowledgeData entry, QString identifier, QString otherFolder) {
    if (!present(entry.commentHandwriteName)) co_return;
    QCoro::Task<std::optional<db::KnowledgeData>> finding = repo.getKnowledgeByUniqueIdIncludeDeleted(identifier);
    const std::optional<db::KnowledgeData> row = co_await std::move(finding);
    if (!row || present(row->commentHandwriteName)) co_return;  // a row keeping its own handwriting
    // Copied only once the row is known to need it, so a missing row, or one with its own
    // handwriting, leaves no stray file in the mark folder.
    const std::optional<QString> name = copyHandwriting(otherFolder, *entry.commentHandwriteName);
    if (!name) {
        logd(QStringLiteral("合并手写文件不存在: ") + *entry.commentHandwriteName);
        co_return;
    }
    // From here on the returned name counts, which differs from the entry's when a new one was
    // generated; the file hashed is the copy in the current folder.
    QCoro::Task<QString> hashing = file_util::getMd5(file_util::getKnowledgeMarkTempPath() + u'/' + *name);
    const QString md5 = co_await std::move(hashing);
    QCoro::Task<std::int64_t> writing = repo.updateKnowledgeDirect(withHandwriting(*row, *name, md5));
    co_await std::move(writing);
}

}  // namespace

QCoro::Task<MergeCounts> KnowledgeImportExportUtils::importKnowledgesFromDatabase(std::vector<db::KnowledgeBaseData> bases,
                                                                                  std::vector<db::KnowledgeData> entries,
                                                                                  std::optional<QString> otherMarkFolder) {
    DatabaseRepo& repo = DatabaseRepo::instance();
    repo.init();
    const QString otherFolder = otherMarkFolder.value_or(applicationSupportDir() + QStringLiteral("/default/.mark_file"));
    logd(QStringLiteral("开始从数据库导入知识库: %1 个, 知识点: %2 个").arg(bases.size()).arg(entries.size()));
    logd(QStringLiteral("参数 - generateNewUniqueId: false, generateNewBaseUniqueId: false, overwriteMode: true"));
    MergeCounts counts;
    std::map<QString, QString> baseMap;
    for (const db::KnowledgeBaseData& base : bases) {
        try {
            QCoro::Task<std::optional<QString>> resolving =
                _getTargetKnowledgeBaseUniqueAttribute(repo, base.uniqueAttribute, base.name, std::nullopt);
            const std::optional<QString> target = co_await std::move(resolving);
            if (!target) {
                logd(QStringLiteral("知识库导入失败: ") + base.name + QStringLiteral(" (") + base.uniqueAttribute + u')');
                continue;
            }
            // If two bases share an attribute, the later target replaces the earlier one, yet both
            // are counted.
            baseMap[base.uniqueAttribute] = *target;
            ++counts.knowledgeBasesImported;
            logd(QStringLiteral("知识库导入进度: %1/%2 %3 %4 -> %5")
                     .arg(counts.knowledgeBasesImported)
                     .arg(bases.size())
                     .arg(base.name, base.uniqueAttribute, *target));
        } catch (const std::exception& error) {
            logd(QStringLiteral("知识库导入异常: ") + errorText(error));
        }
    }
    logd(QStringLiteral("知识库导入完成: %1/%2").arg(counts.knowledgeBasesImported).arg(bases.size()));
    for (std::size_t position = 1; position <= entries.size(); ++position) {
        const db::KnowledgeData& entry = entries[position - 1];
        try {
            std::optional<QString> identifier = _getKnowledgeUniqueIdentifier(entry.metadata);
            // A new identifier here rather than in the step, so that the row is found again.
            if (!present(identifier)) identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
            QString base = entry.knowledgeBaseUniqueAttribute;
            // An attribute without a mapping, because its base failed or was not passed in, is
            // kept unchanged and the entry is still processed.
            if (const auto mapped = baseMap.find(base); mapped != baseMap.end()) {
                logd(QStringLiteral("知识点 %1 知识库映射: %2 -> %3").arg(position).arg(base, mapped->second));
                base = mapped->second;
            }
            QCoro::Task<> processing = _processKnowledgeItem(repo, itemOf(entry, *identifier, base));
            co_await std::move(processing);
            QCoro::Task<> bringing = bringHandwriting(repo, entry, *identifier, otherFolder);
            co_await std::move(bringing);
            // Reached only if neither step threw. A handwriting file that could not be copied is
            // merely logged, so its entry still counts.
            ++counts.knowledgesImported;
            // With 250 entries this logs at 100, 200 and 250. It sits inside the try, so an entry
            // that throws at such a position logs its error instead.
            if (position % 100 == 0 || position == entries.size())
                logd(QStringLiteral("知识点导入进度: %1/%2").arg(position).arg(entries.size()));
        } catch (const std::exception& error) {
            logd(QStringLiteral("知识点导入异常: 第%1条 ").arg(position) + errorText(error));
        }
        // Suspends between entries so that other work can run during a long merge. Being outside
        // the try, it also follows a failed entry; 10,000 entries ask for about ten seconds of
        // pauses.
        QCoro::Task<> pausing = iw::clock().sleep(std::chrono::milliseconds(1));
        co_await std::move(pausing);
    }
    logd(QStringLiteral("导入完成 - 知识库: %1, 知识点: %2").arg(counts.knowledgeBasesImported).arg(counts.knowledgesImported));
    co_return counts;
}

}  // namespace iw::knowledge_base
