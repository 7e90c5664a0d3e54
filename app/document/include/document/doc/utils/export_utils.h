#pragma once
// The export of a PDF document with the handwriting of its ".mark" file stamped on its pages,
// its mark file's highlights applied and its links carried over. The work runs on a thread of
// its own, with that thread's own PDFProvider and NoteData; the request, the cancel, progress
// and the result cross as copied messages. Tests may put another exporter in its place.

#include "document/doc/utils/export_params.h"
#include "document/doc/utils/worker_port.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace iw::document {

// percentage 0..100; the output path in a success message, else ""; the kind; the position
// (from 1) of the page just stamped in a mark message, else 0.
using ExportProgress = std::function<void(int percent, QString path, plugin_note::ExportDialogType kind, int pageNum)>;

class ExportInbox;

class ExportUtils {
public:
    virtual ~ExportUtils() = default;

    // The exporter in use; `replace` puts another in its place (not owned; none restores the
    // default) for the life of a test.
    static ExportUtils& instance();
    static void replace(ExportUtils* exporter);

    // Packs its arguments into ExportParams and awaits exportByPathInIsolate: true when the
    // output was written to dst.
    virtual QCoro::Task<bool> exportByPath(QString src, QString dst, plugin_note::ExportHandwritingColor color,
                                           QPointer<ui::ObservableBool> cancelled, QList<int> exportPages,
                                           std::optional<QString> exportPassword, plugin_note::ExportHandwritingPages page,
                                           ExportProgress progress = {});

    // Starts the worker, forwards each change of the cancel flag to it and hands its progress
    // to the callback; false on "Export cancelled" or a failed run.
    static QCoro::Task<bool> exportByPathInIsolate(ExportParams params, ExportProgress progress = {});

private:
    // The worker's entry: one run of the request, its result (or "Export cancelled") sent back.
    static void _exportByPath(QVariantMap request, std::shared_ptr<ExportInbox> inbox,
                              std::shared_ptr<WorkerPort::Channel> reply);
};

}  // namespace iw::document
