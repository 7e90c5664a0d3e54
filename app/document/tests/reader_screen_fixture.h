#pragma once
// The PDF reader screen offscreen: the route's binding, the page at a window size (which the
// controller reads as its window), keys, the wheel and gestures sent to the page area, grabs
// saved to "screenshots/".

#include "controller_fixture.h"
#include "last_toast.h"

#include "document/doc/pdf/pdf_binding.h"
#include "document/doc/pdf/pdf_page.h"
#include "document/doc/pdf/pdf_page_area.h"

#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/key_tracker.h"
#include "test_support/wait_until.h"

#include <QApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>

namespace iw::document::test {

class ReaderScreenTest : public ControllerTest {
protected:
    void TearDown() override {
        closeScreen();
        ui::EasyFloat::instance().dismiss();
        ControllerTest::TearDown();
    }

    // The route's screen for the document, shown at the window size, after its first load.
    PDFPage& openScreen(const QString& path, int lastPage, QSize size) {
        window = size;
        PDFBinding().dependencies();
        page = std::make_unique<PDFPage>(path, lastPage);
        page->resize(size);
        page->show();
        waitLoaded();
        return *page;
    }
    // Until the page asked for last is shown (onReady opens the document on the next turn).
    void waitLoaded() {
        EXPECT_TRUE(iw::test::waitUntil([this] {
            return reader().isReady() && !reader().isLoading() && reader().loadedPage() == reader().currentPage();
        }));
        QCoreApplication::processEvents();
    }
    void closeScreen() {
        page.reset();
        DependencyRegistry::instance().remove<PDFLogic>();
        settle();
    }
    void resizeTo(QSize size) {
        window = size;
        page->resize(size);
        QCoreApplication::processEvents();
    }
    PDFLogic& reader() const { return *page->logic(); }
    PDFPageArea& area() const { return *page->area(); }

    void key(QEvent::Type type, int code, Qt::KeyboardModifiers modifiers = {}, quint32 native = 0,
             bool repeat = false) {
        QKeyEvent event(type, code, modifiers, 0, native, 0, QString(), repeat);
        QApplication::sendEvent(&area(), &event);
    }
    void wheel(int angle) {
        const QPointF at(100, 100);
        QWheelEvent event(at, at, QPoint(), QPoint(0, angle), Qt::NoButton, QApplication::keyboardModifiers(),
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&area(), &event);
    }
    void gesture(Qt::NativeGestureType type, double value, QPointF delta = {}) {
        const QPointF at(100, 100);
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at, at, value, delta);
        QApplication::sendEvent(&area(), &event);
    }
    // The page, or a dialog of its own window.
    void shot(const QString& name, QWidget* widget = nullptr) {
        QDir().mkpath(QStringLiteral("screenshots"));
        EXPECT_TRUE((widget ? widget : page.get())->grab().save(QStringLiteral("screenshots/%1.png").arg(name)));
    }

    std::unique_ptr<PDFPage> page;
};

}  // namespace iw::document::test
