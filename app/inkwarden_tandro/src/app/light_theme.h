#pragma once
// The application's one light theme (also under a dark system setting): its colours, fonts of
// fixed pixel sizes (the system's text size does not change them), the window palette, one
// style sheet for the standard controls, and the base widgets' theme (iw::ui::setUiTheme).

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;

namespace iw::shell {

struct LightTheme {
    QColor primary{0x38, 0x38, 0x38};  // also the colour of all text
    QColor secondary{0x36, 0x8B, 0xC1};
    QColor error{0xE2, 0x47, 0x3E};
    QColor surface{0xFF, 0xFF, 0xFF};
    QColor background{0xEF, 0xEF, 0xEF};
    QColor pageBackground{0xF2, 0xF5, 0xF7};
    QColor divider{0xEF, 0xEF, 0xEF};
    QColor progressTrack{0xD9, 0xD9, 0xD9};
    QColor dialogContent{0x86, 0x86, 0x86};

    // The platform's sans-serif with a CJK fallback where one is installed.
    QFont font(int pixelSize, bool bold = false) const;
    QString styleSheet() const;
};

const LightTheme& lightTheme();

// Breakpoints by window width in logical pixels: "" below 360, "MOBILE" 480 to 850, "TABLET"
// 850 to 1080, "DESKTOP" 1080 to 1920; none between 360 and 480 and above 1920.
QString responsiveBreakpoint(double width);

void applyLightTheme(QApplication& application);

}  // namespace iw::shell
