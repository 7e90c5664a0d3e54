#pragma once
// The few theme values the base widgets draw with. Light defaults until the application's
// theme replaces them at start-up.

#include <QColor>
#include <QFont>

namespace iw::ui {

struct UiTheme {
    QColor surface;
    QColor primary;
    QColor background;
    QFont bodyMedium;
    QColor pageBackground;  // behind a page's content and its title bar
    QColor onPrimary;       // icons and text drawn on the primary colour
    QColor error;           // destructive actions and error marks
    QColor secondary;       // behind the chosen one of a group of switches
    QColor fieldBorder;     // a text field's outline while it has no focus

    static UiTheme light();
};

// The theme of the process (UiTheme::light() until setUiTheme). UI thread only.
const UiTheme& uiTheme();
void setUiTheme(const UiTheme& theme);

// The theme's body text at the given pixel size, in normal weight.
QFont bodyFontAt(int pixelSize);

}  // namespace iw::ui
