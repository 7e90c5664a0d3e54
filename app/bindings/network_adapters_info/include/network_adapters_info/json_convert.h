#pragma once
// This package's JSON registry on the shared frame (lib_base/json/json_registry.h, which gives
// the conversion rules): one bean, "AdapterInfoEntity". UI thread.

#include "lib_base/json/json_registry.h"

namespace iw::network_adapters_info {

using json::Json;

class JsonConvert : public json::JsonRegistry {
public:
    JsonConvert();

    template <class M>
    static std::optional<M> fromJsonAsT(const Json& value);
};

// The package's one registry, made at its first use.
JsonConvert& jsonConvert();

// The tag through which the package's beans find their registry.
struct AdaptersJson {
    static const json::JsonRegistry& registry();
};

template <class M>
std::optional<M> JsonConvert::fromJsonAsT(const Json& value) {
    return jsonConvert().decodeAsT<M>(value);
}

}  // namespace iw::network_adapters_info
