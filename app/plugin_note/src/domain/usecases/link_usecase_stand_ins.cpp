// Until the note library's links are read, a page has none and a click hits nothing.

#include <plugin_note/domain/usecases/link_usecases.h>

namespace iw::note {
namespace {

class NoPageLinks final : public GetPageLinkInfoUseCase {
public:
    QCoro::Task<QList<LinkEntity>> call(GetPageLinkInfoParams) override { co_return QList<LinkEntity>(); }
};

class NoLinkHit final : public ClickLinkUseCase {
public:
    QCoro::Task<Result<ClickLinkResponse>> call(ClickLinkParams) override {
        co_return Result<ClickLinkResponse>::value(ClickLinkResponse());
    }
};

}  // namespace

std::shared_ptr<GetPageLinkInfoUseCase> makeGetPageLinkInfoUseCase(std::shared_ptr<NoteRepository>) {
    return std::make_shared<NoPageLinks>();
}

std::shared_ptr<ClickLinkUseCase> makeClickLinkUseCase(std::shared_ptr<NoteRepository>) {
    return std::make_shared<NoLinkHit>();
}

}  // namespace iw::note
