#pragma once
// The file browser's JSON registry: the five records of recognised handwriting by name, on the
// shared registry frame (lib_base/json/json_registry.h, which gives the conversion rules).
// One registry per thread, made at its first use there: the search's workers read recognition
// JSON side by side.

#include "lib_base/json/json_bean.h"
#include "lib_base/json/json_registry.h"

namespace iw::file_explorer {

using json::Json;

class JsonConvert : public json::JsonRegistry {
public:
    JsonConvert();
};

// This thread's registry.
JsonConvert& jsonConvert();

// The tag through which the file browser's records find their registry.
struct FileExplorerJson {
    static const json::JsonRegistry& registry();
};

template <class B>
using JsonBean = json::JsonBean<B, FileExplorerJson>;

}  // namespace iw::file_explorer
