#pragma once
// The library thread of a note window: one QThread, with its own event loop, on which the
// note-library context is made and every call that needs it runs, one at a time in arrival
// order, results handed back as copies. IsolateInstance is the window's one runner (created on first use); IsolateSingle
// owns the thread. UI thread only.

#include <plugin_note/common/note_operation.h>

#include <QObject>
#include <QThread>
#include <QVariantList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace iw::note {

class IsolateSingle {
public:
    IsolateSingle();
    ~IsolateSingle();  // waits for the current call to end
    IsolateSingle(const IsolateSingle&) = delete;
    IsolateSingle& operator=(const IsolateSingle&) = delete;

    // The operation's result, or a RemoteError with the text and stack text of its error.
    QCoro::Task<QVariant> invokeMethod(NoteOperation operation, QVariantList args);
    // Starts an asynchronous operation on the library thread, whose event loop delivers what it
    // awaits, and answers its result (a copy) or its error as invokeMethod does.
    using AsyncOperation = std::function<QCoro::Task<QVariant>()>;
    QCoro::Task<QVariant> invokeAsync(AsyncOperation operation);

private:
    QThread thread_;
    QObject* context_;  // lives on thread_, deleted once it has ended
};

class IsolateInstance {
public:
    static IsolateInstance& instance();
    // Ends the library thread of this process; tests that build two windows in one process.
    static void reset();

    QCoro::Task<QVariant> invokeMethod(NoteOperation operation, QVariantList args) {
        return single_.invokeMethod(std::move(operation), std::move(args));
    }
    QCoro::Task<QVariant> invokeAsync(IsolateSingle::AsyncOperation operation) {
        return single_.invokeAsync(std::move(operation));
    }

private:
    IsolateSingle single_;
};

}  // namespace iw::note
