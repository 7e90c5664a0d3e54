/*
 * Holds the one theme shared by the process, light until setUiTheme replaces it.
 */
#include "lib_base/ui/ui_theme.h"

namespace iw::ui {
namespace {

UiTheme& currentTheme() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static UiTheme theme = UiTheme::light();
    return theme;
}

}  // namespace

UiTheme UiTheme::light() {
    QFont body;
    body.setPixelSize(14);
    body.setLetterSpacing(QFont::AbsoluteSpacing, 0.25);
    return UiTheme{
        .surface = QColor(0xFF, 0xFF, 0xFF),
        .primary = QColor(0x1F, 0x1F, 0x1F),
        .background = QColor(0xF5, 0xF5, 0xF5),
        .bodyMedium = body,
        .pageBackground = QColor(0xF2, 0xF5, 0xF7),
        .onPrimary = QColor(0xFF, 0xFF, 0xFF),
        .error = QColor(0xD3, 0x2F, 0x2F),
        .secondary = QColor(0x36, 0x8B, 0xC1),
        .fieldBorder = QColor(0xD9, 0xD9, 0xD9),
    };
}

const UiTheme& uiTheme() { return currentTheme(); }

// Assigns into the same object, so references from uiTheme() stay valid and show the new values,
// while fonts or colours copied earlier keep the old ones.
void setUiTheme(const UiTheme& theme) { currentTheme() = theme; }

QFont bodyFontAt(int pixelSize) {
    // A copy, so the theme's own font is unchanged; the letter spacing carries over.
    QFont font = uiTheme().bodyMedium;
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace iw::ui
