#pragma once
// The text edit page ("/updateText"): a five-line field with the hint, limited to "maxLength"
// characters, its counter, and Save, which closes the page with the text (or, when the text
// is shorter than "validMinLength", shows the hint as a toast and stays). It registers its
// UpdateTextLogic when made. UI thread only.

#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace iw::assistant {

class UpdateTextLogic;

class UpdateTextPage : public QWidget {
    Q_OBJECT
public:
    explicit UpdateTextPage(const QVariant& arguments, QWidget* parent = nullptr);
    ~UpdateTextPage() override;

    QPlainTextEdit* field() const { return field_; }
    QLabel* counter() const { return counter_; }
    QPushButton* saveButton() const { return save_; }

private:
    void limitLength();
    void save();

    std::shared_ptr<UpdateTextLogic> logic_;
    QPlainTextEdit* field_ = nullptr;
    QLabel* counter_ = nullptr;
    QPushButton* save_ = nullptr;
};

}  // namespace iw::assistant
