#pragma once
// GetBindStatusUseCase: whether the account's tablet binding still stands, asked of the cloud
// (which also stores it in the sign-in store). Any error gives the failure
// "GetBindStatusUseCase error:" + its text; an HTTP error without a reply, or with a status
// other than 401, first shows the error toast "<to-do tab title> <sync failed>. <network text>".

#include "calendar/common/use_case.h"
#include "calendar/data/net/net_repository.h"

#include <functional>

namespace iw::calendar {

class GetBindStatusUseCase final : public NoParamsUseCase<DeviceBindStatus> {
public:
    using ShowError = std::function<void(const QString& text)>;

    // Without showError the toast goes through toast_util::showError.
    explicit GetBindStatusUseCase(std::shared_ptr<NetRepository> netRepository, ShowError showError = {});

    QCoro::Task<Either<DeviceBindStatus>> call() override;

private:
    std::shared_ptr<NetRepository> netRepository_;
    ShowError showError_;
};

}  // namespace iw::calendar
