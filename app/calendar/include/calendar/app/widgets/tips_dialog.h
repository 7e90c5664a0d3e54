#pragma once
// TipsDialog: the confirmation that guards every delete of the to-do screens: a centred title,
// the content in a block 264 px wide, and under a light line two buttons of equal width:
// "to_do_cancel" (outlined dark grey, false) and the confirm text (white on red, true). Shown
// window-modally; Esc gives none, which no caller takes for a confirmation. UI thread only.

#include <QDialog>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

namespace iw::calendar {

class TipsDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kContentWidth = 264;
    static constexpr int kButtonHeight = 42;

    // The texts are translated by the caller.
    TipsDialog(const QString& title, const QString& content, const QString& confirmText, QWidget* parent = nullptr);

    // Shows the dialog over the parent: true, false, or none when dismissed.
    static QCoro::Task<std::optional<bool>> ask(QWidget* parent, QString title, QString content, QString confirmText);

    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* confirmButton() const { return confirm_; }

private:
    QPushButton* cancel_;
    QPushButton* confirm_;
};

}  // namespace iw::calendar
