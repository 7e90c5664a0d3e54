#pragma once
// The screen of a note window: the 48-high note bar (name, catalog, overview and menu buttons)
// and the page view below it with the page bar at its lower right. Building it makes the
// window's controllers; every layout hands the window size to the note controller.

#include <plugin_note/activity/controllers/note_bar_controller.h>
#include <plugin_note/activity/controllers/note_page_show_controller.h>
#include "lib_base/ui/page_bar.h"
#include <plugin_note/activity/pages/windows_note_page_show_view.h>

#include "lib_base/routing/route_entry.h"
#include "lib_base/ui/popup_menu/popup_menu_button.h"

#include <QLabel>
#include <QWidget>

namespace iw::plugin_note {

class WindowsNoteMainPage : public QWidget {
    Q_OBJECT
public:
    WindowsNoteMainPage(std::shared_ptr<NoteController> note, std::shared_ptr<NoteBarController> noteBar,
                        std::shared_ptr<NotePageShowController> pageShow, QWidget* parent = nullptr);

    WindowsNotePageShowView* pageView() const { return pageView_; }
    ui::PageBar* pageBar() const { return pageBar_; }
    QLabel* title() const { return title_; }
    ui::PopupMenuProButton* menuButton() const { return menuButton_; }

    // The note bar menu's entries: page jump, recognition language, export.
    QList<ui::PopupMenuProItem> _getPopupItems(QWidget* context);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    std::shared_ptr<NoteController> note_;
    std::shared_ptr<NoteBarController> noteBar_;
    std::shared_ptr<NotePageShowController> pageShow_;
    QWidget* bar_;
    QLabel* title_;
    ui::PopupMenuProButton* menuButton_;
    WindowsNotePageShowView* pageView_;
    ui::PageBar* pageBar_;
};

// The page of "/" and "/noteMainView".
QWidget* buildNoteMainPage(const routing::RouteSettings& settings);

}  // namespace iw::plugin_note
