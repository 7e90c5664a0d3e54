#pragma once
// FragmentTitle: the title line of the to-do views. Plain text, or for a user group the text with
// a menu button ("to_do_rename", "to_do_delete") and an edit look: a tap on the title or the
// rename entry turns it into a field preset with the title. Enter hands the field's text, the
// focus leaving the text typed so far, to onChangeTitle once trimmed, not blank and not the title
// as it was; either way the plain look returns. UI thread.

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QStackedLayout;

namespace iw::ui {
class PopupMenuProButton;
}

namespace iw::calendar {

class FragmentTitle final : public QWidget {
    Q_OBJECT
public:
    explicit FragmentTitle(QWidget* parent = nullptr);

    // The shown title; only a user group's has the menu and the edit look.
    void setTitle(const QString& title, bool isUserTaskGroup = false);
    void setOnChangeTitle(std::function<void(const QString& title)> onChangeTitle) { onChangeTitle_ = std::move(onChangeTitle); }
    void setOnDelete(std::function<void()> onDelete) { onDelete_ = std::move(onDelete); }

    bool isEdit() const { return isEdit_; }
    void setEdit(bool edit);
    void submitTitle(const QString& text);
    QLineEdit* field() const { return field_; }
    ui::PopupMenuProButton* menuButton() const { return menuButton_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString title_;
    bool isUserTaskGroup_ = false;
    bool isEdit_ = false;
    QString editText_;
    std::function<void(const QString&)> onChangeTitle_;
    std::function<void()> onDelete_;
    QStackedLayout* looks_;
    QWidget* plain_;
    QLabel* label_;
    ui::PopupMenuProButton* menuButton_;
    QLineEdit* field_;
};

}  // namespace iw::calendar
