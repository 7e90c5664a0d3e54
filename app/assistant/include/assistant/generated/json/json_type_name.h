#pragma once
// The registry names of field types, shared with every package (lib_base/json).

#include "lib_base/json/json_type_name.h"

namespace iw::assistant {

using json::IsList;
using json::Json;
using json::jsonTypeName;
using json::NamedBean;
using json::TextMap;

}  // namespace iw::assistant
