#pragma once
// The feedback page ("/feedback"): the contact field, the attachment cards with the add tile,
// the text, the log check box and Submit, which is enabled while both fields hold text; laid out
// to the width of the assistant's phone-sized dialog, so nothing scrolls sideways. It shows the
// registered FeedbackLogic and leaves when a submission succeeded. UI thread.

#include <QWidget>

#include <memory>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace iw::file_explorer {

class FeedbackLogic;

class FeedbackPage : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackPage(QWidget* parent = nullptr);
    ~FeedbackPage() override;

private:
    QWidget* build();
    void _attachmentItems();
    QWidget* attachmentCard(const QString& path);
    QWidget* addTile();
    void updateSubmit();

    std::shared_ptr<FeedbackLogic> logic_;
    QLineEdit* contact_ = nullptr;
    QPlainTextEdit* content_ = nullptr;
    QCheckBox* includeLogs_ = nullptr;
    QPushButton* submit_ = nullptr;
    QGridLayout* attachmentGrid_ = nullptr;  // the cards, two a row, then the add tile
};

}  // namespace iw::file_explorer
