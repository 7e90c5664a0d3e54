#pragma once
// The note repository as the use cases see it. Its operations come with the use cases that
// need them; each is either failure-or-value (errors become a CommonFailure, see
// failureOrValue) or a pass-through of the data source's result, errors included.

#include <plugin_note/domain/entities/page_orien_entity.h>
#include <plugin_note/domain/failure.h>

#include <core/iw_error.h>

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>

namespace iw::note {

class NoteRepository {
public:
    virtual ~NoteRepository() = default;

    virtual QCoro::Task<bool> verifyFileUseful(QString notePath) = 0;
    virtual QCoro::Task<int> updateCheckNote(QString notePath) = 0;
    virtual QCoro::Task<QList<PageOrienEntity>> getPagesOrienInfo(QString notePath, QList<int> pages) = 0;
    virtual QCoro::Task<bool> generateThumbnails(QString notePath, int page, QString pngPath, int width,
                                                 int height) = 0;
    // Asks the library to stop the note upgrade running in this window; returns at once.
    virtual void cancelUpdateFile() = 0;
};

// Awaits a data-source step and answers its value, or a CommonFailure with the text of any
// error it raised.
template <class T>
QCoro::Task<Result<T>> failureOrValue(QCoro::Task<T> step) {
    std::exception_ptr error;
    try {
        co_return Result<T>::value(co_await std::move(step));
    } catch (...) {
        error = std::current_exception();
    }
    co_return Result<T>::failure(CommonFailure(iw::errorText(error)));
}

}  // namespace iw::note
