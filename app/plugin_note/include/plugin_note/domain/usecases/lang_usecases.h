#pragma once
// The recognition languages of a note window: loading the handwriting resources into a folder
// (which then becomes the recognition's folders in Global) and listing the languages whose
// packs are installed in the configuration folder.

#include <plugin_note/domain/entities/lang_entity.h>
#include <plugin_note/domain/usecases/base/usecase.h>

#include <QList>

#include <memory>

namespace iw::note {

// True when the resources were loaded into the folder; false leaves the folders as they were.
class LoadDefaultLangUseCase : public UseCase<bool, QString> {};

struct GetLangListParams {
    QString confDir;
};

// The usable languages in list order; at most one is current.
class GetLangListUseCase : public UseCase<QList<LangEntity>, GetLangListParams> {};

// The window's own, over its recognition repository.
std::shared_ptr<LoadDefaultLangUseCase> makeLoadDefaultLangUseCase();
std::shared_ptr<GetLangListUseCase> makeGetLangListUseCase();

}  // namespace iw::note
