/*
 * Counts an EPUB's pages chapter by chapter on a detached thread and reports through a WorkerPort
 * channel. The thread shares ownership of the channel, so it can finish after the EpubPageCounter
 * is gone. The book comes from a factory called on the worker, so it is opened, read and closed
 * there.
 */
#include "document/doc/epub/epub_page_counter.h"

#include "document/doc/data/epub_provider.h"

#include "lib_base/alog.h"

#include <thread>

namespace iw::document::epub {
namespace {

class EngineBook final : public CountedBook {
public:
    void open(const QString& path) override { EPUBProvider::instance().loadDocument(path); }
    int getPageByChapter(int chapter) override { return EPUBProvider::instance().getPageByChapter(chapter); }
    void close() override { EPUBProvider::instance().clearMuPDF(); }
};

// A stop is noticed only between chapters, so the chapter in hand is finished first. A stopped run
// still closes the book and sends "close".
void count(const std::shared_ptr<WorkerPort::Channel>& port, const QString& path, int chapters,
           const CountedBookFactory& factory) {
    ALog(QStringLiteral("EPubLogic getEPUBPageCountWithIsolate()"));
    try {
        const std::unique_ptr<CountedBook> book = factory();
        book->open(path);
        int total = 0;
        for (int chapter = 0; chapter < chapters && !port->stopped(); ++chapter) {
            total += book->getPageByChapter(chapter);
            port->send(total);
        }
        book->close();
    } catch (const std::exception& error) {
        // The reader leaves its counting state on "close" whatever was counted.
        ALog(QStringLiteral("EPubLogic getEPUBPageCountWithIsolate() error: ") + QString::fromUtf8(error.what()),
             ALogMode::error);
    }
    port->send(QStringLiteral("close"));
}

}  // namespace

std::unique_ptr<CountedBook> engineBook() { return std::make_unique<EngineBook>(); }

void getEPUBPageCountWithIsolate(std::shared_ptr<WorkerPort::Channel> port, const QString& path, int chapters,
                                 CountedBookFactory book) {
    // The thread keeps its own path, channel and factory, so nothing in it refers to the caller's
    // arguments.
    std::thread(count, std::move(port), path, chapters, std::move(book)).detach();
}

EpubPageCounter::EpubPageCounter(const QString& path, int chapters, CountedBookFactory book, QObject* parent)
    : WorkerPort(parent) {
    getEPUBPageCountWithIsolate(channel(), path, chapters, std::move(book));
}

}  // namespace iw::document::epub
