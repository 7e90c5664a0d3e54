#pragma once
// The readers' three side-panel views, each over its controller and its reader's PanelHost,
// rebuilt whenever either changes: contents (a row per entry: the title, the page from 1; PDF
// scrolls to the current page), keywords (a bar "document_sort_by" with page and keyword order,
// then a group row per page or per keyword with its chips) and annotations (a five-star filter,
// then a thumbnail row per page, the placeholder until its picture exists). A tap moves the
// reader; a row tap and, in the PDF reader, a chip tap also close the catalogue (PDF: 50 ms
// later, and no second move while one runs). Texts are localisation keys.

#include "document/doc/reader/panel_host.h"
#include "document/doc/reader/side_panel_controllers.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;
class QScrollArea;
class QRadioButton;
class QCheckBox;

namespace iw::document {

class PDFMarkTocController;

// What every panel has: the status text or a scrolling list of rows.
class PanelView : public QWidget {
    Q_OBJECT
public:
    QLabel* statusText() const { return status_; }
    // The rows as built last.
    const QList<QWidget*>& rows() const { return rows_; }
    QScrollArea* list() const { return scroll_; }

protected:
    PanelView(std::shared_ptr<PanelHost> host, QWidget* parent);
public slots:
    virtual void rebuild() = 0;

protected:
    // The status text (loading, or the empty text) in place of the list.
    void showStatus(bool loading, const QString& emptyKey);
    void clearRows();
    void addRow(QWidget* row);
    QVBoxLayout* top() const { return top_; }
    // Moves the reader; close: close the catalogue when the panel is still on screen.
    void moveFrom(int page, bool close);

    std::shared_ptr<PanelHost> host_;

private:
    QVBoxLayout* top_;
    QLabel* status_;
    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* column_;
    QList<QWidget*> rows_;
};

class TocFragment : public PanelView {
    Q_OBJECT
public:
    // The PDF reader's controller (PDFMarkTocController) also scrolls the list to the current page.
    TocFragment(std::shared_ptr<PanelHost> host, std::shared_ptr<MarkTocController> controller, QWidget* parent);

protected:
    void rebuild() override;

private:
    std::shared_ptr<MarkTocController> controller_;
};

class KeywordFragment : public PanelView {
    Q_OBJECT
public:
    // sortByPage: the order's state and where a choice goes (PDF: the reader's, saved; the
    // others: the view's own, on at every build).
    struct Order {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    KeywordFragment(std::shared_ptr<PanelHost> host, std::shared_ptr<MarkKeywordController> controller, Order order,
                    QWidget* parent);

    bool sortByPage() const { return order_.get(); }
    void _handleRadioClick(bool byPage);
    QRadioButton* pageRadio() const { return pageRadio_; }
    QRadioButton* keywordRadio() const { return keywordRadio_; }
    // The chips of the rows as built last, by row.
    const QList<QList<QWidget*>>& chips() const { return chips_; }

protected:
    void rebuild() override;

private:
    QWidget* _getKeyWordItem(const KeywordInfo& keyword);
    void _onKeywordClick(const KeywordInfo& keyword);
    void onHeaderClick(int page);

    std::shared_ptr<MarkKeywordController> controller_;
    Order order_;
    QWidget* bar_;
    QRadioButton* pageRadio_;
    QRadioButton* keywordRadio_;
    QList<QList<QWidget*>> chips_;
};

class AnnotationFragment : public PanelView {
    Q_OBJECT
public:
    static constexpr const char* kPlaceholder = ":/document/assets/images/placeholder.png";

    AnnotationFragment(std::shared_ptr<PanelHost> host, std::shared_ptr<MarkAnnotationController> controller,
                       QWidget* parent);
    QCheckBox* fiveStarFilter() const { return filter_; }
    // The picture file each row shows (the placeholder when none), by row.
    const QStringList& shownPictures() const { return pictures_; }

protected:
    void rebuild() override;

private:
    std::shared_ptr<MarkAnnotationController> controller_;
    QCheckBox* filter_;
    QStringList pictures_;
};

}  // namespace iw::document
