#pragma once
// A text button showing its label then an icon; a press opens its items as a menu right below
// it, at least 161 wide, in the theme's surface colour.

#include "lib_base/ui/popup_menu/popup_menu_item.h"

#include <QAbstractButton>
#include <QList>

#include <functional>

class QLabel;

namespace iw::knowledge_base {

class DropPopupButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kMenuMinWidth = 161;
    DropPopupButton(QLabel* label, const QString& icon, std::function<QList<ui::PopupMenuProItem>()> items,
                    QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
};

}  // namespace iw::knowledge_base
