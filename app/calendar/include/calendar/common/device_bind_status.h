#pragma once
// The binding state of the user's tablet as the cloud reports it. The to-do sync runs in every
// state but unbind.

namespace iw::calendar {

enum class DeviceBindStatus { binding, notBond, unbind };

}  // namespace iw::calendar
