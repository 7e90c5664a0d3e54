#pragma once
// ImageScanLogic: the controller of the text-selection page over one photo. A run decodes the
// photo on a worker, reads it with a new recogniser for the current script, puts the blocks in
// reading order and joins their text. A failed run (the photo cannot be decoded, the script's
// data is missing, the recogniser fails) ends with no blocks, "" and one log line, so the page's
// controls work again. UI thread only; the controller may go while a run is on.

#include "knowledge_base/module/image_scan/recognition_script.h"
#include "knowledge_base/module/image_scan/text_ordering.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_bool.h"
#include "lib_base/ui/observable_value.h"
#include "text_recognition/text_recognizer.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace iw::knowledge_base {

class ImageScanLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    using RecognizerFactory = std::function<std::unique_ptr<text_recognition::TextRecognizer>(RecognitionScript)>;
    // Tesseract recognisers over the configured data folder ("textRecognition.dataFolder").
    static RecognizerFactory tesseractRecognizers();

    explicit ImageScanLogic(QString imagePath, RecognizerFactory recognizers = tesseractRecognizers());

    const QString& imagePath() const { return imagePath_; }

    ui::ObservableList<TextBlock> textBlocks;  // of the last run, in reading order
    ui::ObservableValue<QString> recognizedText;
    ui::ObservableValue<QString> selectedText;
    ui::ObservableValue<RecognitionScript> script{_getDefaultScript()};
    ui::ObservableBool isRecognizing{true};  // from the start, until the first run ends

    // Runs the first recognition once the page is on screen.
    void onReady() override;

    // One run; with showDialog the result sheet opens when it ends well.
    QCoro::Task<> textRecognizer(bool showDialog = true);
    // The recognise button: a new run with the sheet, nothing while a run is on.
    void recognizeAgain();
    // The script chooser: the new script, no regions until its run ends, no second sheet.
    void selectScript(RecognitionScript chosen);
    // The selection listener of the result sheet: its plain text, "" for none.
    void onSelectionChanged(const std::optional<QString>& selection);
    // The create-entry action of the result sheet, run with selectedText.
    void createEntry();

    // Filled in by the text-selection page: how the result sheet opens and what a new entry
    // from a selection does (the new-entry page on the home's selected base).
    void setResultSheetOpener(std::function<void()> opener) { openResultSheet_ = std::move(opener); }
    void setCreateEntryAction(std::function<void(const QString& text)> action) { createEntryAction_ = std::move(action); }

private:
    QString imagePath_;
    RecognizerFactory recognizers_;
    std::function<void()> openResultSheet_;
    std::function<void(const QString&)> createEntryAction_;
};

}  // namespace iw::knowledge_base
