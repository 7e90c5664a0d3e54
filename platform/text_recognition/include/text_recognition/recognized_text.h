#pragma once
// What a text recogniser reads in a picture: blocks of lines of words, each with its text and
// its four corner points in the picture's pixels (x to the right, y downwards). The first two
// corner points run along the item's reading direction: for horizontal text they are the top
// left and the top right corner, followed by the bottom right and the bottom left one.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace iw::text_recognition {

// The writing systems the recogniser reads, each with its own recognition data.
enum class Script { latin, chinese, devanagari, japanese, korean };

struct TextElement {
    QString text;
    std::vector<QPoint> cornerPoints;
};

struct TextLine {
    QString text;
    QRect boundingBox;
    QStringList recognizedLanguages;
    std::vector<QPoint> cornerPoints;
    double confidence = 0;  // 0 to 1
    double angle = 0;       // of the baseline, in degrees, clockwise on screen
    std::vector<TextElement> elements;
};

struct TextBlock {
    QString text;
    QRect boundingBox;
    QStringList recognizedLanguages;
    std::vector<QPoint> cornerPoints;
    std::vector<TextLine> lines;
};

struct RecognizedText {
    QString text;
    std::vector<TextBlock> blocks;
};

}  // namespace iw::text_recognition
