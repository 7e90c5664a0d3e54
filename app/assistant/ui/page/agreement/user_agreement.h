#pragma once
// The agreement line under the sign-in forms: a tick box, then "I have read and agree to the"
// with the application's name, and the two links to the user agreement and the privacy policy.
// The line keeps no state: the page sets the tick and hears its changes. A link opens its
// address (chosen at the click) in the browser and leaves the tick as it is; the tick takes
// the keyboard focus, the links take clicks only. UI thread only.

#include <QWidget>

class QCheckBox;
class QLabel;

namespace iw::assistant {

// Opens a web address of the configuration in the browser; anything but http(s) is refused
// (logged), so a damaged configuration cannot start another handler.
void openUserAgreementPage(const QString& address);

class UserAgreement : public QWidget {
    Q_OBJECT
public:
    explicit UserAgreement(QWidget* parent = nullptr);

    bool value() const;
    void setValue(bool value);
    QCheckBox* tick() const { return tick_; }
    QLabel* text() const { return text_; }

signals:
    void changed(bool value);

private:
    QCheckBox* tick_;
    QLabel* text_;
};

}  // namespace iw::assistant
