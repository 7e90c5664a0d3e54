/*
 * Loads the default recognition language through a use case built afresh for each call.
 */
#include "services/note_package_library.h"

#include "plugin_note/data/repositories/myscript_repository_impl.h"
#include "plugin_note/domain/usecases/lang_usecases.h"

namespace iw::shell {

QCoro::Task<> NotePackageLibrary::initLocale() { co_return; }

QCoro::Task<bool> NotePackageLibrary::loadDefaultLanguage(QString installFolder) {
    // The use case stays in this coroutine's frame until the awaited task ends, so it is not
    // destroyed while it runs.
    const std::shared_ptr<note::LoadDefaultLangUseCase> loading = note::makeLoadDefaultLangUseCase(
        note::fixedRepository(std::make_shared<note::MyScriptRepositoryImpl>(std::make_shared<note::MyScriptDataSource>())));
    QCoro::Task<bool> loaded = loading->call(installFolder);
    co_return co_await std::move(loaded);
}

}  // namespace iw::shell
