#pragma once
// The note viewer's two small dialogs that ask the user to acknowledge or decide: a message
// with a confirm button, and one with cancel and confirm. Shown with iw::ui::showDialog, they
// answer true for confirm, false for cancel and nothing when closed another way.

#include <QColor>
#include <QDialog>
#include <QString>

#include <optional>

namespace iw::plugin_note {

class OneButtonTipsDialog : public QDialog {
    Q_OBJECT
public:
    OneButtonTipsDialog(const QString& title, const QString& content, QWidget* parent = nullptr);
};

struct TipsButtonTexts {
    std::optional<QString> cancelText{};   // none: "txt_cancel" translated
    std::optional<QString> confirmText{};  // none: "txt_confirm" translated
};

class TwoButtonTipsDialog : public QDialog {
    Q_OBJECT
public:
    TwoButtonTipsDialog(const QString& title, const QString& content, QColor confirmColor, TipsButtonTexts texts = {},
                        QWidget* parent = nullptr);
};

// The confirm colours: destructive actions, and the others.
inline const QColor tipsDestructiveColor{0xE2, 0x47, 0x3E};
inline const QColor tipsConfirmColor{0x36, 0x8B, 0xC1};

}  // namespace iw::plugin_note
