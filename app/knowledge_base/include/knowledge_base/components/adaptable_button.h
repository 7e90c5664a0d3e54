#pragma once
// The knowledge screens' toolbar button. With a label: the icon then the label, corners of 4.
// Without one: an icon button of 36 by 36 with the label (if any) as its tooltip. A press calls
// onPressed when there is one, else opens the items as a menu right below the button (left
// edges aligned), at least 180 wide.

#include "lib_base/ui/popup_menu/popup_menu_item.h"

#include <QList>
#include <QToolButton>

#include <functional>

namespace iw::knowledge_base {

struct AdaptableButtonOptions {
    std::function<void()> onPressed{};
    QString label{};
    QString icon{};  // a knowledge asset path
    // Built at each press, so that an entry follows the state it shows.
    std::function<QList<ui::PopupMenuProItem>()> items{};
};

class AdaptableButton final : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kMenuMinWidth = 180;
    explicit AdaptableButton(AdaptableButtonOptions options, QWidget* parent = nullptr);

private:
    AdaptableButtonOptions options_;
};

// Opens the items as a menu whose top left is the button's bottom left, at least minWidth wide
// (each entry is given that width at least).
void showMenuBelow(QWidget* button, QList<ui::PopupMenuProItem> items, int minWidth, const QColor& color = Qt::white);

}  // namespace iw::knowledge_base
