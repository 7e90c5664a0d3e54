#include "document/doc/epub/epub_page_counter.h"

#include "document/doc/data/epub_provider.h"

#include "lib_base/alog.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace iw::document::epub {
namespace {

class EngineBook final : public CountedBook {
public:
    void open(const QString& path) override { EPUBProvider::instance().loadDocument(path); }
    int getPageByChapter(int chapter) override { return EPUBProvider::instance().getPageByChapter(chapter); }
    void close() override { EPUBProvider::instance().clearMuPDF(); }
};

}  // namespace

std::unique_ptr<CountedBook> engineBook() { return std::make_unique<EngineBook>(); }

struct EpubPageCounter::Channel {
    std::mutex mutex;
    EpubPageCounter* receiver = nullptr;  // null once stopped
    std::atomic<bool> stopped{false};

    void send(const QVariant& value) {
        std::lock_guard lock(mutex);
        if (!receiver) return;
        // Held under the lock, the receiver cannot go before the message is posted; posted
        // messages go with it.
        EpubPageCounter* to = receiver;
        QMetaObject::invokeMethod(to, [to, value] { emit to->message(value); }, Qt::QueuedConnection);
    }
};

namespace {

void count(std::shared_ptr<EpubPageCounter::Channel> channel, QString path, int chapters, CountedBookFactory factory);

}  // namespace

EpubPageCounter::EpubPageCounter(const QString& path, int chapters, CountedBookFactory book, QObject* parent)
    : QObject(parent), channel_(std::make_shared<Channel>()) {
    channel_->receiver = this;
    std::thread(count, channel_, path, chapters, std::move(book)).detach();
}

EpubPageCounter::~EpubPageCounter() { stop(); }

void EpubPageCounter::stop() {
    std::lock_guard lock(channel_->mutex);
    channel_->receiver = nullptr;
    channel_->stopped = true;
}

namespace {

void count(std::shared_ptr<EpubPageCounter::Channel> channel, QString path, int chapters, CountedBookFactory factory) {
    ALog(QStringLiteral("EPubLogic getEPUBPageCountWithIsolate()"));
    try {
        const std::unique_ptr<CountedBook> book = factory();
        book->open(path);
        int total = 0;
        for (int chapter = 0; chapter < chapters && !channel->stopped; ++chapter) {
            total += book->getPageByChapter(chapter);
            channel->send(total);
        }
        book->close();
    } catch (const std::exception& error) {
        // The reader leaves its counting state on "close" whatever was counted.
        ALog(QStringLiteral("EPubLogic getEPUBPageCountWithIsolate() error: ") + QString::fromUtf8(error.what()),
             ALogMode::error);
    }
    channel->send(QStringLiteral("close"));
}

}  // namespace

}  // namespace iw::document::epub
