/*
 * Swaps Qt's translator on the application when the locale differs from the last one asked for,
 * and remembers the outcome. An event filter on each followed window calls the same function, and
 * since the translator and the last answer are function statics, the windows share one catalogue.
 */
#include "app/toolkit_translations.h"

#include "lib_base/alog.h"
#include "lib_base/interface_locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

namespace iw::shell {

namespace {

class LanguageFollower final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Installing a catalogue tells every window again; the same locale then changes nothing.
        if (event->type() == QEvent::LanguageChange) useToolkitTranslations(interfaceLocale());
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

bool useToolkitTranslations(const QLocale& locale) {
    static std::unique_ptr<QTranslator> installed;
    static std::optional<std::pair<QLocale, bool>> last;
    // A failed locale is remembered too: asking again gives false without another search or log
    // line.
    if (last && last->first == locale) return last->second;
    const bool found = [&locale] {
        // The old translator goes before the new one loads, so a failed load leaves none
        // installed.
        if (installed) {
            QCoreApplication::removeTranslator(installed.get());
            installed.reset();
        }
        // Qt's source texts are English, so the removal above is enough; en_GB takes this path as
        // well as en_US.
        if (locale.language() == QLocale::English) return true;
        auto translator = std::make_unique<QTranslator>();
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            ALog(QStringLiteral("no toolkit translations for ") + locale.name() + QStringLiteral(" in ") + folder,
                 ALogMode::warning);
            return false;
        }
        QCoreApplication::installTranslator(translator.get());
        installed = std::move(translator);
        return true;
    }();
    last = std::pair(locale, found);
    return found;
}

// The window is the filter's parent and deletes it.
void followInterfaceLanguage(QWidget* window) { window->installEventFilter(new LanguageFollower(window)); }

}  // namespace iw::shell
