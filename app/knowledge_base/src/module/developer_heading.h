#pragma once
// The bold headings of the developer test pages.

#include <QLabel>

namespace iw::knowledge_base {

inline QLabel* developerHeading(const QString& text, int pixels) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace iw::knowledge_base
