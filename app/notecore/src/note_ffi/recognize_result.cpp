/*
 * Turns JIIX text into the final plain text. With text boxes the elements are split, merged with
 * the boxes and laid out in lines; without them each label simply gets its own line.
 */
#include "note_ffi/note_ffi.h"
#include "note_ffi/utils/regcognize_utils.h"
#include "note_ffi/utils/string_utils.h"

namespace iw::note_ffi {

QString _convertRecognizeResult(const QString& jiix, const QList<TextBox>& boxes, int device) {
    // An empty string is not valid JSON and parse would throw, so it becomes content without
    // elements.
    const JiixRawContent content = jiix.isEmpty() ? JiixRawContent{QStringLiteral("Text"), {}} : JiixRawContent::parse(jiix);
    if (!boxes.isEmpty()) {
        const Lines lines = RegcognizeUtils::insertTextbox(RegcognizeUtils::splitElement(content.elements), boxes, device);
        return StringUtils::replaceWrongUnicode(RegcognizeUtils::getExportTextOrigin(lines, device)) + QLatin1Char('\n');
    }
    // Without text boxes the recogniser's elements are written as they are.
    QString text;
    for (const Element& element : content.elements)
        if (element.label) text += *element.label + QLatin1Char('\n');
    return text;
}

}  // namespace iw::note_ffi
