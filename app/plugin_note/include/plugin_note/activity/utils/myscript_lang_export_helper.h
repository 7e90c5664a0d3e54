#pragma once
// The dialog that asks the user to install an export language's pack again (its confirm opens the installed-languages page through
// the named callback "openAdapter" with "/languageTest"). UI thread only.

#include <plugin_note/common/lang/lang_export.h>

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace iw::plugin_note::MyScriptLangExportHelper {

// resolveExportLang and displayLangName: common/lang/lang_export.h.
// Shows the dialog over the parent (the active window when none) after the current frame, and
// 300 ms (iw::clock()) later when another dialog is up then.
QCoro::Task<> showLangPackMissingDialogForLang(QString code, QWidget* parent = nullptr);
QCoro::Task<> showLangPackMissingDialog(QWidget* parent = nullptr);

}  // namespace iw::plugin_note::MyScriptLangExportHelper
