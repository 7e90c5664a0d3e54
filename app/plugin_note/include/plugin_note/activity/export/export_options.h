#pragma once
// The export options the document and file-browser export dialogs offer. Each member's text form
// is the enumeration's name, a "." and the member's name ("ExportHandwritingColor.blue").

#include <QString>

namespace iw::plugin_note {

enum class ExportHandwritingType { original };
enum class ExportHandwritingColor { original, blue, red };
enum class ExportHandwritingPages { all, custom, mark };
enum class ExportDialogType { init, mark, progress, success };

QString toString(ExportHandwritingType value);
QString toString(ExportHandwritingColor value);
QString toString(ExportHandwritingPages value);
QString toString(ExportDialogType value);

// The colour code the note library draws handwriting in: 0 pure blue, 1 pure red, any other
// the handwriting's own colours.
constexpr int colorCode(ExportHandwritingColor color) {
    switch (color) {
    case ExportHandwritingColor::blue: return 0;
    case ExportHandwritingColor::red: return 1;
    case ExportHandwritingColor::original: break;
    }
    return 2;
}

}  // namespace iw::plugin_note
