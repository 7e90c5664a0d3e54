#pragma once
// The note data source: the one place the note data layer calls the note library. Calls that
// need the window's library context run on the library thread (IsolateInstance); the
// validity check, the update check and the orientation scan run on noteThread and fall back
// to the library thread when the worker fails.

#include <plugin_note/common/thread/isolate_thread.h>
#include <plugin_note/domain/entities/page_orien_entity.h>

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace iw::note {

namespace detail {
class TaskCompletion;
}

class NoteDataSource {
public:
    virtual ~NoteDataSource() = default;

    virtual QCoro::Task<bool> verifyFileUseful(QString notePath) = 0;
    virtual QCoro::Task<int> updateCheckNote(QString notePath) = 0;
    // One entry per asked page the library knows, in the library's order.
    virtual QCoro::Task<QList<PageOrienEntity>> getPagesOrienInfo(QString notePath, QList<int> pages) = 0;
    // True when the library wrote a PNG of that size.
    virtual QCoro::Task<bool> generateThumbnails(QString notePath, int page, QString pngPath, int width,
                                                 int height) = 0;
    // Asks the library to stop this window's note upgrade; returns at once.
    virtual void cancelUpdateFile() = 0;
};

class LibraryNoteDataSource : public NoteDataSource {
public:
    // Starts the data source without waiting: the library's host table, the three workers,
    // the log folder, then this window's library context.
    static std::shared_ptr<LibraryNoteDataSource> create(IsolateThread::Seams workerSeams = {});

    QCoro::Task<bool> verifyFileUseful(QString notePath) override;
    QCoro::Task<int> updateCheckNote(QString notePath) override;
    QCoro::Task<QList<PageOrienEntity>> getPagesOrienInfo(QString notePath, QList<int> pages) override;
    QCoro::Task<bool> generateThumbnails(QString notePath, int page, QString pngPath, int width, int height) override;
    void cancelUpdateFile() override;

    // Completes when the start-up has run (its error, if any, is rethrown); for tests.
    QCoro::Task<> started();

    IsolateThread noteThread;
    IsolateThread exportThread;
    IsolateThread spareThread;

private:
    explicit LibraryNoteDataSource(const IsolateThread::Seams& workerSeams);
    QCoro::Task<> start();

    std::shared_ptr<detail::TaskCompletion> startOutcome_;
};

}  // namespace iw::note
