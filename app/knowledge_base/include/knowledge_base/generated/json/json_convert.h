#pragma once
// The knowledge sync's JSON registry: its 27 records by name in a fixed order, on the shared
// registry frame (lib_base/json/json_registry.h, which gives the conversion rules). The
// registry's diagnostic lines ("asT<...>", "... not found") go to qDebug, never to the log.
// Made at its first use and only read afterwards. UI thread.

#include "lib_base/json/json_bean.h"

namespace iw::knowledge_base {

using json::Json;
using json::JsonTypeError;

class JsonConvert : public json::JsonRegistry {
public:
    JsonConvert();

    // The value as M, a registered record or a list of one (see JsonRegistry::decodeAsT).
    template <class M>
    static std::optional<M> fromJsonAsT(const Json& value);
};

JsonConvert& jsonConvert();

// The tag through which the knowledge sync's records find their registry.
struct KnowledgeSyncJson {
    static const json::JsonRegistry& registry();
};

template <class B>
using JsonBean = json::JsonBean<B, KnowledgeSyncJson>;

template <class M>
std::optional<M> JsonConvert::fromJsonAsT(const Json& value) {
    return jsonConvert().decodeAsT<M>(value);
}

}  // namespace iw::knowledge_base
