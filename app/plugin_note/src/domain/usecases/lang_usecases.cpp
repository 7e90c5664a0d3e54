/*
 * Offers loading the default language resources, listing languages and setting the current one on
 * top of a MyScriptRepository. Each operation is a private class that a factory hands out as its
 * interface. The classes hold a source function instead of a repository, so the repository is
 * asked for anew at each call. Loading also has shared effects: it records the folder for
 * lastLoadedLangFolder() and, on success, sets the directories in Global.
 */
#include <plugin_note/domain/usecases/lang_usecases.h>

#include <plugin_note/common/global.h>

#include <lib_base/alog.h>

namespace iw::note {
namespace {

// One string shared by all loaders, created on first use and empty until then.
QString& lastFolder() {
    static QString folder;
    return folder;
}

class RepositoryLoadDefaultLang final : public LoadDefaultLangUseCase {
public:
    explicit RepositoryLoadDefaultLang(MyScriptRepositorySource repository) : repository_(std::move(repository)) {}
    QCoro::Task<bool> call(QString folder) override {
        // The local pointer keeps this repository alive until the coroutine ends, even if the
        // source would give another one by then.
        const std::shared_ptr<MyScriptRepository> repository = repository_();
        // Recorded before the load, so the folder is known while loading runs and stays recorded
        // when it fails.
        lastFolder() = folder;
        QCoro::Task<bool> loading = repository->loadDefaultLang(folder);
        const bool ok = co_await std::move(loading);
        ALog(QStringLiteral("LoadDefaultLangUseCase result:") + (ok ? QStringLiteral("true") : QStringLiteral("false")));
        // After a failed load Global keeps its earlier directories. On success a folder "/res"
        // gives "/res/conf", "/res/temp" and "/res/package".
        if (!ok) co_return false;
        Global::setMyscriptConfDir(folder + QStringLiteral("/conf"));
        Global::setMyscriptTempDir(folder + QStringLiteral("/temp"));
        Global::setMyscriptPackageDir(folder + QStringLiteral("/package"));
        co_return true;
    }

private:
    MyScriptRepositorySource repository_;
};

class RepositoryLangList final : public GetLangListUseCase {
public:
    explicit RepositoryLangList(MyScriptRepositorySource repository) : repository_(std::move(repository)) {}
    QCoro::Task<QList<LangEntity>> call(GetLangListParams params) override {
        const std::shared_ptr<MyScriptRepository> repository = repository_();
        QCoro::Task<QList<LangEntity>> listing = repository->getLangList(params.confDir);
        co_return co_await std::move(listing);
    }

private:
    MyScriptRepositorySource repository_;
};

class RepositorySetCurrentLang final : public SetCurrentLangUseCase {
public:
    explicit RepositorySetCurrentLang(MyScriptRepositorySource repository) : repository_(std::move(repository)) {}
    QCoro::Task<bool> call(QString code) override {
        const std::shared_ptr<MyScriptRepository> repository = repository_();
        QCoro::Task<bool> storing = repository->setCurrentLang(code);
        co_return co_await std::move(storing);
    }

private:
    MyScriptRepositorySource repository_;
};

}  // namespace

std::shared_ptr<LoadDefaultLangUseCase> makeLoadDefaultLangUseCase(MyScriptRepositorySource repository) {
    return std::make_shared<RepositoryLoadDefaultLang>(std::move(repository));
}

std::shared_ptr<GetLangListUseCase> makeGetLangListUseCase(MyScriptRepositorySource repository) {
    return std::make_shared<RepositoryLangList>(std::move(repository));
}

std::shared_ptr<SetCurrentLangUseCase> makeSetCurrentLangUseCase(MyScriptRepositorySource repository) {
    return std::make_shared<RepositorySetCurrentLang>(std::move(repository));
}

// Turns one repository into a source that gives the same object every time; the closure shares
// ownership, so the repository lives at least as long as the source.
MyScriptRepositorySource fixedRepository(std::shared_ptr<MyScriptRepository> repository) {
    return [repository = std::move(repository)] { return repository; };
}

QString lastLoadedLangFolder() { return lastFolder(); }

}  // namespace iw::note
