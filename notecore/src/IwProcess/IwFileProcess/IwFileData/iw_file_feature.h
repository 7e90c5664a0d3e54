#pragma once
// The FILE_FEATURE block of a note or mark file in memory: the file-wide values, each member
// named by the key that fills it. Read with setInfoOfFileFeature, written with
// fileFeatureToItems, which always gives all nineteen keys in one fixed order.

#include "IwProcess/iwprocessglobal/item_list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace notecore {

struct IwFileFeature {
    std::string MODULE_LABEL = "none";
    std::string FILE_TYPE = "none";
    std::string APPLY_EQUIPMENT = "none";  // device model of the device that made the file
    std::int32_t IS_OLD_APPLY_EQUIPMENT = 0;
    std::int32_t FINALOPERATION_PAGE = 0;
    std::string FINALOPERATION_LAYER = "none";
    std::string DEVICE_DPI = "none";
    std::string SOFT_DPI = "none";
    std::int32_t FILE_PARSE_TYPE = 0;
    std::string MORVO_ETMD = "none";
    std::int32_t APP_VERSION = 0;
    std::string FILE_ID = "none";
    std::int32_t FILE_RECOGN_TYPE = 0;
    std::string FILE_RECOGN_LANGUAGE = "none";
    std::string PDFSTYLE = "none";
    std::string PDFSTYLEMD5 = "0";
    std::int32_t STYLEUSAGETYPE = 0;
    std::int32_t HIGHLIGHTINFO = 0;  // offset of the HIGHLIGHTINFO block, 0 for none
    std::int32_t HORIZONTAL_CHECK = 0;

    // APPLY_EQUIPMENT when it is one of the four model codes (machine_types.h), else "IBIS".
    std::string normaliseMachineType() const;
    // FILE_ID takes the text; the given string ends empty.
    void setFileId(std::string&& value) { FILE_ID = std::exchange(value, {}); }

    friend bool operator==(const IwFileFeature&, const IwFileFeature&) = default;
};

// Sets the member of every item whose key is one of the nineteen (or "APP_VERTION", which sets
// APP_VERSION); numbers are read as atoi reads them. Other keys are ignored; a later item wins.
void setInfoOfFileFeature(IwFileFeature& feature, const ItemList& items);

// Appends the nineteen items in block order, numbers in decimal.
void fileFeatureToItems(const IwFileFeature& feature, ItemList& items);

}  // namespace notecore
