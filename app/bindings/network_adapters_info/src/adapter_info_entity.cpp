/*
 * Decides whether an adapter's address is private by passing it to the shared isLocalAddress
 * check.
 */
#include "network_adapters_info/adapter_info_entity.h"

#include "lib_base/local_address.h"

namespace iw::network_adapters_info {

bool AdapterInfoEntity::_isLocalAddress() const { return ip && isLocalAddress(*ip); }

}  // namespace iw::network_adapters_info
