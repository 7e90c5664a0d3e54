#pragma once
// One Tesseract run over a grey picture, made to run on a worker thread: the engine is made,
// used and ended inside the call, so no engine is shared between threads or runs.

#include "text_recognition/recognized_text.h"

#include <QImage>
#include <QString>

namespace iw::text_recognition {

struct TesseractOutcome {
    RecognizedText text;
    QString error;  // empty when the run succeeded
};

TesseractOutcome readWithTesseract(const QImage& picture, const QString& dataFolder, const QString& dataName);

}  // namespace iw::text_recognition
