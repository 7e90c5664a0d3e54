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

class JsonConvert : public json::JsonRegistry {
public:
    JsonConvert();

    // The value as M, a registered model or a list of one (see JsonRegistry::decodeAsT):
    // null, a single object for a list, or an unknown list type gives none; a list with an
    // element that is no object, or an element its decoder refuses, raises JsonTypeError.
    template <class M>
    static std::optional<M> fromJsonAsT(const Json& value);
};

JsonConvert& jsonConvert();

// The tag through which the file sync's models find their registry.
struct FileSyncJson {
    static const json::JsonRegistry& registry();
};

template <class B>
using JsonBean = json::JsonBean<B, FileSyncJson>;

template <class M>
std::optional<M> JsonConvert::fromJsonAsT(const Json& value) {
    return jsonConvert().decodeAsT<M>(value);
}

}  // namespace iw::file_sync
