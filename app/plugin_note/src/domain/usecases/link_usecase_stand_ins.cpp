// Until the note library's links are read, a page has none and a click hits nothing.

#include <plugin_note/domain/usecases/click_link_usecase.h>
#include <plugin_note/domain/usecases/get_page_link_info_usecase.h>

namespace iw::note {

QCoro::Task<QList<LinkEntity>> GetPageLinkInfoUseCase::call(GetPageLinkInfoParams) { co_return QList<LinkEntity>(); }

QCoro::Task<Result<ClickLinkResponse>> ClickLinkUseCase::call(ClickLinkParams) {
    co_return Result<ClickLinkResponse>::value(ClickLinkResponse());
}

}  // namespace iw::note
