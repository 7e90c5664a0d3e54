#pragma once
// The file sync's JSON registry: its 35 models by name in a fixed order, on the shared
// registry frame (lib_base/json/json_registry.h, which gives the conversion rules). The
// registry's diagnostic lines ("asT<...>", "... not found") go to qDebug, never to the log.
// Made at its first use and only read afterwards. UI thread.

#include "lib_base/json/json_bean.h"

namespace iw::file_sync {

using json::Json;
using json::JsonConvertClassCollection;
using json::JsonTypeError;

class JsonConvert : public json::PackageRegistry<JsonConvert> {
public:
    JsonConvert();
};

inline JsonConvert& jsonConvert() { return JsonConvert::instance(); }

template <class B>
using JsonBean = json::JsonBean<B, JsonConvert>;

}  // namespace iw::file_sync
