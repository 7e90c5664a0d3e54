#pragma once
// One entry of a popup menu: its action, whether it can be chosen, its least height and its
// content. An entry carries no value; choosing it closes the menu first and then runs the
// action, so the action may open a dialog or a route of its own.

#include <QWidget>

#include <functional>

namespace iw::ui {

class PopupMenuRoute;

struct PopupMenuProItem {
    std::function<void()> onTap{};
    bool enabled = true;
    int height = 48;
    // Builds the content (a PopupMenuItemWidget of the caller's look) each time the menu opens.
    std::function<QWidget*()> child{};
};

// The entry as the open menu shows it: the content aligned to the start and centred
// vertically, 12 to each side, a highlight under the pointer, on press and with keyboard focus, the
// pointing hand, and the semantics of a button.
class PopupMenuProItemState : public QWidget {
    Q_OBJECT
public:
    PopupMenuProItemState(PopupMenuProItem item, PopupMenuRoute* route);

    const PopupMenuProItem& item() const { return item_; }
    QWidget* content() const { return content_; }

    // Closes the menu's route, then runs the entry's action.
    void handleTap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    PopupMenuProItem item_;
    PopupMenuRoute* route_;
    QWidget* content_ = nullptr;
    bool hovered_ = false;
    bool pressed_ = false;
    bool keyboardFocus_ = false;
};

}  // namespace iw::ui
