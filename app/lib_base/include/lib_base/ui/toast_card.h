#pragma once
// The standard toast: a card in the theme's surface colour with an optional success or error
// icon inline before its text, at most 300 px wide and 15 lines high.

#include "lib_base/ui/capped_text_layout.h"

#include <QWidget>

namespace iw::ui {

enum class ToastIcon { None, Success, Error };

class ToastCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxCardWidth = 300;
    static constexpr int kSideMargin = 30;
    static constexpr int kIconSize = 20;
    static constexpr int kIconGap = 8;
    static constexpr int kMaxLines = 15;
    static constexpr int kCornerRadius = 7;
    static constexpr int kPaddingX = 16;
    static constexpr int kPaddingY = 12;

    ToastCard(const QString& text, ToastIcon icon, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The painted card inside the widget (the side margins lie outside it).
    QRect cardRect() const;
    // The lines of text as currently laid out; empty when the toast has no text.
    QStringList lineTexts() const;
    ToastIcon icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize cardSizeFor(int widgetWidth) const;

    ToastIcon icon_;
    mutable CappedTextLayout text_;
};

}  // namespace iw::ui
