/*
 * Recognises the text of one photo and publishes the outcome in observables. textRecognizer
 * decodes the photo on a worker, awaits the recogniser, puts the blocks in reading order and then
 * sets the blocks, the busy flag and the text. onReady, recognizeAgain and selectScript start it
 * without waiting for it. The text the user selects comes in through onSelectionChanged and goes
 * out again through createEntry.
 */
#include "knowledge_base/module/image_scan/image_scan_logic.h"

#include "knowledge_base/core/utils/log.h"
#include "lib_base/app_config.h"
#include "lib_base/guarded_context.h"
#include "text_recognition/tesseract_recognizer.h"

#include <QImage>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::knowledge_base {

using text_recognition::RecognizedText;
using text_recognition::TextRecognitionError;
using text_recognition::TextRecognizer;

ImageScanLogic::RecognizerFactory ImageScanLogic::tesseractRecognizers() {
    return [](RecognitionScript script) -> std::unique_ptr<TextRecognizer> {
        QString folder = AppConfig::text(config_keys::textRecognitionDataFolder);
        if (folder.isEmpty()) folder = QString::fromLatin1(text_recognition::debianTesseractDataFolder);
        return std::make_unique<text_recognition::TesseractRecognizer>(script, folder);
    };
}

ImageScanLogic::ImageScanLogic(QString imagePath, RecognizerFactory recognizers)
    : imagePath_(std::move(imagePath)), recognizers_(std::move(recognizers)) {}

void ImageScanLogic::onReady() { startDetached(textRecognizer()); }

QCoro::Task<> ImageScanLogic::textRecognizer(bool showDialog) {
    if (imagePath_.isEmpty()) co_return;
    const QPointer<ImageScanLogic> self(this);
    isRecognizing.setValue(true);
    // A local copy serves the worker and the failure log, both of which may run after the
    // controller is gone.
    const QString path = imagePath_;
    const std::unique_ptr<TextRecognizer> recognizer = recognizers_(script.value());
    std::vector<TextBlock> ordered;
    bool succeeded = false;
    // A failure leaves the ordered list empty and falls through, so the old blocks and text are
    // cleared and only the result sheet stays shut.
    try {
        QFuture<QImage> decoding = QtConcurrent::run([path] { return QImage(path); });
        const QImage photo = co_await std::move(decoding);
        if (photo.isNull()) throw TextRecognitionError(QStringLiteral("the photo cannot be decoded"));
        const RecognizedText result = co_await recognizer->processImage(photo);
        ordered = sortTextBlocks(result.blocks);
        succeeded = true;
    } catch (const std::exception& error) {
        logd(QStringLiteral("ImageScanLogic textRecognizer failed on ") + path + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
    if (!self) co_return;
    textBlocks.assign(ordered);
    // Lowered after a failure too, otherwise recognizeAgain would refuse to start from then on.
    isRecognizing.setValue(false);
    recognizedText.setValue(_getSortedTextContent(ordered));
    if (succeeded && showDialog && openResultSheet_) openResultSheet_();
}

void ImageScanLogic::recognizeAgain() {
    if (isRecognizing.value()) return;
    startDetached(textRecognizer());
}

void ImageScanLogic::selectScript(RecognitionScript chosen) {
    script.setValue(chosen);
    // The blocks found with the former script are removed at once. The new run passes false so
    // that it does not open another result sheet.
    textBlocks.clear();
    startDetached(textRecognizer(false));
}

void ImageScanLogic::onSelectionChanged(const std::optional<QString>& selection) { selectedText.setValue(selection.value_or(QString())); }

void ImageScanLogic::createEntry() {
    if (createEntryAction_) createEntryAction_(selectedText.value());
}

}  // namespace iw::knowledge_base
