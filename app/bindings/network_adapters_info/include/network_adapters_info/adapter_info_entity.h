#pragma once
// One IPv4 address of one network adapter, as the adapter plugin reports it.

#include "lib_base/json/json_bean.h"
#include "network_adapters_info/json_convert.h"

#include <tuple>

namespace iw::network_adapters_info {

struct AdapterInfoEntity : json::JsonBean<AdapterInfoEntity, JsonConvert> {
    static constexpr const char* typeName = "AdapterInfoEntity";
    std::optional<QString> ip;
    std::optional<QString> name;
    std::optional<QString> mask;
    std::optional<QString> broadcast;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(AdapterInfoEntity, ip), IW_FIELD(AdapterInfoEntity, name),
                          IW_FIELD(AdapterInfoEntity, mask), IW_FIELD(AdapterInfoEntity, broadcast)};
    }

    // Whether ip is a private IPv4 address (10/8, 172.16/12, 192.168/16); false without one.
    bool _isLocalAddress() const;
};

}  // namespace iw::network_adapters_info
