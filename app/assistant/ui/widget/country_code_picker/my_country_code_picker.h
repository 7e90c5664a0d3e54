#pragma once
// The calling-code box in front of a phone field: "+" and the code with a downward arrow in a
// box with corners rounded by 7. A click opens the SelectionDialog over the window and reports
// the chosen country's calling code without its first "+" ("+1684" gives "1684"); closing the
// dialog without a choice changes nothing. A disabled box ignores clicks. It takes the focus
// on click only. UI thread only.

#include <QPushButton>
#include <qcoro/qcorotask.h>

namespace iw::assistant {

class MyCountryCodePicker : public QPushButton {
    Q_OBJECT
public:
    explicit MyCountryCodePicker(QString code, QWidget* parent = nullptr);

    QString code() const { return code_; }
    void setCode(const QString& code);

    QCoro::Task<> showCountryCodePickerDialog();

signals:
    void codeChanged(const QString& code);

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QString code_;
};

}  // namespace iw::assistant
