#pragma once
// The language an export recognises in, its display name, and the dialog that asks the user to
// install that language's pack again (its confirm opens the installed-languages page through
// the named callback "openAdapter" with "/languageTest"). UI thread only.

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace iw::plugin_note::MyScriptLangExportHelper {

// The trimmed code when it is not empty, else "myScriptLanguage", else "en_US".
QString resolveExportLang(const std::optional<QString>& code = std::nullopt);
// The translated name of the code; the code itself when its name has no translation.
QString displayLangName(const QString& code);
// Shows the dialog over the parent (the active window when none) after the current frame, and
// 300 ms (iw::clock()) later when another dialog is up then.
QCoro::Task<> showLangPackMissingDialogForLang(QString code, QWidget* parent = nullptr);
QCoro::Task<> showLangPackMissingDialog(QWidget* parent = nullptr);

}  // namespace iw::plugin_note::MyScriptLangExportHelper
