#pragma once
// The port of on-device text recognition: decoded pixels in, blocks, lines and words out.
// A recogniser is made for one script and one run.

#include "core/iw_error.h"
#include "text_recognition/recognized_text.h"

#include <QImage>
#include <qcoro/qcorotask.h>

namespace iw::text_recognition {

// A run that could not read the picture: the script's data is missing or the engine failed.
class TextRecognitionError : public IwError {
public:
    using IwError::IwError;
};

class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;
    // Reads the text of the picture. Throws TextRecognitionError when the run fails. The picture
    // is copied, so the caller may drop it at once.
    virtual QCoro::Task<RecognizedText> processImage(QImage picture) = 0;
};

}  // namespace iw::text_recognition
