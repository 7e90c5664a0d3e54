#pragma once
// "/userAgreement": the desktop has no embedded web view, so the page opens the user agreement
// in the browser when it is made and shows its address as a link to open it again. UI thread.

#include <QWidget>

class QLabel;

namespace iw::assistant {

class UserAgreementPage : public QWidget {
    Q_OBJECT
public:
    explicit UserAgreementPage(QWidget* parent = nullptr);

    QLabel* address() const { return address_; }

private:
    QLabel* address_;
};

}  // namespace iw::assistant
