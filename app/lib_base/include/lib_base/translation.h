#pragma once
// Texts shown to the user, looked up by key in the application's translation tables.
//
// Four tables are compiled in, in this order: "ja_JP", "zh_CN", "en_US", "zh_TW". A key is
// looked up for a locale as follows:
//   1. the table of language_COUNTRY (such as "zh_TW"), when it holds the key;
//   2. else the table of the same language, the last one in table order when several share it
//      (so "zh_HK" and a bare "zh" find "zh_TW"), when it holds the key;
//   3. else the "en_US" table, when it holds the key;
//   4. else the key itself.
// Texts may hold placeholders: "%s", filled by position, and "@name", filled by name.
//
// The tables are read once, at their first use, and never change; every function here may be
// called from any thread.

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <utility>

namespace iw {

using TextTable = QHash<QString, QString>;
// Named parameters in the caller's order: each replaces every "@" + name in the text.
using TextParams = QList<std::pair<QString, QString>>;

class ApplicationTranslation {
public:
    // The tables compiled into the program.
    static const ApplicationTranslation& instance();

    // Locale keys of the tables, in table order.
    const QStringList& localeKeys() const { return localeKeys_; }
    // The table of a locale key, or nullptr when there is none.
    const TextTable* table(const QString& localeKey) const;

    // The text of a key for a locale, with the fallbacks above.
    QString text(const QString& key, const QLocale& locale) const;

private:
    ApplicationTranslation();

    QStringList localeKeys_;
    QHash<QString, TextTable> tables_;
};

// The text of a key in the interface locale (iw::interfaceLocale()).
QString tr(const QString& key);
// The same text with each argument in turn replacing the first remaining "%s"; surplus
// arguments are ignored and surplus "%s" stay. Inserted arguments are not searched again.
QString trArgs(const QString& key, const QStringList& args);
// The same text with every "@" + name replaced by the value, parameter by parameter.
QString trParams(const QString& key, const TextParams& params);

// The filling steps on their own, for texts already looked up.
QString fillPositional(QString text, const QStringList& args);
QString fillNamed(QString text, const TextParams& params);

}  // namespace iw
