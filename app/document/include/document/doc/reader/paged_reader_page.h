#pragma once
// The screen the EPUB and the CBZ and XPS readers share: a title bar 48 high with the file name
// and the contents button, the body under it and the reader's page bar 20 from the body's right
// and 1 from its bottom. While the reader is inert (the EPUB book still counting) the body shows
// "document_loading"; otherwise the page box from the top centre: the page image filling the box
// ("document_loading" while there is none) and the mark image over it. The arrows turn pages (key
// repeats included), the wheel turned towards the user goes on and away goes back, a tap in the
// box goes to the reader's handleTapUp in box coordinates. Each layout sizes the reader's box
// for the screen's size.

#include "document/doc/pdf/doc_controller.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>

namespace iw::document {

class PagedReaderLogic;
class ReaderPageBar;

// The page box: the page image filling it, the mark image over it.
class ReaderPageBox : public QWidget {
    Q_OBJECT
public:
    ReaderPageBox(PagedReaderLogic& logic, QWidget* parent);
    QLabel* loadingText() const { return loadingText_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The loading text without a page; the page image, when it has no alpha, as the box's
    // whole painting.
    void showPageState();

    PagedReaderLogic& logic_;
    QLabel* loadingText_;
};

class PagedReaderPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleBarHeight = 48;

    ~PagedReaderPage() override;

    PagedReaderLogic& readerLogic() const { return *logic_; }
    QLabel* title() const { return title_; }
    QWidget* contentsButton() const { return contentsButton_; }
    QWidget* body() const { return body_; }
    ReaderPageBox* pageBox() const { return box_; }
    QLabel* countingText() const { return countingText_; }
    ReaderPageBar* pageBar() const { return pageBar_; }

protected:
    // onCatalog: the contents button's action, not called while the reader is inert; makeBar:
    // the reader's own page bar in the body.
    PagedReaderPage(std::shared_ptr<PagedReaderLogic> logic, QString path, int lastPageCache,
                    std::function<void(QWidget* context)> onCatalog,
                    const std::function<ReaderPageBar*(QWidget* parent)>& makeBar, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void showState();

    std::shared_ptr<PagedReaderLogic> logic_;
    QString path_;
    DocActions actions_;
    QWidget* bar_;
    QLabel* title_;
    QWidget* contentsButton_;
    QWidget* body_;
    QLabel* countingText_;
    ReaderPageBox* box_;
    ReaderPageBar* pageBar_;
};

}  // namespace iw::document
