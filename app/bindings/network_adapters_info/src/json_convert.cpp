/*
 * Registers the adapter bean on construction, which lets the package decode lists of it.
 */
#include "network_adapters_info/json_convert.h"

#include "network_adapters_info/adapter_info_entity.h"

namespace iw::network_adapters_info {

JsonConvert::JsonConvert() { convertFuncMap.add<AdapterInfoEntity>(); }

}  // namespace iw::network_adapters_info
