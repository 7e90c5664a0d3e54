#pragma once
// The record of a tablet on the local network, as the tablet link stores and exchanges it.

#include "assistant/generated/json/json_bean.h"

#include <optional>
#include <tuple>
#include <vector>

namespace iw::assistant {

// A tablet on the local network.
struct DeviceEntity : JsonBean<DeviceEntity> {
    static constexpr const char* typeName = "DeviceEntity";
    std::optional<QString> deviceName;
    std::optional<QString> address;
    std::optional<qint64> port;
    std::optional<QString> sn;
    std::optional<qint64> version;
    std::optional<QString> token;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(DeviceEntity, deviceName),
                          IW_FIELD(DeviceEntity, address),
                          IW_FIELD(DeviceEntity, port),
                          IW_FIELD(DeviceEntity, sn),
                          IW_FIELD(DeviceEntity, version),
                          IW_FIELD(DeviceEntity, token)};
    }
};

}  // namespace iw::assistant
