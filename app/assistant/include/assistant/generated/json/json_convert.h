#pragma once
// The account client's JSON registry: its 54 beans by name in a fixed order, on the shared
// registry frame (lib_base/json/json_registry.h, which gives the conversion rules). Console
// lines go to standard output unless replaced. UI thread.

#include "assistant/generated/json/json_type_name.h"
#include "lib_base/json/json_registry.h"

namespace iw::assistant {

using json::JsonConvertClassCollection;
using json::JsonTypeError;
namespace json_detail = json::json_detail;

class JsonConvert : public json::JsonRegistry {
public:
    JsonConvert();

    // The value decoded by this registry (see JsonRegistry::decodeAsT).
    template <class M>
    static std::optional<M> fromJsonAsT(const Json& value);
};

// The one registry of the account client, made at its first use.
JsonConvert& jsonConvert();

// The tag through which the account client's beans find their registry.
struct AssistantJson {
    static const json::JsonRegistry& registry();
};

template <class M>
std::optional<M> JsonConvert::fromJsonAsT(const Json& value) {
    return jsonConvert().decodeAsT<M>(value);
}

}  // namespace iw::assistant
