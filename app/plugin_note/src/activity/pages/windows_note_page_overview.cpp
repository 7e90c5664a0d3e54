/*
 * Shows the note's pages as a grid of thumbnails on top of PageScreenFrame. The grid calls back
 * into this class to paint a cell, to handle presses and to load more pages near its end, while
 * the controller owns the page list and its updated signal repaints the grid. Cell indexes are
 * positions in controller_->pageList(), so painting and hit handling look entries up the same way.
 * A double click closes the page with the chosen page number as its result.
 */
#include "plugin_note/activity/pages/windows_note_page_overview.h"

#include "plugin_note/activity/pages/windows/windows_note_page_view.h"
#include "plugin_note/activity/widgets/page_list_menus.h"
#include "plugin_note/domain/entities/page_orien_entity.h"
#include "plugin_note/external/file_image_ext.h"

#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/ui/ui_theme.h"

#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace iw::plugin_note {
namespace {

const QColor selectedFill(0xA4, 0xD0, 0xE6);
const QColor selectedBorder(0x36, 0x8B, 0xC1);

}  // namespace

// The base class is initialised before controller_, so pageList() is read from the parameter
// before the move empties it.
WindowsNotePageOverview::WindowsNotePageOverview(std::shared_ptr<WindowsNotePageController> controller,
                                                 QWidget* parent)
    : PageScreenFrame(controller->pageList(), [this] { routing::closePage(this); }, parent),
      controller_(std::move(controller)) {
    grid()->paintCell = [this](QPainter& painter, int index, const QRect& cell) { paintCell(painter, index, cell); };
    grid()->mousePress = [this](QMouseEvent* event) { onPress(event); };
    grid()->mouseDoubleClick = [this](QMouseEvent* event) { onDoubleClick(event); };
    grid()->nearEnd = [this] { startDetached(controller_->getPartPageList()); };
    connect(controller_.get(), &WindowsNotePageController::updated, grid(), qOverload<>(&QWidget::update));
}

WindowsNotePageOverview::~WindowsNotePageOverview() {
    // popup() does not block, so a menu may still be open when this page goes away.
    if (menu_) menu_->close();
}

// Centres a fixed 4:3 or 3:4 picture horizontally in the cell and puts it 6 pixels below the
// item's top. With an item at left 10 and width 200, a landscape picture starts at 10 + (200 -
// 164) / 2 = 28.
QRect WindowsNotePageOverview::pictureRect(int index) const {
    const QRect item = grid()->cellRect(index).adjusted(itemMargin, itemMargin, -itemMargin, -itemMargin);
    const QSize size = note::isLandscapeOrien(controller_->pageList()->at(index)->orien) ? QSize(164, 123) : QSize(123, 164);
    return {item.left() + (item.width() - size.width()) / 2, item.top() + 6, size.width(), size.height()};
}

// Draws back to front: the selection, then the picture, then the page number. A missing or empty
// thumbnail file leaves just the number; a file that gives no image also leaves the white backing.
void WindowsNotePageOverview::paintCell(QPainter& painter, int index, const QRect& cell) {
    const note::SharedPageInfo entry = controller_->pageList()->at(index);
    const QRect item = cell.adjusted(itemMargin, itemMargin, -itemMargin, -itemMargin);
    if (entry->isSelected.value()) {
        painter.fillRect(item, selectedFill);
        painter.setPen(QPen(selectedBorder, 2));
        // A 2 pixel pen straddles the rectangle it follows, so the inset of 1 keeps the border
        // inside the filled item.
        painter.drawRect(item.adjusted(1, 1, -1, -1));
    }
    const QRect picture = pictureRect(index);
    const QFileInfo file(entry->thumbnailPath);
    if (file.exists() && file.size() > 0) {
        painter.fillRect(picture.adjusted(0, 0, 0, 10), Qt::white);
        const QImage image = note::FileImageExt(entry->thumbnailPath, entry->pngMD5).image();
        if (!image.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(picture, image);
        }
    }
    QFont font = ui::bodyFontAt(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(item.adjusted(0, 0, 0, -4), Qt::AlignHCenter | Qt::AlignBottom, QString::number(entry->pageNum));
}

void WindowsNotePageOverview::onPress(QMouseEvent* event) {
    // A negative index means the press hit no cell, and it must be ruled out before at(index).
    const int index = grid()->builtCellAt(event->position().toPoint());
    if (index < 0) return;
    const note::SharedPageInfo entry = controller_->pageList()->at(index);
    if (event->button() == Qt::RightButton) {
        // The menu acts on the selection, so a right press on an unselected page does nothing.
        if (!entry->isSelected.value()) return;
        // The menu action can run after this page is destroyed: self then reads as null, and the
        // copied shared pointer keeps the controller alive for the call.
        QPointer<WindowsNotePageOverview> self(this);
        const std::shared_ptr<WindowsNotePageController> controller = controller_;
        QList<PageMenuEntry> entries;
        entries.append({QStringLiteral("assets/icons/ic_export.svg"), QStringLiteral("txt_export"),
                        [self, controller] { controller->exportPages(self); }});
        if (menu_) menu_->close();
        menu_ = buildPageMenu(entries, this);
        menu_->popup(event->globalPosition().toPoint());
        return;
    }
    // Swallows one press after a double click, so that it neither changes the selection nor picks
    // a page while the page is closing. Right presses return earlier and leave the flag set.
    if (isDoubleTapped_) {
        isDoubleTapped_ = false;
        return;
    }
    // The comparison is exact: Ctrl alone toggles this entry, while Ctrl+Shift goes to
    // onPickPage() like a plain press.
    if (event->modifiers() == Qt::ControlModifier) {
        entry->isSelected.setValue(!entry->isSelected.value());
        grid()->update();
    } else {
        controller_->onPickPage(entry);
    }
}

// Qt delivers the first press of a double click as an ordinary press, so onPress() has already
// handled it when this runs.
void WindowsNotePageOverview::onDoubleClick(QMouseEvent* event) {
    const int index = grid()->builtCellAt(event->position().toPoint());
    if (index < 0 || event->button() != Qt::LeftButton) return;
    isDoubleTapped_ = true;
    routing::closePage(this, QVariant(controller_->pageList()->at(index)->pageNum));
}

// No parent is passed, so the caller takes over the returned widget.
QWidget* buildNotePageView(const routing::RouteSettings&) {
    return new WindowsNotePageOverview(WindowsNotePageController::get());
}

QWidget* buildNote2PageView(const routing::RouteSettings&) {
    return new WindowsNotePageView(WindowsNotePageController::get());
}

}  // namespace iw::plugin_note
