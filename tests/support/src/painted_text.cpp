/*
 * Paints black text lines on a white image and saves it, returning false when saving fails.
 */
#include "test_support/painted_text.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace iw::test {

bool savePaintedLines(const QString& path, QSize size, const QStringList& lines) {
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(Qt::white);
    QPainter painter(&photo);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(48);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The y value is the baseline: 110, 200, 290 for the first three lines.
    for (int i = 0; i < lines.size(); ++i) painter.drawText(60, 110 + 90 * i, lines[i]);
    painter.end();
    return photo.save(path);
}

}  // namespace iw::test
