#include <plugin_note/data/note_data_source.h>

#include "common/queue/task_completion.h"

#include <plugin_note/common/global.h>
#include <plugin_note/common/isolate_utils.h>

#include <core/iw_error.h>
#include <lib_base/alog.h>
#include <lib_base/guarded_context.h>
#include <note_ffi/note_ffi.h>

#include <qcoro/qcorosignal.h>

Q_DECLARE_METATYPE(QList<iw::PageOrienInfo>)

namespace iw::note {
namespace {

// The note-library wrappers this data source sends, as operations.
namespace library {
NoteOperation initHostApiDL() { return operationOf<&note_ffi::initHostApiDL>(QStringLiteral("initHostApiDL")); }
NoteOperation createInkWardenNote() { return operationOf<&note_ffi::createInkWardenNote>(QStringLiteral("createInkWardenNote")); }
NoteOperation verifyFileUseful() { return operationOf<&note_ffi::verifyFileUseful>(QStringLiteral("verifyFileUseful")); }
NoteOperation updageCheck() { return operationOf<&note_ffi::updageCheck>(QStringLiteral("updageCheck")); }
NoteOperation fetchPagesOrientation() { return operationOf<&note_ffi::fetchPagesOrientation>(QStringLiteral("fetchPagesOrientation")); }
NoteOperation generateNoteThumnailForPC() { return operationOf<&note_ffi::generateNoteThumnailForPC>(QStringLiteral("generateNoteThumnailForPC")); }
NoteOperation stopFileUpdate() { return operationOf<&note_ffi::stopFileUpdate>(QStringLiteral("stopFileUpdate")); }
}  // namespace library

// The library's "unknown page" entry: a page it cannot read is listed with this code.
constexpr int unknownOrientation = -1;

QCoro::Task<> quietly(QCoro::Task<> start) {
    try {
        co_await std::move(start);
    } catch (...) {
        // a failed start shows up as a failure of the worker's first run
    }
}

QCoro::Task<QVariant> onLibraryThread(NoteOperation operation, QVariantList args) {
    return IsolateInstance::instance().invokeMethod(std::move(operation), std::move(args));
}

// Runs the operation on the worker; on any failure there, on the library thread instead.
QCoro::Task<QVariant> onWorkerOrLibraryThread(IsolateThread& worker, NoteOperation operation, QVariantList args) {
    try {
        co_return co_await worker.run(operation, args);
    } catch (const std::exception& error) {
        ALog(QString::fromLatin1("%1 on its worker failed: %2").arg(operation.name, QString::fromUtf8(error.what())));
    }
    co_return co_await onLibraryThread(std::move(operation), std::move(args));
}

}  // namespace

std::shared_ptr<LibraryNoteDataSource> LibraryNoteDataSource::create(IsolateThread::Seams workerSeams) {
    std::shared_ptr<LibraryNoteDataSource> source(new LibraryNoteDataSource(workerSeams));
    startDetached(source->start());
    return source;
}

LibraryNoteDataSource::LibraryNoteDataSource(const IsolateThread::Seams& workerSeams)
    : noteThread(workerSeams),
      exportThread(workerSeams),
      spareThread(workerSeams),
      startOutcome_(std::make_shared<detail::TaskCompletion>()) {}

QCoro::Task<> LibraryNoteDataSource::start() {
    const auto outcome = startOutcome_;
    try {
        auto hostApi = onLibraryThread(library::initHostApiDL(), QVariantList());
        for (IsolateThread* worker : {&noteThread, &exportThread, &spareThread}) startDetached(quietly(worker->init()));
        if (const int code = (co_await std::move(hostApi)).toInt(); code != 0)
            ALog(QString::fromLatin1("initHostApiDL failed: %1").arg(code));
        Global::ffiLogDir();
        co_await onLibraryThread(library::createInkWardenNote(), QVariantList());
        outcome->settle(true, {});
    } catch (...) {
        outcome->settle(false, errorText(std::current_exception()));
        throw;
    }
}

QCoro::Task<> LibraryNoteDataSource::started() {
    const auto outcome = startOutcome_;
    if (!outcome->done) co_await qCoro(outcome.get(), &detail::TaskCompletion::settled);
    if (!outcome->ok) throw IwError(outcome->value.toString());
}

QCoro::Task<bool> LibraryNoteDataSource::verifyFileUseful(QString notePath) {
    const QVariantList args{QVariant(notePath)};
    const QVariant useful = co_await onWorkerOrLibraryThread(noteThread, library::verifyFileUseful(), args);
    co_return useful.toBool();
}

QCoro::Task<int> LibraryNoteDataSource::updateCheckNote(QString notePath) {
    const QVariantList args{QVariant(notePath)};
    const QVariant check = co_await onWorkerOrLibraryThread(noteThread, library::updageCheck(), args);
    co_return check.toInt();
}

QCoro::Task<QList<PageOrienEntity>> LibraryNoteDataSource::getPagesOrienInfo(QString notePath, QList<int> pages) {
    const QVariantList args{QVariant(notePath), QVariant::fromValue(pages)};
    const QVariant answer = co_await onWorkerOrLibraryThread(noteThread, library::fetchPagesOrientation(), args);
    QList<PageOrienEntity> entities;
    for (const PageOrienInfo& info : answer.value<QList<PageOrienInfo>>()) {
        if (info.orientation != unknownOrientation) entities.append({info.page, info.orientation});
    }
    co_return entities;
}

QCoro::Task<bool> LibraryNoteDataSource::generateThumbnails(QString notePath, int page, QString pngPath, int width,
                                                            int height) {
    const QVariantList args{QVariant(notePath), page, QVariant(pngPath), width, height};
    const QVariant written = co_await onLibraryThread(library::generateNoteThumnailForPC(), args);
    co_return written.toBool();
}

void LibraryNoteDataSource::cancelUpdateFile() {
    startDetached([]() -> QCoro::Task<> {
        co_await onLibraryThread(library::stopFileUpdate(), QVariantList());
    }());
}

}  // namespace iw::note
