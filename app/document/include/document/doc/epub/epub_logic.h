#pragma once
// EPubLogic: the EPUB reader's controller. It opens the book, counts its pages on a worker of
// its own (the page bar's total grows chapter by chapter; turning, the contents button and the
// page entry wait for the count), then shows the page the reader opens at. Pages are the engine's
// laid-out pages (468 x 624 units): the first renders at 1404 x 1872 and shapes the page box,
// the others render at the size the box shows them at. It lives in the dependency registry
// while the reader screen lives. UI thread only.

#include "document/doc/data/epub_provider.h"
#include "document/doc/epub/epub_page_counter.h"
#include "document/doc/reader/paged_reader_logic.h"

#include <memory>

namespace iw::document::epub {

class EPubLogic : public PagedReaderLogic {
    Q_OBJECT
    Q_PROPERTY(bool isCounting READ isCounting NOTIFY isCountingChanged)

public:
    // book: how the page counter reads the book on its thread (a test's count in place of the
    // engine's).
    explicit EPubLogic(CountedBookFactory book = engineBook, QObject* parent = nullptr);
    ~EPubLogic() override;

    void onInit() override;
    void onReady() override;
    void onClose() override;
    void onStart();
    void onDelete();
    QCoro::Task<> onCatalogClick(QWidget* context) override;

    QCoro::Task<> loadEpub();
    bool isCounting() const { return isCounting_; }
    bool isInert() const override { return isCounting_; }
    bool isCounterRunning() const { return countWorker_ != nullptr; }

signals:
    void isCountingChanged();

protected:
    QCoro::Task<QImage> renderPage(int page) override;
    bool rendersAtShownSize() const override { return true; }
    QList<JumpLink> _getPageJumpLinks(int page) override;
    QSizeF measureOriginalSize(int page) override;
    void logLoadPage(int page, LoadStep step) override;
    fz_outline* outlineRoot() override;
    int outlinePage(fz_outline* entry) override;

private:
    void onCountMessage(const QVariant& message);
    void setIsCounting(bool value);

    CountedBookFactory book_;
    EPUBProvider* p_ = nullptr;
    bool isCounting_ = true;
    std::unique_ptr<EpubPageCounter> countWorker_;
};

}  // namespace iw::document::epub
