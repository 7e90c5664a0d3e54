/*
 * Runs blocking reads, size checks and moves on QtConcurrent's pool and hands the outcome back
 * through awaited futures. Each worker reports failure as a value, and the coroutine turns it into
 * an exception after the wait, so callers see a plain throw.
 */
#include "assistant/service/transfer_files.h"

#include "core/durable_file.h"
#include "core/iw_error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrent>
#include <qcoro/qcorofuture.h>

namespace iw::assistant {
namespace {

// Known only inside this file, so callers can catch it by its base, IwError.
class TransferFileError : public IwError {
public:
    using IwError::IwError;
};

// Workers hand back a failure text instead of throwing: QFuture only carries QExceptions.
struct Digested {
    FileDigest digest;
    // Empty means success; digest counts only then.
    QString failure;
};

Digested digestOnWorker(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{}, QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    QCryptographicHash md5(QCryptographicHash::Md5);
    constexpr qint64 chunk = 1024 * 1024;
    Digested result;
    while (!file.atEnd()) {
        const QByteArray bytes = file.read(chunk);
        // An empty read is a failure only when the file also reports an error.
        if (bytes.isEmpty() && file.error() != QFileDevice::NoError)
            return {{}, QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
        md5.addData(bytes);
        result.digest.length += bytes.size();
    }
    result.digest.md5 = QString::fromLatin1(md5.result().toHex());
    return result;
}

}  // namespace

QCoro::Task<FileDigest> digestFile(QString path) {
    QFuture<Digested> running = QtConcurrent::run(digestOnWorker, path);
    Digested digested = co_await running;
    if (!digested.failure.isEmpty()) throw TransferFileError(digested.failure);
    co_return digested.digest;
}

QCoro::Task<std::int64_t> fileLength(QString path) {
    QFuture<std::int64_t> running = QtConcurrent::run([path]() -> std::int64_t {
        const QFileInfo info(path);
        // Folders also give -1, which no real size can be, and so end in the throw below.
        return info.isFile() ? info.size() : -1;
    });
    const std::int64_t length = co_await running;
    if (length < 0) throw TransferFileError(QStringLiteral("no file at %1").arg(path));
    co_return length;
}

QCoro::Task<> putInPlace(QString from, QString to) {
    QFuture<QString> moved = QtConcurrent::run(moveFileDurably, from, to);
    // Empty text means the move succeeded.
    const QString failure = co_await moved;
    if (!failure.isEmpty()) throw TransferFileError(failure);
}

}  // namespace iw::assistant
