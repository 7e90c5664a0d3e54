#pragma once
// ImportLogic: the import dialog's controller. It runs the import of one exchange text file,
// keeps its progress, asks once whether entries that exist already are to be replaced, and
// closes its dialog with the base that received the entries (or none); a failure closes it with
// an error toast. Closing the dialog (onClose) cancels: the import stops at its next check,
// progress reports are ignored and nothing more is shown. UI thread only.

#include "lib_base/database/tables/knowledge_base.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_value.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QDialog;

namespace iw::knowledge_base {

class DatabaseRepo;

class ImportLogic final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    // The import routine: file, the replace question, the cancel test and the progress report
    // (a fraction); the base that received the entries, or none.
    using Routine = std::function<QCoro::Task<std::optional<db::KnowledgeBaseData>>(
        QString filePath, std::function<QCoro::Task<bool>(QStringList)> onConflict, std::function<bool()> isCancelled,
        std::function<void(double)> onProgress)>;

    explicit ImportLogic(Routine routine);
    // The exchange text import into the store.
    static Routine storeRoutine(DatabaseRepo& repo);

    ui::ObservableValue<QString> filePath;
    ui::ObservableValue<QString> fileName;
    ui::ObservableValue<bool> isImporting{false};
    ui::ObservableValue<double> progress{0.0};
    bool isCancelled = false;

    double progressPercentage() const { return progress.value() * 100; }
    // The dialog this controller closes and asks over.
    void attach(QDialog* dialog) { dialog_ = dialog; }
    // The base the dialog closed with.
    const std::optional<db::KnowledgeBaseData>& result() const { return result_; }

    QCoro::Task<> setPreSelectedFileAndStartImport(QString path, QString name);
    QCoro::Task<> startImport();
    QCoro::Task<bool> _showConflictDialog();
    void _setCompleted(bool success, const QString& message, std::optional<db::KnowledgeBaseData> base = std::nullopt);

    void onClose() override { isCancelled = true; }

private:
    // The failure's toast text, shown unless cancelled.
    void fail(std::exception_ptr error);

    Routine routine_;
    QPointer<QDialog> dialog_;
    std::optional<db::KnowledgeBaseData> result_;
};

}  // namespace iw::knowledge_base
