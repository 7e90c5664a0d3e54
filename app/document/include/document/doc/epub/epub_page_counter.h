#pragma once
// The EPUB reader's page counter: lays every chapter of the book out on a thread of its own,
// with its own engine instance, and reports the running total of pages after each chapter, then
// "close". Stopping (or dropping the counter) never waits: the worker reads a stop flag between
// chapters, and what it sends after the stop is dropped. The worker holds no pointer to the
// reader, only the shared channel.

#include <QObject>
#include <QString>
#include <QVariant>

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

class EpubPageCounter : public QObject {
    Q_OBJECT
public:
    // Starts the worker at once; its messages arrive on this object's thread.
    EpubPageCounter(const QString& path, int chapters, CountedBookFactory book = engineBook, QObject* parent = nullptr);
    ~EpubPageCounter() override;

    void stop();

    // What the worker and the counter share: the receiver while not stopped, and the flag.
    struct Channel;

signals:
    // An int, the pages of chapters 0 to i, for each chapter i; then the string "close".
    void message(const QVariant& value);

private:
    std::shared_ptr<Channel> channel_;
};

}  // namespace iw::document::epub
