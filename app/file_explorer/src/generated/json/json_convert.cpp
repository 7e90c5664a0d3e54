/*
 * Registers the raw-content bean types for JSON conversion and hands the registry out per thread:
 * a thread builds its own on first use, and the reference must not outlive that thread.
 */
#include "file_explorer/generated/json/json_convert.h"

#include "file_explorer/bean/raw_content_entity.h"

namespace iw::file_explorer {

JsonConvert::JsonConvert() {
    convertFuncMap.add<RawContentEntity>();
    convertFuncMap.add<RawContentElements>();
    convertFuncMap.add<RawContentElementsWords>();
    convertFuncMap.add<RawContentElementsWordsBoundingBox>();
    convertFuncMap.add<RawContentTf>();
}

JsonConvert& jsonConvert() {
    thread_local JsonConvert registry;
    return registry;
}

const json::JsonRegistry& FileExplorerJson::registry() { return jsonConvert(); }

}  // namespace iw::file_explorer
