#pragma once
// One run of an annotated-document export, on the export worker's thread with that thread's
// PDFProvider and NoteData. Progress lists go to the reply channel; each wait for the file
// system (the cache folder, the path and clone checks, the pause between segments, each mark
// render) reads the inbox and stops the run on a cancel (ExportCancelled). Whatever the run
// leaves in the temporary folders is removed when it ends, on every path.

#include "document/doc/data/note_data.h"
#include "document/doc/bean/jump_link.h"
#include "document/doc/data/pdf_provider.h"
#include "document/doc/utils/export_params.h"
#include "document/doc/utils/worker_port.h"
#include "export_inbox.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace iw::document {

class ExportRun {
public:
    ExportRun(ExportParams params, ExportInbox& inbox, std::shared_ptr<WorkerPort::Channel> reply);
    ~ExportRun();
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    bool _exportByPathInternal();

private:
    struct PageSize {
        double width = 0, height = 0;
    };

    void send(int percent, const QString& path, plugin_note::ExportDialogType kind, int pageNum = 0);
    bool openFile(const QString& path, bool authenticate);
    bool exportWithoutMarkCopy();
    bool exportCustomWithoutMark();
    // The output pages cloned into the clone folder and opened; false (logged) when not.
    bool cloneOutput(const QString& tag);
    // The link step: saved, links carried over from the source, then saved to dst.
    void saveWithLinks();
    bool exportMarked(const QString& markPath, bool hasMark);
    bool _clonePagesToTemp(const QString& tempPath, const QString& listText);
    bool _loadDocumentOrFail(const QString& path, const QString& tag);
    void _loadHightlight(const QString& markPath);
    void renderMarks(const QString& markPath);
    void stampMarks();
    // Reads the links of the output pages from the source, then opens the link-step copy.
    std::map<int, QList<JumpLink>> readLinks(const QString& linkStepPath);
    void writeLinks(const std::map<int, QList<JumpLink>>& links);
    QString temporary(QString path);

    ExportParams params_;
    ExportInbox& inbox_;
    std::shared_ptr<WorkerPort::Channel> reply_;
    PDFProvider& provider_;
    NoteData noteData_;
    QString password_;  // "" for none
    QList<int> output_;  // the output pages, from 1
    QList<int> marked_;  // the stamped pages, in the mark file's order
    std::map<int, QString> pngs_;
    std::map<int, PageSize> sizes_;  // source sizes of the marked pages
    int device_ = 0;
    QStringList temporaries_;
    bool segmented_ = false;
};

}  // namespace iw::document
