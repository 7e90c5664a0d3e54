#pragma once
// The toolkit's own texts (standard buttons, file dialogs, context menus of text fields) in
// the interface language: Qt's "qtbase" catalogue of that locale, installed on the
// application. A later call replaces the earlier catalogue; English needs none; a call with the
// locale of the call before changes nothing. UI thread.

#include <QLocale>

class QWidget;

namespace iw::shell {

// False when no catalogue of the locale is installed (the toolkit then speaks English).
bool useToolkitTranslations(const QLocale& locale);

// Takes the catalogue of the interface locale whenever the window is told that the language
// changed, so that the toolkit's dialogs opened after a switch speak the new language too.
void followInterfaceLanguage(QWidget* window);

}  // namespace iw::shell
