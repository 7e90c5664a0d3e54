#pragma once
// The recognition languages on disk and in the settings: the shipped handwriting resources
// copied into a folder, the languages whose packs lie in a configuration folder, and the
// current language ("myScriptLanguage", "en_US" when unset or empty). UI thread; the folder
// work runs on workers.

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <utility>

namespace iw::note {

// Codes with their translation keys, in the order they were found.
using LangMap = QList<std::pair<QString, QString>>;

class MyScriptDataSource {
public:
    virtual ~MyScriptDataSource() = default;

    // Copies the shipped resources into the folder, leaving files already there; false (logged)
    // when a copy failed.
    virtual QCoro::Task<bool> loadDefaultLang(QString folder);
    // Every file below the folder (sub-folders included) whose name without extension is a code
    // of the table, once each; empty when the folder does not exist.
    virtual QCoro::Task<LangMap> getUsableLangMap(QString confDir);
    virtual QString getCurrentLang();
    // Writes "myScriptLanguage"; true.
    virtual QCoro::Task<bool> setCurrentLang(QString code);
};

}  // namespace iw::note
