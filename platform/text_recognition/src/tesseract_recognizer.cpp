/*
 * Runs the blocking Tesseract read on Qt's global thread pool and awaits it, so the calling thread
 * is free meanwhile. The worker hands errors back as text, and the coroutine turns them into
 * TextRecognitionError once it resumes.
 */
#include "text_recognition/tesseract_recognizer.h"

#include "tesseract_reader.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::text_recognition {

QString tesseractDataName(Script script) {
    switch (script) {
    case Script::latin: return QStringLiteral("eng");
    case Script::chinese: return QStringLiteral("chi_sim");
    case Script::devanagari: return QStringLiteral("hin");
    case Script::japanese: return QStringLiteral("jpn");
    case Script::korean: return QStringLiteral("kor");
    }
    // Reached only by a value outside the enumeration.
    return QStringLiteral("eng");
}

TesseractRecognizer::TesseractRecognizer(Script script, QString dataFolder) : script_(script), dataFolder_(std::move(dataFolder)) {}

QCoro::Task<RecognizedText> TesseractRecognizer::processImage(QImage picture) {
    // Folder and name are copied out of the members, so neither the worker nor the code after the
    // co_await touches this object.
    const QString folder = dataFolder_;
    const QString name = tesseractDataName(script_);
    // The future is made outside the co_await: GCC 12 destroys a lambda made inside it twice.
    QFuture<TesseractOutcome> reading =
        QtConcurrent::run([picture = std::move(picture), folder, name] { return readWithTesseract(picture, folder, name); });
    TesseractOutcome outcome = co_await std::move(reading);
    if (!outcome.error.isEmpty()) throw TextRecognitionError(outcome.error);
    co_return std::move(outcome.text);
}

}  // namespace iw::text_recognition
