#pragma once
// The home window's tab rail and its tabs. Left, a 48 px rail in the primary colour: one
// 42 x 42 button per tab (its icon; the shown tab's button on a light grey), a gap, the sync
// button (signed in only, read when built) and the keyboard link and settings buttons, which
// open their pages in the adapter dialog. Right, the tab contents, all kept built, the shown one
// visible.
//
// A tap on tab i switches to it, except the file tab while nobody is signed in, which opens
// the sign-in page in the adapter dialog and stays. Every switch tells the change callback;
// a switch to another tab than the one shown fires one HomeTabChangeEvent on the application's
// event bus and focuses that tab. setCurrentIndex switches at once (no animation); the home
// page calls it when the controller's tab index changes. UI thread only.

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QStackedWidget;
class QToolButton;

namespace iw::shell {

class VerticalTabbedPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRailWidth = 48;
    static constexpr int kButtonSize = 42;
    static constexpr int kIconSize = 20;
    static inline const QStringList kTabIcons{QStringLiteral(":/file_explorer/assets/images/ic_folder.svg"),
                                              QStringLiteral(":/inkwarden_tandro/assets/images/ic_todo.svg"),
                                              QStringLiteral(":/inkwarden_tandro/assets/images/ic_knowledge.svg")};
    static inline const QStringList kMoreIcons{QStringLiteral(":/inkwarden_tandro/assets/images/ic_keyboard.svg"),
                                               QStringLiteral(":/inkwarden_tandro/assets/images/ic_settings.svg")};

    // syncButton is shown in the rail when not null (signed in).
    VerticalTabbedPage(QStringList titles, std::vector<QWidget*> contents, int currentIndex,
                       std::function<void(int)> onChange, QWidget* syncButton, QWidget* parent = nullptr);

    // The update hook: switches at once when the index differs from the controller's.
    void setCurrentIndex(int index);
    int lastIndex() const { return lastIndex_; }
    int controllerIndex() const { return controllerIndex_; }
    QToolButton* tabButton(int index) const { return tabButtons_.at(index); }
    QToolButton* moreButton(int index) const { return moreButtons_.at(index); }
    QWidget* syncButton() const { return syncButton_; }
    QStackedWidget* stack() const { return stack_; }

private:
    void tap(int index);
    void animateTo(int index);
    void onTabChange();
    void markButtons();

    QStringList titles_;
    std::function<void(int)> onChange_;
    int controllerIndex_;
    int lastIndex_;
    QStackedWidget* stack_;
    QWidget* syncButton_;
    std::vector<QToolButton*> tabButtons_;
    std::vector<QToolButton*> moreButtons_;
};

}  // namespace iw::shell
