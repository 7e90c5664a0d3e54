// A test driver: the program's window (MyApp with its route table and theme) showing the route
// given as the first argument ("/doc_epubView?path=<book>", "/doc_otherView?path=<comic>").
// It reports on stdout, each line beginning "iw-driver: ":
//   page <n> <x> <y> <width> <height>   whenever a page is shown: its number and the page box in
//                                       the window's coordinates
//   link <x> <y>                        the centre of the shown page's first link into the
//                                       document, in the window's coordinates
// Test code only: the product has no such channel.

#include "app/my_app.h"
#include "navigation/navigator.h"

#include <document/doc/reader/paged_reader_logic.h>
#include <document/doc/reader/paged_reader_page.h>
#include <native_library/thread_library.h>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <iostream>

namespace {

using iw::document::PagedReaderLogic;
using iw::document::PagedReaderPage;

void say(const QString& line) { std::cout << "iw-driver: " << line.toStdString() << std::endl; }

void report(PagedReaderPage* page) {
    PagedReaderLogic& reader = page->readerLogic();
    if (reader.pageImage().isNull() || reader.loadedPage() != reader.currentPage()) return;
    const QRect box(page->pageBox()->mapTo(page->window(), QPoint(0, 0)), page->pageBox()->size());
    say(QStringLiteral("page %1 %2 %3 %4 %5").arg(reader.currentPage()).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()));
    const auto links = reader.jumpLinksByPage().find(reader.currentPage());
    if (links == reader.jumpLinksByPage().end()) return;
    for (const iw::document::JumpLink& link : links->second) {
        if (link.toPage <= 0) continue;
        const double x = (link.x0 + link.x1) / 2 / reader.originalSize().width() * reader.displayWidth();
        const double y = (link.y0 + link.y1) / 2 / reader.originalSize().height() * reader.displayHeight();
        say(QStringLiteral("link %1 %2").arg(box.x() + qRound(x)).arg(box.y() + qRound(y)));
        return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) return 2;
    iw::setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
    iw::shell::MyApp app;
    app.runMain({});
    const QString route = QString::fromLocal8Bit(argv[1]);
    QTimer::singleShot(500, &application, [&app, route] {
        app.navigator()->push(route);
        auto* page = qobject_cast<PagedReaderPage*>(app.navigator()->currentPage());
        if (!page) {
            say(QStringLiteral("error no reader"));
            QCoreApplication::exit(1);
            return;
        }
        // Reported after the frame that shows the page.
        QObject::connect(&page->readerLogic(), &PagedReaderLogic::pageImageChanged, page,
                         [page] { QTimer::singleShot(300, page, [page] { report(page); }); });
    });
    return application.exec();
}
