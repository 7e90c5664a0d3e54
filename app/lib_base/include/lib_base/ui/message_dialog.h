#pragma once
// The standard dialog: a centred title, a content area of fixed width that is as high as the
// content (following it when it changes) and scrolls when the content is higher than 360 px, a
// divider and a row of at most two buttons, cancel and confirm. messageDialog closes itself on a
// press (unless told not to) and then calls the handler; messageDialog2 leaves closing to its
// handlers. Show either with showDialog().

#include "lib_base/ui/observable_bool.h"

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace iw::ui {

using DialogHandler = std::function<void()>;

// Colours of the confirm button; the dialog imposes its corner shape.
struct DialogButtonStyle {
    std::optional<QColor> background{};
    std::optional<QColor> foreground{};
};

struct MessageDialogOptions {
    QString title{};        // empty: the translated "Prompt"
    QString cancelText{};   // empty: the translated "Cancel"
    QString confirmText{};  // empty: the translated "OK"
    DialogHandler onCancel{};
    DialogHandler onConfirm{};
    bool showCancel = true;
    // false: a press closes the dialog with its result, then calls the handler.
    // true: a press only calls the handler; the dialog stays open.
    bool overrideButton = false;
    // A control of the caller's that takes the confirm button's place unchanged; it handles
    // its own presses. The dialog takes ownership.
    QWidget* confirmButton = nullptr;
    std::optional<DialogButtonStyle> confirmButtonStyle{};
};

class MessageDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kContentWidth = 312;
    static constexpr int kMaxContentHeight = 360;
    static constexpr int kSideInset = 24;
    static constexpr int kButtonHeight = 42;
    static constexpr int kButtonGap = 12;
    static constexpr int kButtonRowHeight = 74;
    static constexpr int kButtonRadius = 4;

    // An empty title shows no title row. Either button may be null; the dialog owns all.
    MessageDialog(const QString& title, QWidget* content, QWidget* cancelButton, QWidget* confirmButton);

    QLabel* titleLabel() const { return title_; }
    QScrollArea* contentArea() const { return contentArea_; }
    QWidget* buttonRow() const { return buttonRow_; }
    QWidget* cancelButton() const { return cancelButton_; }
    QWidget* confirmButton() const { return confirmButton_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitContent();

    QLabel* title_ = nullptr;
    QScrollArea* contentArea_ = nullptr;
    QWidget* buttonRow_ = nullptr;
    QWidget* cancelButton_;
    QWidget* confirmButton_;
};

// The standard dialog's buttons for dialogs of their own layout: an outlined cancel button and
// a filled confirm button, 42 high, one elided line, drawn greyed while disabled.
enum class DialogButtonRole { cancel, confirm };
QPushButton* dialogButton(const QString& text, DialogButtonRole role);

// The dialog takes ownership of content.
MessageDialog* messageDialog(QWidget* content, MessageDialogOptions options = {});

// A dialog around one text field whose confirm button is enabled only while inputValid holds,
// following it as it changes. The title shows only when it is not empty. Neither button
// closes the dialog: each calls its handler only.
MessageDialog* messageDialog2(QWidget* textField, ObservableBool* inputValid, DialogHandler onCancel,
                              DialogHandler onConfirm, const QString& title);

}  // namespace iw::ui
