#pragma once
// The text recogniser over Tesseract. Each run makes its own engine on a worker thread, hands
// it the picture as grey pixels (never a path: the engine opens no file but its data) and ends
// it before the run completes. The recognition data of a script is "<data folder>/<name>.traineddata".

#include "text_recognition/text_recognizer.h"

#include <QString>

namespace iw::text_recognition {

// Where Debian's tesseract-ocr packages put the recognition data.
inline constexpr const char* debianTesseractDataFolder = "/usr/share/tesseract-ocr/5/tessdata";

// The name of a script's recognition data: "eng", "chi_sim", "hin", "jpn", "kor".
QString tesseractDataName(Script script);

class TesseractRecognizer : public TextRecognizer {
public:
    TesseractRecognizer(Script script, QString dataFolder);
    QCoro::Task<RecognizedText> processImage(QImage picture) override;

private:
    Script script_;
    QString dataFolder_;
};

}  // namespace iw::text_recognition
