#pragma once
// The account client's beans on the shared field-table codec (lib_base/json/json_bean.h).

#include "assistant/generated/json/json_convert.h"
#include "lib_base/json/json_bean.h"

namespace iw::assistant {

using json::Field;

template <class B>
using JsonBean = json::JsonBean<B, JsonConvert>;

}  // namespace iw::assistant
