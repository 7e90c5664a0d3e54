#pragma once
// The keyboard page ("/keyboardState"): the sharing state's picture, text and hint, and the
// tips. While it has the focus every key event goes to the controller, and counts as handled
// while sharing is active. A back request asks first: sharing is held off while the exit
// dialog is open, and only its confirm leaves the page. UI thread.

#include "lib_base/routing/pop_guard.h"

#include <QWidget>

#include <memory>

class QLabel;

namespace iw::assistant::keyboard_link {

class KeyboardStateLogic;

class KeyboardStatePage : public QWidget, public routing::PopGuard {
    Q_OBJECT
public:
    explicit KeyboardStatePage(QWidget* parent = nullptr);
    ~KeyboardStatePage() override;

    // Opens the exit dialog and refuses the request; the page closes itself on confirm.
    bool allowPop() override;

protected:
    bool event(QEvent* event) override;

private:
    void showState(bool active);
    void askToLeave();

    std::shared_ptr<KeyboardStateLogic> logic_;
    QLabel* picture_ = nullptr;
    QLabel* stateText_ = nullptr;
    QLabel* stateHint_ = nullptr;
    bool asking_ = false;
};

}  // namespace iw::assistant::keyboard_link
