#pragma once
// The home controller's bind-status query over the cloud account client: the "bindValue" of
// equipment/bind/status. A failed call reaches the caller as its error.

#include "ui/home/home_neighbours.h"

namespace iw::shell {

class CloudBindStatusQuery final : public BindStatusQuery {
public:
    QCoro::Task<std::optional<QString>> bindValue() override;
};

}  // namespace iw::shell
