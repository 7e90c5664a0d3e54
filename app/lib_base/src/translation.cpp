#include "lib_base/translation.h"

#include "lib_base/interface_locale.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

namespace iw {
namespace {

const QString fallbackLocaleKey = QStringLiteral("en_US");
const QString positionalPlaceholder = QStringLiteral("%s");

// Reads one compiled-in table. The tables are part of the program, so a broken one is a
// build fault and stops the program at once rather than showing keys everywhere.
TextTable readTable(const QString& localeKey) {
    const QString path = QStringLiteral(":/translations/%1.json").arg(localeKey);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("translation table %s is missing", qPrintable(path));
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qFatal("translation table %s is not a JSON object: %s", qPrintable(path),
               qPrintable(error.errorString()));
    }
    TextTable table;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        table.insert(it.key(), it.value().toString());
    }
    return table;
}

QString languageOf(const QString& localeKey) { return localeKey.section(QLatin1Char('_'), 0, 0); }

}  // namespace

ApplicationTranslation::ApplicationTranslation()
    : localeKeys_{QStringLiteral("ja_JP"), QStringLiteral("zh_CN"), QStringLiteral("en_US"),
                  QStringLiteral("zh_TW")} {
    for (const QString& localeKey : std::as_const(localeKeys_)) {
        tables_.insert(localeKey, readTable(localeKey));
    }
}

const ApplicationTranslation& ApplicationTranslation::instance() {
    static const ApplicationTranslation translations;
    return translations;
}

const TextTable* ApplicationTranslation::table(const QString& localeKey) const {
    const auto it = tables_.constFind(localeKey);
    return it == tables_.constEnd() ? nullptr : &it.value();
}

QString ApplicationTranslation::text(const QString& key, const QLocale& locale) const {
    // QLocale already maps deprecated language and region codes to their current ones.
    const QString language = QLocale::languageToCode(locale.language());
    const QString localeKey = language + QLatin1Char('_') + QLocale::territoryToCode(locale.territory());

    if (const TextTable* exact = table(localeKey); exact && exact->contains(key)) {
        return exact->value(key);
    }
    const TextTable* sameLanguage = nullptr;
    for (const QString& candidate : localeKeys_) {
        if (languageOf(candidate) == language) sameLanguage = table(candidate);
    }
    if (sameLanguage && sameLanguage->contains(key)) return sameLanguage->value(key);
    if (const TextTable* fallback = table(fallbackLocaleKey); fallback && fallback->contains(key)) {
        return fallback->value(key);
    }
    return key;
}

QString fillPositional(QString text, const QStringList& args) {
    qsizetype from = 0;
    for (const QString& arg : args) {
        const qsizetype at = text.indexOf(positionalPlaceholder, from);
        if (at < 0) break;
        text.replace(at, positionalPlaceholder.size(), arg);
        from = at + arg.size();
    }
    return text;
}

QString fillNamed(QString text, const TextParams& params) {
    for (const auto& [name, value] : params) {
        text.replace(QLatin1Char('@') + name, value);
    }
    return text;
}

QString tr(const QString& key) { return ApplicationTranslation::instance().text(key, interfaceLocale()); }

QString trArgs(const QString& key, const QStringList& args) { return fillPositional(tr(key), args); }

QString trParams(const QString& key, const TextParams& params) { return fillNamed(tr(key), params); }

}  // namespace iw
