#pragma once
// ExportLogic: the export page's controller. It asks for a folder, loads the chosen entries,
// names the file after the title (or, without one, after the first entry's document or base),
// fetches missing handwriting files for a PDF and writes the PDF or the exchange text. Closing
// the page (onClose) cancels: a running export stops at its next check and reports nothing.
// The page follows the observable fields and shows the outcome it is told of. UI thread only.

#include "knowledge_base/module/export/export_result.h"

#include "lib_base/database/tables/knowledge.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_value.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace iw::knowledge_base {

class DatabaseRepo;
class KnowledgeCacheManager;

class ExportLogic final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    ExportLogic(DatabaseRepo& repo, KnowledgeCacheManager& cache);

    ui::ObservableValue<QString> format{QStringLiteral("pdf")};  // "pdf" or "txt"
    ui::ObservableValue<bool> isExporting{false};
    ui::ObservableValue<std::optional<ExportResult>> exportResult;
    bool isCancelled = false;

    // The folder picker's parent window.
    void setPickerParent(QWidget* parent) { pickerParent_ = parent; }

    // The whole export of the entries with these row ids, in this order; without a title the
    // file is named after the first entry. A cancelled picker or an error before writing
    // changes nothing.
    QCoro::Task<> exportKnowledge(std::vector<std::int64_t> ids, std::optional<QString> title);
    // Writes the file into the folder and reports the outcome; nothing while an export runs.
    QCoro::Task<> _exportKnowledge(std::vector<db::KnowledgeData> entries, QString title, QString folder);
    // The file name's base for entries exported without a title: the first entry's document
    // name without its extension, else its base's display name (none when that base is gone).
    QCoro::Task<std::optional<QString>> titleOf(const db::KnowledgeData& first) const;

    void onClose() override { isCancelled = true; }

signals:
    // The file was written (path) or could not be (the reason for the user); neither after a
    // cancel.
    void exported(QString path);
    void failed(QString reason);

private:
    QCoro::Task<> writeFile(std::vector<db::KnowledgeData> entries, QString title, QString path);

    DatabaseRepo& repo_;
    KnowledgeCacheManager& cache_;
    QPointer<QWidget> pickerParent_;
};

}  // namespace iw::knowledge_base
