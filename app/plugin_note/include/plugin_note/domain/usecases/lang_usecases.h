#pragma once
// The recognition languages of a note window: loading the handwriting resources into a folder
// (which then becomes the recognition's folders in Global), listing the languages whose packs
// are installed in the configuration folder, and storing the current language. They answer
// plain values.

#include <plugin_note/domain/entities/lang_entity.h>
#include <plugin_note/domain/repositories/myscript_repository.h>
#include <plugin_note/domain/usecases/base/usecase.h>

#include <QList>

#include <functional>
#include <memory>

namespace iw::note {

// True when the resources were loaded into the folder; false leaves the folders as they were.
// The folder is remembered first in any case (lastLoadedFolder).
class LoadDefaultLangUseCase : public UseCase<bool, QString> {};

struct GetLangListParams {
    QString confDir;
};

// The usable languages in list order; at most one is current.
class GetLangListUseCase : public UseCase<QList<LangEntity>, GetLangListParams> {};

// Stores the code as the current language; true.
class SetCurrentLangUseCase : public UseCase<bool, QString> {};

// Gives the recognition repository when a call needs it (the data layer's registry may be
// filled after the use case is made).
using MyScriptRepositorySource = std::function<std::shared_ptr<MyScriptRepository>()>;

std::shared_ptr<LoadDefaultLangUseCase> makeLoadDefaultLangUseCase(MyScriptRepositorySource repository);
std::shared_ptr<GetLangListUseCase> makeGetLangListUseCase(MyScriptRepositorySource repository);
std::shared_ptr<SetCurrentLangUseCase> makeSetCurrentLangUseCase(MyScriptRepositorySource repository);
// The same over one repository.
MyScriptRepositorySource fixedRepository(std::shared_ptr<MyScriptRepository> repository);

// The folder last given to a LoadDefaultLangUseCase in this window, empty before any.
QString lastLoadedLangFolder();

}  // namespace iw::note
