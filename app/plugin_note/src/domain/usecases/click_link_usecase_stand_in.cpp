// Until a click on a link is followed, a click hits nothing.

#include <plugin_note/domain/usecases/click_link_usecase.h>

namespace iw::note {

QCoro::Task<Result<ClickLinkResponse>> ClickLinkUseCase::call(ClickLinkParams) {
    co_return Result<ClickLinkResponse>::value(ClickLinkResponse());
}

}  // namespace iw::note
