#include "file_explorer/adaptable_button.h"

#include "lib_base/translation.h"
#include "lib_base/ui/tinted_icon.h"
#include "lib_base/ui/ui_theme.h"

#include <QPixmap>

namespace iw::file_explorer {

AdaptableButton::AdaptableButton(const QString& label, const QString& icon, std::function<void()> onPressed, bool filled,
                                 QWidget* parent)
    : QPushButton(iw::tr(label), parent), filled_(filled) {
    const ui::UiTheme& theme = ui::uiTheme();
    const QColor ink = filled ? theme.onPrimary : theme.primary;
    setIcon(QIcon(QPixmap::fromImage(ui::tintedSvg(icon, 20 * devicePixelRatioF(), ink))));
    setIconSize(QSize(20, 20));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(36);
    setStyleSheet(filled ? QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:18px;padding:0 16px;}"
                                          "QPushButton:hover{background:%3;}")
                               .arg(theme.primary.name(), theme.onPrimary.name(), theme.primary.lighter(160).name())
                         : QStringLiteral("QPushButton{background:transparent;color:%1;border:none;border-radius:4px;padding:0 8px;}"
                                          "QPushButton:hover{background:rgba(0,0,0,0.06);}")
                               .arg(theme.primary.name()));
    connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed) onPressed();
    });
}

}  // namespace iw::file_explorer
