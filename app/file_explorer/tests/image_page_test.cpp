// The image page on its route: the title without the extension, the picture shrunk to fit and
// centred, the zoom limits, a file that does not decode, and a screenshot.

#include "browser_fixture.h"

#include "file_explorer/file_routes.h"
#include "file_explorer/image_page.h"

#include "lib_base/routing/route_entry.h"
#include "pages/page_bar.h"

#include <QImage>
#include <QPainter>

namespace iw::file_explorer::test {
namespace {

// Takes the page from the route table instead of naming its class, so the route's name, its query
// and the widget it builds are checked together. One loaded page then passes through the title,
// fit, screenshot and zoom checks in turn, and the zoom steps reuse the rectangle measured before
// any zooming. The broken file gets a page of its own at the end, built directly from its path.
class ImagePageTest : public BrowserTest {};

TEST_F(ImagePageTest, ThePictureFitsZoomsWithinItsLimitsAndABrokenFileShowsNothing) {
    QImage picture(1200, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The painter is a temporary, so it is destroyed at the semicolon and has let go of the image
    // before save() reads it.
    QPainter(&picture).fillRect(100, 100, 400, 200, Qt::yellow);
    QDir().mkpath(disk("Picture"));
    // Two dots in the name show that just the last suffix is dropped: "Harbour.v2.png" becomes
    // "Harbour.v2", not "Harbour".
    ASSERT_TRUE(picture.save(disk("Picture/Harbour.v2.png")));

    const routing::RouteTable pages = fileExplorerPages();
    const auto route = std::find_if(pages.begin(), pages.end(), [](const auto& entry) { return entry.name == "/imageView"; });
    ASSERT_NE(route, pages.end());
    std::unique_ptr<QWidget> built(route->page(routing::parseRoute(routing::routeWithQuery("/imageView", {{"path", disk("Picture/Harbour.v2.png")}}))));
    auto* page = qobject_cast<ImagePage*>(built.get());
    ASSERT_NE(page, nullptr);
    page->resize(640, 480);
    page->show();
    ASSERT_TRUE(settleUntil([&] { return !page->isLoading(); }));
    EXPECT_EQ(page->bar()->title()->text(), "Harbour.v2");
    ASSERT_TRUE(page->view()->hasImage());
    const QRectF shown = page->view()->shownRect();
    // The picture is 2:1, so in a view 640 wide the width is what limits it: 640 - 16 = 624 wide
    // and 312 high, with the spare height split evenly above and below.
    EXPECT_NEAR(shown.width(), page->view()->width() - 16, 1.0) << "shrunk to fit inside 8 px";
    EXPECT_NEAR(shown.center().y(), page->view()->height() / 2.0, 1.0);
    const QString folder = QDir::currentPath() + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(page->grab().save(folder + "/image_page.png"));

    // Both factors overshoot on purpose. The result must equal the limit itself, so a zoom that is
    // too large is cut back to the limit, not ignored.
    page->view()->zoomBy(100, shown.center());
    EXPECT_DOUBLE_EQ(page->view()->scale(), ImageView::kMaxScale);
    page->view()->zoomBy(0.001, shown.center());
    EXPECT_DOUBLE_EQ(page->view()->scale(), ImageView::kMinScale);

    write("Picture/broken.png", "not a picture");
    ImagePage broken(disk("Picture/broken.png"));
    ASSERT_TRUE(settleUntil([&] { return !broken.isLoading(); }));
    EXPECT_FALSE(broken.view()->hasImage());
}

}  // namespace
}  // namespace iw::file_explorer::test
