#pragma once
// The icon-and-label button of the file browser's bars: filled (a tonal button, its text in
// the on-primary colour) or plain (a text button with corners of radius 4). AdaptableText is
// one action of an edit bar: absent onTap means the action does not apply to the selection.

#include <QPushButton>
#include <QString>

#include <functional>

namespace iw::file_explorer {

struct AdaptableText {
    std::function<void()> onTap;
    QString text;
    QString iconPath;
};

class AdaptableButton final : public QPushButton {
    Q_OBJECT
public:
    // label: a localisation key; icon: an SVG resource.
    AdaptableButton(const QString& label, const QString& icon, std::function<void()> onPressed, bool filled = false,
                    QWidget* parent = nullptr);

    bool filled() const { return filled_; }

private:
    bool filled_;
};

}  // namespace iw::file_explorer
