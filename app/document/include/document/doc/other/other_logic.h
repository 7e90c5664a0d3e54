#pragma once
// OtherLogic: the controller of the CBZ and XPS reader. It opens the document in the thread's
// PDFProvider (shared with the PDF reader: opening here replaces what it held), runs the mark
// file's upgrade and landscape checks once when there is a mark file, and shows the page the
// reader opens at, rendered at zoom 1 (one pixel a document unit). Every page is drawn into the
// box the first rendered page shaped. UI thread only.

#include "document/doc/data/pdf_provider.h"
#include "document/doc/reader/paged_reader_logic.h"

namespace iw::document::other {

class OtherLogic : public PagedReaderLogic {
    Q_OBJECT
public:
    explicit OtherLogic(QObject* parent = nullptr);
    ~OtherLogic() override;

    void onInit() override;
    void onReady() override;
    void onClose() override;
    void onStart();
    void onDelete();
    QCoro::Task<> onCatalogClick(QWidget* context) override;

    QCoro::Task<> loadOther();
    void wrapSize(QSizeF window) override;

protected:
    QCoro::Task<QImage> renderPage(int page) override;
    QList<JumpLink> _getPageJumpLinks(int page) override;
    QSizeF measureOriginalSize(int page) override;
    void logLoadPage(int page, LoadStep step) override;
    fz_outline* outlineRoot() override;
    int outlinePage(fz_outline* entry) override;

private:
    PDFProvider* p_ = nullptr;
};

}  // namespace iw::document::other
