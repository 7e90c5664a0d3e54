#pragma once
// This package's JSON registry on the shared frame (lib_base/json/json_registry.h, which gives
// the conversion rules): one bean, "AdapterInfoEntity". UI thread.

#include "lib_base/json/json_registry.h"

namespace iw::network_adapters_info {

using json::Json;

class JsonConvert : public json::PackageRegistry<JsonConvert> {
public:
    JsonConvert();
};

inline JsonConvert& jsonConvert() { return JsonConvert::instance(); }

}  // namespace iw::network_adapters_info
