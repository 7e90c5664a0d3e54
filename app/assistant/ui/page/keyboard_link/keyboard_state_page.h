#pragma once
// The keyboard page ("/keyboardState"): the sharing state's picture, text and hint, and the
// tips. While it has the focus every key event goes to the controller, and counts as handled
// while sharing is active. UI thread.

#include <QWidget>

#include <memory>

class QLabel;

namespace iw::assistant::keyboard_link {

class KeyboardStateLogic;

class KeyboardStatePage : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardStatePage(QWidget* parent = nullptr);
    ~KeyboardStatePage() override;

protected:
    bool event(QEvent* event) override;

private:
    void showState(bool active);

    std::shared_ptr<KeyboardStateLogic> logic_;
    QLabel* picture_ = nullptr;
    QLabel* stateText_ = nullptr;
    QLabel* stateHint_ = nullptr;
};

}  // namespace iw::assistant::keyboard_link
