#pragma once
// The language an export recognises in, and its display name. UI thread (the settings store).

#include <QString>

#include <optional>

namespace iw::plugin_note::MyScriptLangExportHelper {

// The trimmed code when it is not empty, else "myScriptLanguage", else "en_US".
QString resolveExportLang(const std::optional<QString>& code = std::nullopt);
// The translated name of the code; the code itself when its name has no translation.
QString displayLangName(const QString& code);

}  // namespace iw::plugin_note::MyScriptLangExportHelper
