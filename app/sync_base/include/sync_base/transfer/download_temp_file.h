#pragma once
// The temporary file of one download, written on worker threads one awaited step at a time (so
// the UI thread never waits for the disk). Between steps its length is the last valid position:
// the bytes known to be written, which a failed append is cut back to before its error goes on.
// Used by one download at a time from the UI thread; a step keeps the object alive until its
// worker is done. A failure is the exception its owner's sync makes of the path and the system's
// reason; the file is the owner's alone (0600).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>

namespace iw::sync_base {

// What a temporary file reports to the sync that owns it.
struct TempFileHooks {
    std::function<std::exception_ptr(const QString& path, const QString& reason)> failure;
    std::function<void(const QString& line)> log;
};

class DownloadTempFile : public std::enable_shared_from_this<DownloadTempFile> {
public:
    enum class Start { keepBytes, empty };

    // Opens the file for appending, creating it when missing; Start::empty cuts it to 0 first.
    static QCoro::Task<std::shared_ptr<DownloadTempFile>> open(QString path, Start start, TempFileHooks hooks);

    DownloadTempFile(const QString& path, TempFileHooks hooks) : path_(path), file_(path), hooks_(std::move(hooks)) {}

    qint64 lastValidPosition() const { return lastValid_; }

    // Writes the chunk at the end; a failed write is cut back to where it began.
    QCoro::Task<> append(QByteArray chunk);
    // Cuts the file to the length, which becomes the last valid position.
    QCoro::Task<> truncate(qint64 length);
    // Hands what was written to the system.
    QCoro::Task<> flush();
    // After a complete stream: cuts a file whose length is not the last valid position back to
    // it ("File size mismatch" in the log) and closes it; failures are only logged.
    QCoro::Task<> finish();
    // After a failed stream: cuts the file to the last valid position and closes it; failures
    // are only logged, so the error that ended the stream goes on.
    QCoro::Task<> abandon();

private:
    // What a step on the worker reports: why it failed (empty when it did not) and the length.
    struct Report {
        QString failure;
        qint64 length = 0;
    };
    QCoro::Task<Report> onWorker(std::function<Report(DownloadTempFile&)> step);
    // Cuts the file to the last valid position and closes it; reports the length it had.
    QCoro::Task<Report> cutAndClose();
    void raise(const QString& failure) const;

    QString path_;
    QFile file_;
    TempFileHooks hooks_;
    qint64 lastValid_ = 0;
};

}  // namespace iw::sync_base
