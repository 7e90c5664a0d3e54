#pragma once
// The knowledge sync's JSON registry: its 27 records by name in a fixed order, on the shared
// registry frame (lib_base/json/json_registry.h, which gives the conversion rules). The
// registry's diagnostic lines ("asT<...>", "... not found") go to qDebug, never to the log.
// Made at its first use and only read afterwards. UI thread.

#include "lib_base/json/json_bean.h"

namespace iw::knowledge_base {

using json::Json;
using json::JsonTypeError;

class JsonConvert : public json::PackageRegistry<JsonConvert> {
public:
    JsonConvert();
};

inline JsonConvert& jsonConvert() { return JsonConvert::instance(); }

template <class B>
using JsonBean = json::JsonBean<B, JsonConvert>;

}  // namespace iw::knowledge_base
