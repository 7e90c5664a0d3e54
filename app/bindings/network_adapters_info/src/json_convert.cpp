#include "network_adapters_info/json_convert.h"

#include "network_adapters_info/adapter_info_entity.h"

namespace iw::network_adapters_info {

JsonConvert::JsonConvert() { convertFuncMap.add<AdapterInfoEntity>(); }

JsonConvert& jsonConvert() {
    static JsonConvert registry;
    return registry;
}

const json::JsonRegistry& AdaptersJson::registry() { return jsonConvert(); }

}  // namespace iw::network_adapters_info
