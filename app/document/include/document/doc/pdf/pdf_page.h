#pragma once
// The PDF reader screen: a title bar 56 high with the file name, the contents button and the
// menu (page jump, export), the page area under it and the page bar at its lower right. It
// renders the controller PDFLogic, which it takes from the dependency registry and gives the
// document's path and the page to open at; the route closes when the controller asks.

#include "lib_base/routing/route_entry.h"
#include "document/doc/pdf/page_bar.h"
#include "document/doc/pdf/reader_seams.h"
#include "lib_base/ui/popup_menu/popup_menu_button.h"

#include <QLabel>
#include <QWidget>

#include <memory>

namespace iw::document {

class PDFLogic;
class PDFPageArea;

class PDFPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleBarHeight = 56;

    // onExported hears of each export of the document written into the sync folder.
    PDFPage(QString path, int lastPageCache, ExportFinished onExported = {}, QWidget* parent = nullptr);

    const std::shared_ptr<PDFLogic>& logic() const { return logic_; }
    QLabel* title() const { return title_; }
    PDFPageArea* area() const { return area_; }
    pdf::PageBar* pageBar() const { return pageBar_; }
    ui::PopupMenuProButton* menuButton() const { return menuButton_; }

    // The menu's entries: page jump and export.
    QList<ui::PopupMenuProItem> _getPopupItems(QWidget* context);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void showPages();

    QString path_;
    ExportFinished onExported_;
    std::shared_ptr<PDFLogic> logic_;
    QWidget* bar_;
    QLabel* title_;
    ui::PopupMenuProButton* menuButton_;
    PDFPageArea* area_;
    pdf::PageBar* pageBar_;
};

// The route's page: "path" and "lastPageCache" as the route read them; it listens to no export.
QWidget* buildPDFPage(const QString& path, int lastPageCache);
// The route's binding (PDFBinding).
routing::RouteBinding pdfRouteBinding();

}  // namespace iw::document
