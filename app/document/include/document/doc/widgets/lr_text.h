#pragma once
// One line with a text at each end: the left text takes the room the right one leaves and ends
// in an ellipsis when it does not fit; the right text is shown whole, after one blank.

#include <QLabel>
#include <QWidget>

namespace iw::document {

class LeftRightText : public QWidget {
    Q_OBJECT
public:
    LeftRightText(QString left, QString right, QWidget* parent = nullptr);

    QLabel* leftLabel() const { return left_; }
    QLabel* rightLabel() const { return right_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QString leftText_;
    QLabel* left_;
    QLabel* right_;
};

}  // namespace iw::document
