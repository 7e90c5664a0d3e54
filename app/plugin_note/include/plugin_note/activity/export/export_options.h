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

}  // namespace iw::plugin_note
