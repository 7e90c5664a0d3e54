#pragma once
// "/unbind": the full-window "device not bound" page. On the primary colour, the hint between
// two short white lines; below it "I've already logged in on my Inkwarden", which returns the
// app to its home window ("backToHome"), and "I don't own a Inkwarden yet", which opens the
// maker's site (configuration "web.makerSite") in the browser. UI thread only.

#include <QWidget>

class QPushButton;

namespace iw::assistant {

class UnbindPage : public QWidget {
    Q_OBJECT
public:
    explicit UnbindPage(QWidget* parent = nullptr);

    QPushButton* loggedInButton() const { return loggedIn_; }
    QPushButton* noDeviceButton() const { return noDevice_; }

private:
    QPushButton* loggedIn_;
    QPushButton* noDevice_;
};

}  // namespace iw::assistant
