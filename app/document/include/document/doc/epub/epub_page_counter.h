#pragma once
// The EPUB reader's page counter: lays every chapter of the book out on a thread of its own,
// with its own engine instance, and reports the running total of pages after each chapter, then
// "close", through its worker port. Stopping (or dropping the counter) never waits: the worker
// reads the stop between chapters, and what it sends after it is dropped.

#include "document/doc/utils/worker_port.h"

#include <QString>

#include <functional>
#include <memory>

namespace iw::document::epub {

// The book as the worker sees it; made on the worker's thread, used and dropped there.
class CountedBook {
public:
    virtual ~CountedBook() = default;
    virtual void open(const QString& path) = 0;
    virtual int getPageByChapter(int chapter) = 0;
    virtual void close() = 0;
};
using CountedBookFactory = std::function<std::unique_ptr<CountedBook>()>;

// The worker's book through its thread's EPUBProvider.
std::unique_ptr<CountedBook> engineBook();

// Starts the worker at once. Its messages, on the port: an int, the pages of chapters 0 to i,
// for each chapter i; then the string "close".
void getEPUBPageCountWithIsolate(std::shared_ptr<WorkerPort::Channel> port, const QString& path, int chapters,
                                 CountedBookFactory book = engineBook);

class EpubPageCounter : public WorkerPort {
    Q_OBJECT
public:
    EpubPageCounter(const QString& path, int chapters, CountedBookFactory book = engineBook, QObject* parent = nullptr);
    void stop() { close(); }
};

}  // namespace iw::document::epub
