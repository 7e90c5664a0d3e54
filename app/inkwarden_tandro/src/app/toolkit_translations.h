#pragma once
// The toolkit's own texts (standard buttons, file dialogs, context menus of text fields) in
// the interface language: Qt's "qtbase" catalogue of that locale, installed on the
// application. A later call replaces the earlier catalogue; English needs none. UI thread.

#include <QLocale>

namespace iw::shell {

// False when no catalogue of the locale is installed (the toolkit then speaks English).
bool useToolkitTranslations(const QLocale& locale);

}  // namespace iw::shell
