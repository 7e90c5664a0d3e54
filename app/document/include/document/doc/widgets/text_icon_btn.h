#pragma once
// A text with an icon that reacts to taps: the icon left, right, above (with a black rule in a
// band 10 high under the text) or below the text, 2 apart by default, as small as its content.
// A press shows the ink; a tap calls the action when there is one.

#include <QWidget>

#include <functional>

namespace iw::document {

enum class TextIconBtnType { iconLeft, iconRight, iconTop, iconBottom };

class TextIconBtn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLineBand = 10;

    // The button takes the icon and the text element over.
    TextIconBtn(TextIconBtnType type, QWidget* icon, QWidget* text, int space = 2, std::function<void()> onTap = {},
                QWidget* parent = nullptr);

    TextIconBtnType type() const { return type_; }
    bool inkShown() const { return pressed_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TextIconBtnType type_;
    std::function<void()> onTap_;
    bool pressed_ = false;
};

}  // namespace iw::document
