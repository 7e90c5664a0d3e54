/*
 * Writes a download's temporary file, with the file operations run on worker threads. A method
 * hands a step to onWorker, awaits its Report and then brings lastValid_ up to date or raises the
 * failure. lastValid_ is the length known to be good; a failed write and the closing both set the
 * file back to it. Create the object with open(), await one call before the next, since the steps
 * read lastValid_ on the worker, and end with finish() or abandon().
 */
#include "sync_base/transfer/download_temp_file.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::sync_base {

// Needs an object owned by a shared_ptr, as open() makes it. Steps return a failure as text in the
// Report, and the awaiting side turns it into an exception.
QCoro::Task<DownloadTempFile::Report> DownloadTempFile::onWorker(std::function<Report(DownloadTempFile&)> step) {
    // The worker holds the file alive, should the download be dropped while it runs.
    QFuture<Report> running = QtConcurrent::run([self = shared_from_this(), step = std::move(step)] { return step(*self); });
    co_return co_await running;
}

void DownloadTempFile::raise(const QString& failure) const {
    // The failure hook must return a real exception, since rethrowing a null exception_ptr is
    // undefined. An empty text means success.
    if (!failure.isEmpty()) std::rethrow_exception(hooks_.failure(path_, failure));
}

QCoro::Task<std::shared_ptr<DownloadTempFile>> DownloadTempFile::open(QString path, Start start, TempFileHooks hooks) {
    auto file = std::make_shared<DownloadTempFile>(path, std::move(hooks));
    QCoro::Task<Report> opening = file->onWorker([start](DownloadTempFile& self) {
        // Unbuffered: every write reaches the system at once, so its failure is the chunk's.
        if (!self.file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return Report{QStringLiteral("cannot open the file: ") + self.file_.errorString()};
        // The file is opened for appending in both cases. Start::empty cuts it to nothing;
        // otherwise the existing bytes stay and writing goes on after them.
        if (start == Start::empty && !self.file_.resize(0)) return Report{QStringLiteral("cannot empty the file: ") + self.file_.errorString()};
        // A copy of the user's file in the making: the owner's alone.
        if (!self.file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser))
            return Report{QStringLiteral("cannot restrict the file to its owner")};
        // The size found becomes lastValid_: a kept file of 500 bytes resumes at 500, an emptied
        // one at 0.
        return Report{{}, self.file_.size()};
    });
    const Report report = co_await std::move(opening);
    file->raise(report.failure);
    file->lastValid_ = report.length;
    co_return file;
}

QCoro::Task<> DownloadTempFile::append(QByteArray chunk) {
    QCoro::Task<Report> writing = onWorker([chunk = std::move(chunk)](DownloadTempFile& self) {
        const qint64 before = self.lastValid_;
        // With 1000 good bytes and a chunk of 200, a full write reports 1200. A short write is cut
        // back to 1000 and reported with its reason.
        if (self.file_.write(chunk) == chunk.size()) return Report{{}, before + chunk.size()};
        // The error text is read before resize, which can replace it.
        const QString reason = QStringLiteral("cannot write the file: ") + self.file_.errorString();
        self.file_.resize(before);
        return Report{reason, before};
    });
    const Report report = co_await std::move(writing);
    // Set before raising: on failure the report carries the old length, so the value stays right
    // for a later close.
    lastValid_ = report.length;
    raise(report.failure);
}

// Pass a length no greater than the current one, as QFile's resize also lengthens a file and
// lastValid_ would follow.
QCoro::Task<> DownloadTempFile::truncate(qint64 length) {
    QCoro::Task<Report> cutting = onWorker([length](DownloadTempFile& self) {
        if (!self.file_.resize(length)) return Report{QStringLiteral("cannot cut the file: ") + self.file_.errorString(), self.lastValid_};
        return Report{{}, length};
    });
    const Report report = co_await std::move(cutting);
    // Raised before the assignment, so a failed cut leaves lastValid_ as it was.
    raise(report.failure);
    lastValid_ = report.length;
}

QCoro::Task<> DownloadTempFile::flush() {
    QCoro::Task<Report> flushing = onWorker([](DownloadTempFile& self) {
        if (!self.file_.flush()) return Report{QStringLiteral("cannot write the file: ") + self.file_.errorString()};
        return Report{};
    });
    const Report report = co_await std::move(flushing);
    raise(report.failure);
}

QCoro::Task<DownloadTempFile::Report> DownloadTempFile::cutAndClose() {
    QCoro::Task<Report> closing = onWorker([](DownloadTempFile& self) {
        // Measured before the cut, so finish() can tell that the size was off. With 1200 bytes
        // found and 1000 valid, the file is set to 1000 and the report says 1200.
        const qint64 found = self.file_.size();
        QString failure;
        if (found != self.lastValid_ && !self.file_.resize(self.lastValid_)) failure = self.file_.errorString();
        // The first failure is the one kept; flush and close run whatever happened before.
        if (!self.file_.flush() && failure.isEmpty()) failure = self.file_.errorString();
        self.file_.close();
        return Report{failure, found};
    });
    co_return co_await std::move(closing);
}

QCoro::Task<> DownloadTempFile::finish() {
    QCoro::Task<Report> closing = cutAndClose();
    const Report report = co_await std::move(closing);
    // Both a wrong size and a failed closing are logged, not thrown, so a caller hears of them
    // through the log hook.
    if (report.length != lastValid_)
        hooks_.log(QStringLiteral("File size mismatch: expected %1, got %2. Truncating file.").arg(lastValid_).arg(report.length));
    if (!report.failure.isEmpty()) hooks_.log(QStringLiteral("Error closing file stream: ") + report.failure);
}

// The file stays on disk at its last valid length, so a later open() without Start::empty can go
// on from there.
QCoro::Task<> DownloadTempFile::abandon() {
    hooks_.log(QStringLiteral("Download interrupted. Truncating to last valid position: %1").arg(lastValid_));
    QCoro::Task<Report> closing = cutAndClose();
    const Report report = co_await std::move(closing);
    if (!report.failure.isEmpty()) hooks_.log(QStringLiteral("Error closing file stream: ") + report.failure);
}

}  // namespace iw::sync_base
