#pragma once
// MyScriptRepository over the window's MyScriptDataSource.

#include <plugin_note/data/myscript_data_source.h>
#include <plugin_note/domain/repositories/myscript_repository.h>

#include <memory>

namespace iw::note {

class MyScriptRepositoryImpl : public MyScriptRepository {
public:
    explicit MyScriptRepositoryImpl(std::shared_ptr<MyScriptDataSource> source) : source_(std::move(source)) {}

    QCoro::Task<bool> loadDefaultLang(QString folder) override;
    QCoro::Task<QList<LangEntity>> getLangList(QString confDir) override;
    QCoro::Task<bool> setCurrentLang(QString code) override;

    // The list's order over a usable map and the current code (no I/O).
    static QList<LangEntity> orderLanguages(const LangMap& usable, const QString& current);

private:
    std::shared_ptr<MyScriptDataSource> source_;
};

}  // namespace iw::note
