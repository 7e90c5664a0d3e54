/*
 * Exports chosen entries into a folder picked by the user, as a PDF or through the base exporter
 * for other formats. exportKnowledge collects folder, entries and title, _exportKnowledge guards
 * the run and reports its end by signal, and writeFile produces the file. The object can be
 * destroyed while a step is awaited, so these methods keep a QPointer to themselves and test it
 * before using members again.
 */
#include "knowledge_base/module/export/export_logic.h"

#include "knowledge_base/core/utils/knowledge_import_export_utils.h"
#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/core/utils/pdf_export.h"
#include "knowledge_base/core/utils/simple_error_help.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/sync/core/knowledge_cache_manager.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

#include "core/app_paths.h"
#include "core/clock.h"
#include "core/iw_error.h"
#include "lib_base/translation.h"
#include "plugin_note/activity/export/file_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace iw::knowledge_base {
namespace {

// Space for the folder picker to go before the work starts.
constexpr std::chrono::milliseconds kPickerSettle{200};

}  // namespace

ExportLogic::ExportLogic(DatabaseRepo& repo, KnowledgeCacheManager& cache) : repo_(repo), cache_(cache) {}

QCoro::Task<> ExportLogic::exportKnowledge(std::vector<std::int64_t> ids, std::optional<QString> title) {
    if (ids.empty()) co_return;
    QPointer<ExportLogic> self(this);
    std::vector<db::KnowledgeData> entries;
    QString folder;
    try {
        QCoro::Task<std::optional<QString>> picking = plugin_note::fileDialogs().folder(pickerParent_, iw::tr(QStringLiteral("txt_choose_folder")));
        const std::optional<QString> picked = co_await std::move(picking);
        // A dismissed picker ends the call quietly; isExporting is not set yet, so there is
        // nothing to undo.
        if (!self || !picked) co_return;
        folder = *picked;
        QCoro::Task<> settling = iw::clock().sleep(kPickerSettle);
        co_await std::move(settling);
        if (!self) co_return;
        QCoro::Task<std::vector<db::KnowledgeData>> loading = repo_.getKnowledgeListByIds(std::move(ids));
        entries = co_await std::move(loading);
        if (!self) co_return;
        // A title from the caller wins. Otherwise the first entry supplies it, so a mixed
        // selection is named after its first item.
        if (!title && !entries.empty()) {
            QCoro::Task<std::optional<QString>> naming = titleOf(entries.front());
            title = co_await std::move(naming);
            if (!self) co_return;
        }
    } catch (const std::exception& error) {
        // Failures while collecting are logged only; exportResult and the failed signal belong to
        // the export step.
        logd(QStringLiteral("export request error ") + QString::fromUtf8(error.what()));
        co_return;
    }
    QCoro::Task<> exporting = _exportKnowledge(std::move(entries), title.value_or(QString()), folder);
    co_await std::move(exporting);
}

// Prefers the source's file name without its last suffix: "/docs/plan.v2.pdf" gives "plan.v2".
// Without a path it falls back to the name of the entry's base, and to nullopt when that base is
// not found.
QCoro::Task<std::optional<QString>> ExportLogic::titleOf(const db::KnowledgeData& first) const {
    if (first.sourcePath && !first.sourcePath->isEmpty()) co_return QFileInfo(*first.sourcePath).completeBaseName();
    QCoro::Task<std::optional<db::KnowledgeBaseData>> finding = repo_.getByUniqueAttribute(first.knowledgeBaseUniqueAttribute);
    const std::optional<db::KnowledgeBaseData> base = co_await std::move(finding);
    if (!base) co_return std::nullopt;
    co_return KnowledgeBaseExtension::trName(*base);
}

QCoro::Task<> ExportLogic::_exportKnowledge(std::vector<db::KnowledgeData> entries, QString title, QString folder) {
    // A call during a running export is dropped. Nothing suspends between this test and the
    // setting of the flag, so two calls on one thread cannot both get through.
    if (isExporting.value()) co_return;
    QPointer<ExportLogic> self(this);
    isExporting.setValue(true);
    try {
        QCoro::Task<QString> naming = PdfExporter::getUniqueFileName(folder, title, format.value());
        const QString name = co_await std::move(naming);
        const QString path = QDir(folder).filePath(name);
        if (!self) co_return;
        QCoro::Task<> writing = writeFile(std::move(entries), title, path);
        co_await std::move(writing);
        if (!self || isCancelled) co_return;
        emit exported(path);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || isCancelled) co_return;
        logd(QStringLiteral("export error ") + errorText(error) + u'\n' + errorTrace(error).join(u'\n'));
        const QString reason = errorHelp(error);
        // Set before the signal, so that a handler of failed already finds the reason here.
        exportResult.setValue(ExportResult{false, reason});
        emit failed(reason);
    }
    // Handlers of the two signals may have cancelled or destroyed the logic by now, hence the
    // repeated test.
    if (self && !isCancelled) isExporting.setValue(false);
}

QCoro::Task<> ExportLogic::writeFile(std::vector<db::KnowledgeData> entries, QString title, QString path) {
    QPointer<ExportLogic> self(this);
    const bool pdf = format.value() == QStringLiteral("pdf");
    if (pdf) {
        // The PDF is built from local files, so missing mark files are fetched first, one at a
        // time, with a chance to cancel before each entry.
        for (const db::KnowledgeData& entry : entries) {
            if (!self || isCancelled) co_return;
            QCoro::Task<std::optional<QString>> locating = KnowledgeExtension::markFilePath(entry);
            const std::optional<QString> markPath = co_await std::move(locating);
            if (!markPath || QFileInfo::exists(*markPath)) continue;
            QCoro::Task<std::optional<QString>> fetching = cache_.getCacheFile(entry, *markPath);
            // The answer is not looked at: a nullopt does not stop the export, whereas an
            // exception ends it in the handler of _exportKnowledge.
            co_await std::move(fetching);
        }
        if (!self || isCancelled) co_return;
    }
    const QString supportFolder = applicationSupportDir();
    QStringList ids;
    for (const db::KnowledgeData& entry : entries) ids << QString::number(entry.id);
    logd(QStringLiteral("export list: ") + ids.join(QStringLiteral(", ")));
    if (pdf) {
        // Takes no cancel callback, unlike the other branch, so a cancel during the build shows
        // only after it returns.
        QCoro::Task<> building = PdfExporter::exportMultiplePdf(QList<db::KnowledgeData>(entries.begin(), entries.end()), path, supportFolder, title);
        co_await std::move(building);
    } else {
        // The writer asks between entries; a page gone answers as cancelled.
        QCoro::Task<> writing =
            KnowledgeImportExportUtils::exportKnowledgeByBaseV3(repo_, [self] { return !self || self->isCancelled; }, std::move(entries), path);
        co_await std::move(writing);
    }
}

}  // namespace iw::knowledge_base
