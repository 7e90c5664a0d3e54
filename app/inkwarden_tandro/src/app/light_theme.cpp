/*
 * Applies one fixed light look in three layers: the application palette and font, a style sheet
 * for standard controls, and the theme of the base widgets. applyLightTheme feeds all three from
 * the single LightTheme instance, so a colour changed there reaches each layer that uses it.
 */
#include "app/light_theme.h"

#include "lib_base/ui/ui_theme.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>

namespace iw::shell {

// Families are tried in the order given, so the CJK fonts serve characters that the first one
// lacks.
QFont LightTheme::font(int pixelSize, bool bold) const {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QString LightTheme::styleSheet() const {
    // The style sheet takes the colours as "#rrggbb" texts; the primary colour becomes "#383838".
    const QString primaryName = primary.name();
    return QStringLiteral(
               "QPushButton { min-width: 64px; min-height: 48px; border-radius: 8px; font-size: 16px; }"
               "QLineEdit, QTextEdit, QPlainTextEdit { border: 1px solid #D9D9D9; border-radius: 7px; }"
               "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border-color: #C5C5C5; }"
               "QProgressBar { background: %1; border: none; }"
               "QProgressBar::chunk { background: %2; }"
               "QToolTip { color: white; background: %3; border: none; }")
        .arg(progressTrack.name(), secondary.name(), primaryName);
}

// Built on the first call and shared, unchanging, from then on.
const LightTheme& lightTheme() {
    static const LightTheme theme;
    return theme;
}

// Each range includes its lower bound and leaves out the upper one, except the last: 849.5 is
// "MOBILE", 850 is "TABLET", 1920 is still "DESKTOP" and 1920.5 gives an empty string.
QString responsiveBreakpoint(double width) {
    if (width < 360) return QString();
    if (width >= 480 && width < 850) return QStringLiteral("MOBILE");
    if (width >= 850 && width < 1080) return QStringLiteral("TABLET");
    if (width >= 1080 && width <= 1920) return QStringLiteral("DESKTOP");
    return QString();
}

void applyLightTheme(QApplication& application) {
    const LightTheme& theme = lightTheme();
    QPalette palette;
    palette.setColor(QPalette::Window, theme.pageBackground);
    palette.setColor(QPalette::WindowText, theme.primary);
    palette.setColor(QPalette::Base, theme.surface);
    palette.setColor(QPalette::Text, theme.primary);
    palette.setColor(QPalette::Button, theme.surface);
    palette.setColor(QPalette::ButtonText, theme.primary);
    palette.setColor(QPalette::Highlight, theme.secondary);
    palette.setColor(QPalette::ToolTipBase, theme.primary);
    palette.setColor(QPalette::ToolTipText, theme.surface);
    application.setPalette(palette);
    application.setFont(theme.font(14));
    // The sheet's 16 pixel size for push buttons takes precedence over the 14 pixel application
    // font set above.
    application.setStyleSheet(theme.styleSheet());

    // Starts from the base light theme, so fields not assigned below keep its values.
    ui::UiTheme base = ui::UiTheme::light();
    base.surface = theme.surface;
    base.primary = theme.primary;
    base.background = theme.background;
    base.pageBackground = theme.pageBackground;
    base.secondary = theme.secondary;
    base.bodyMedium = theme.font(14);
    ui::setUiTheme(base);
}

}  // namespace iw::shell
