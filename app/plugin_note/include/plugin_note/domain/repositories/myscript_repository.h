#pragma once
// The recognition languages as the note viewer's use cases see them.

#include <plugin_note/domain/entities/lang_entity.h>

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

namespace iw::note {

class MyScriptRepository {
public:
    virtual ~MyScriptRepository() = default;
    virtual QCoro::Task<bool> loadDefaultLang(QString folder) = 0;
    // The usable languages of the configuration folder: en_US, zh_CN, zh_TW and ja_JP first
    // (those usable), then the others by their native names lower-cased; the current one marked.
    virtual QCoro::Task<QList<LangEntity>> getLangList(QString confDir) = 0;
    virtual QCoro::Task<bool> setCurrentLang(QString code) = 0;
};

}  // namespace iw::note
