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

class JsonConvert : public json::PackageRegistry<JsonConvert> {
public:
    JsonConvert();
};

inline JsonConvert& jsonConvert() { return JsonConvert::instance(); }

}  // namespace iw::assistant
