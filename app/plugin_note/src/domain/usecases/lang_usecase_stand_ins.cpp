// Until the handwriting resources can be copied, no folder is ever loaded and no language is
// usable.

#include <plugin_note/domain/usecases/lang_usecases.h>

namespace iw::note {
namespace {

class NoLanguageResources final : public LoadDefaultLangUseCase {
public:
    QCoro::Task<bool> call(QString) override { co_return false; }
};

class NoLanguages final : public GetLangListUseCase {
public:
    QCoro::Task<QList<LangEntity>> call(GetLangListParams) override { co_return QList<LangEntity>(); }
};

}  // namespace

std::shared_ptr<LoadDefaultLangUseCase> makeLoadDefaultLangUseCase() { return std::make_shared<NoLanguageResources>(); }

std::shared_ptr<GetLangListUseCase> makeGetLangListUseCase() { return std::make_shared<NoLanguages>(); }

}  // namespace iw::note
