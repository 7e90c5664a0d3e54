#include "file_explorer/search/note_lib.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <algorithm>

namespace iw::file_explorer {

int NoteLib::poolSize() { return std::clamp(QThread::idealThreadCount(), 1, 8); }

NoteLib::NoteLib() : generation_(std::make_shared<std::atomic<int>>(0)) {
    pool_.setMaxThreadCount(poolSize());
    // The threads stay, and with them the library each one opened.
    pool_.setExpiryTimeout(-1);
}

NoteLib::~NoteLib() {
    dispose();
    pool_.waitForDone();
}

void NoteLib::dispose() { ++*generation_; }

void NoteLib::start(std::function<void()> body, NoteLibAnswer* answer, std::shared_ptr<std::exception_ptr> error) {
    const int generation = generation_->load();
    // Made here, only moved on the pool thread, read back here.
    auto receiver = std::make_shared<QPointer<NoteLibAnswer>>(answer);
    pool_.start([this, body = std::move(body), receiver, error, generation, current = generation_] {
        if (current->load() != generation) {
            *error = std::make_exception_ptr(NoteLibDisposed());
        } else {
            const int now = ++running_;
            int most = mostRunning_.load();
            while (now > most && !mostRunning_.compare_exchange_weak(most, now)) {
            }
            try {
                body();
            } catch (...) {
                *error = std::current_exception();
            }
            --running_;
            if (current->load() != generation) *error = std::make_exception_ptr(NoteLibDisposed());
        }
        // The answer goes to the UI thread; an abandoned call (its frame gone) takes none.
        QMetaObject::invokeMethod(
            this,
            [receiver] {
                if (*receiver) emit (*receiver)->answered();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace iw::file_explorer
