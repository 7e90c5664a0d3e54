// The import button of the sync test page: a picked exchange file counted, imported (conflicts
// overwritten) and the store counted before and after.

#include "knowledge_base/module/test_sync/test_sync_logic.h"

#include "knowledge_base/core/utils/knowledge_import_export_utils.h"

#include <QFileDialog>
#include <QFileInfo>

namespace iw::knowledge_base {
namespace {

constexpr int categorySearchLines = 50;
constexpr int listedGroupIds = 5;

// A cancelled dialog gives an empty path, which becomes nullopt here.
QCoro::Task<std::optional<QString>> systemPicker() {
    const QString path = QFileDialog::getOpenFileName(nullptr, QStringLiteral("选择要导入的知识库文件"), QString(), QStringLiteral("*.txt"));
    if (path.isEmpty()) co_return std::nullopt;
    co_return path;
}

// QString::number() writes a minus by itself, so positive values alone need a sign added: 3 gives
// "+3", -2 gives "-2" and 0 gives "0".
QString signedNumber(qsizetype value) { return (value > 0 ? QStringLiteral("+") : QString()) + QString::number(value); }

QString rule() { return QString(50, QLatin1Char('=')); }

}  // namespace

// The format is read from the lines themselves. The lines "[", "category_id: 7", "]" give one
// new-format entry with the group id "7"; the lines "text", "---", "[note]" give one old-format
// entry and no group ids.
ExchangeFileCount TestSyncLogic::countExchangeLines(const QStringList& lines) {
    ExchangeFileCount count;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // The line that switches the format falls through and is counted as the first entry. Once
        // a separator has been counted, a bracket is ordinary text of the old format.
        if (count.entries == 0 && !count.newFormat && line.startsWith(u'[')) count.newFormat = true;
        if (!count.newFormat) {
            if (line == QStringLiteral("---")) ++count.entries;
            continue;
        }
        if (!line.startsWith(u'[')) continue;
        ++count.entries;
        // The look-ahead has its own index, so the outer loop still visits the lines read here.
        // Stopping at a lone "]" keeps an entry without a category from taking the id of the next
        // one.
        for (qsizetype j = i; j < lines.size() && j < i + categorySearchLines; ++j) {
            const QString searched = lines[j].trimmed();
            if (searched.startsWith(QStringLiteral("category_id:"))) {
                const QString id = searched.mid(QStringLiteral("category_id:").size()).trimmed();
                // An id shared by several entries counts as one group and a blank id adds none; in
                // both cases the search for this entry ends.
                if (!id.isEmpty() && !count.groupIds.contains(id)) count.groupIds << id;
                break;
            }
            if (searched == QStringLiteral("]")) break;
        }
    }
    return count;
}

// The store hands out entries one base at a time, so the total is a sum over the attributes. The
// blank attribute added last stands for the default base; it adds entries to the count but no
// base.
QCoro::Task<TestSyncLogic::StoreCount> TestSyncLogic::countStore() const {
    QCoro::Task<std::vector<db::KnowledgeBaseData>> readingBases = store_.getAllKnowledgeBase();
    const std::vector<db::KnowledgeBaseData> bases = co_await std::move(readingBases);
    std::vector<QString> attributes;
    for (const db::KnowledgeBaseData& base : bases) attributes.push_back(base.uniqueAttribute);
    attributes.push_back(QString());
    StoreCount count{.bases = qsizetype(bases.size())};
    for (const QString& attribute : attributes) {
        QCoro::Task<std::vector<db::KnowledgeData>> reading = store_.getKnowledgeListByBaseUniqueAttribute(attribute);
        count.entries += qsizetype((co_await std::move(reading)).size());
    }
    co_return count;
}

QCoro::Task<> TestSyncLogic::testImportKnowledge() {
    return frame(QStringLiteral("正在准备导入测试..."), QStringLiteral("❌ 导入测试失败: "), [this]() -> QCoro::Task<QString> {
        QCoro::Task<std::optional<QString>> picking = collaborators_.pickFile ? collaborators_.pickFile() : systemPicker();
        const std::optional<QString> path = co_await std::move(picking);
        // Nothing has been read or written yet, so leaving here has no effect on the store.
        if (!path || path->isEmpty()) co_return QStringLiteral("❌ 未选择文件");
        setResultText(QStringLiteral("📂 已选择文件: ") + QFileInfo(*path).fileName() + QStringLiteral("\n正在分析文件内容..."));

        // The baseline has to be read before the import starts, since the new groups and entries
        // are worked out as after minus before.
        QCoro::Task<StoreCount> countingBefore = countStore();
        const StoreCount before = co_await std::move(countingBefore);
        const QString textA = QStringLiteral("📊 导入前数据统计:\n分组数量: %1\n摘要数量: %2\n").arg(before.bases).arg(before.entries);

        // These lines serve the count alone; the importer is given the path and not the parsed
        // result, so the comparison below sets two separate readings against each other.
        QCoro::Task<QStringList> reading = KnowledgeImportExportUtils::_readFileLines(*path);
        const ExchangeFileCount file = countExchangeLines(co_await std::move(reading));
        QString textB = QStringLiteral("\n📄 文件内容分析:\n格式类型: %1\n文件中的摘要数量: %2\n文件中的分组数量: %3\n")
                            .arg(file.newFormat ? QStringLiteral("新格式(V3)") : QStringLiteral("旧格式"))
                            .arg(file.entries)
                            .arg(file.groupIds.size());
        if (!file.groupIds.isEmpty())
            textB += QStringLiteral("分组ID列表: ") + file.groupIds.mid(0, listedGroupIds).join(QStringLiteral(", ")) +
                     (file.groupIds.size() > listedGroupIds ? QStringLiteral("...") : QString()) + QLatin1Char('\n');
        setResultText(textA + QLatin1Char('\n') + textB + QStringLiteral("\n\n准备执行导入..."));
        // Suspending here leaves the analysis on view for half a second before the next text
        // replaces it.
        co_await pause(std::chrono::milliseconds(500));

        // The conflict callback answers true without asking, so the import runs unattended. The
        // callback after it keeps returning false, and progress values are dropped.
        QCoro::Task<std::optional<db::KnowledgeBaseData>> importing = KnowledgeImportExportUtils::importKnowledgeFromFileV3(
            store_, *path,
            [this](QStringList conflicts) -> QCoro::Task<bool> {
                setResultText(QStringLiteral("⚠️ 检测到 %1 个冲突项，自动选择覆盖模式...\n").arg(conflicts.size()));
                co_return true;
            },
            [] { return false; }, [](double) {});
        const std::optional<db::KnowledgeBaseData> target = co_await std::move(importing);

        QCoro::Task<StoreCount> countingAfter = countStore();
        const StoreCount after = co_await std::move(countingAfter);
        // These are net changes, so an overwritten entry adds nothing. With 3 groups and 10
        // entries before, 4 and 14 after, and 2 groups and 6 entries in the file, there are 1 new
        // group and 4 new entries, and the differences are -1 and -2.
        const qsizetype newBases = after.bases - before.bases;
        const qsizetype newEntries = after.entries - before.entries;
        const qsizetype groupDifference = newBases - file.groupIds.size();
        const qsizetype entryDifference = newEntries - file.entries;

        QStringList report{QStringLiteral("✅ 导入完成！\n"), rule(), QStringLiteral("📊 数据对比报告"), rule(),
                           QStringLiteral("\n【文件内容】"), QStringLiteral("  摘要数量: %1").arg(file.entries),
                           QStringLiteral("  分组数量: %1").arg(file.groupIds.size()), QStringLiteral("\n【导入前】"),
                           QStringLiteral("  分组数量: %1").arg(before.bases), QStringLiteral("  摘要数量: %1").arg(before.entries),
                           QStringLiteral("\n【导入后】"), QStringLiteral("  分组数量: %1").arg(after.bases),
                           QStringLiteral("  摘要数量: %1").arg(after.entries), QStringLiteral("\n【实际导入】"),
                           QStringLiteral("  新增分组: %1").arg(newBases), QStringLiteral("  新增摘要: %1").arg(newEntries),
                           QStringLiteral("\n【差异分析】")};
        if (groupDifference == 0 && entryDifference == 0) {
            report << QStringLiteral("  ✅ 完全匹配！文件中的所有数据都已成功导入");
        } else {
            if (groupDifference != 0) {
                report << QStringLiteral("  ⚠️ 分组差异: ") + signedNumber(groupDifference);
                // An old-format file lists no group ids, so a single base created by its import
                // already gives +1 here.
                report << (groupDifference < 0 ? QStringLiteral("     (可能原因: 部分分组已存在被跳过)") : QStringLiteral("     (可能原因: 旧格式导入会创建默认分组)"));
            }
            if (entryDifference != 0) {
                report << QStringLiteral("  ⚠️ 摘要差异: ") + signedNumber(entryDifference);
                if (entryDifference < 0) report << QStringLiteral("     (可能原因: 部分摘要因冲突被覆盖或跳过)");
            }
        }
        if (target) report << QStringLiteral("\n【导入结果】") << QStringLiteral("  导入到分组: ") + target->name << QStringLiteral("  分组ID: %1").arg(target->id);
        report << QStringLiteral("\n") + rule();
        co_return report.join(QLatin1Char('\n')) + QLatin1Char('\n');
    });
}

}  // namespace iw::knowledge_base
