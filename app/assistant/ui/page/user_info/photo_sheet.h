#pragma once
// The avatar row's sheet: along the bottom of the window, "Albums" and "Cancel" as two centred
// rows. "Albums" closes it with true, "Cancel" without a result. Show it with showDialog().
// UI thread only.

#include <QDialog>

class QPushButton;

namespace iw::assistant {

class PhotoSheet : public QDialog {
    Q_OBJECT
public:
    explicit PhotoSheet(QWidget* parent = nullptr);

    QPushButton* albumButton() const { return album_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* album_;
    QPushButton* cancel_;
};

}  // namespace iw::assistant
