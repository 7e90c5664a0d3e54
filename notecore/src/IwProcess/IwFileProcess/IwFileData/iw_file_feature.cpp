#include "IwProcess/IwFileProcess/IwFileData/iw_file_feature.h"

#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "IwProcess/iwgenericsfunction/number_text.h"

#include <algorithm>
#include <array>
#include <variant>

namespace notecore {
namespace {

using TextMember = std::string IwFileFeature::*;
using NumberMember = std::int32_t IwFileFeature::*;

struct FeatureKey {
    std::string_view key;
    std::variant<TextMember, NumberMember> member;
};

// The keys in the order the block is written.
constexpr std::array<FeatureKey, 19> kFeatureKeys = {{
    {"MODULE_LABEL", &IwFileFeature::MODULE_LABEL},
    {"FILE_TYPE", &IwFileFeature::FILE_TYPE},
    {"APPLY_EQUIPMENT", &IwFileFeature::APPLY_EQUIPMENT},
    {"FINALOPERATION_PAGE", &IwFileFeature::FINALOPERATION_PAGE},
    {"FINALOPERATION_LAYER", &IwFileFeature::FINALOPERATION_LAYER},
    {"DEVICE_DPI", &IwFileFeature::DEVICE_DPI},
    {"SOFT_DPI", &IwFileFeature::SOFT_DPI},
    {"FILE_PARSE_TYPE", &IwFileFeature::FILE_PARSE_TYPE},
    {"MORVO_ETMD", &IwFileFeature::MORVO_ETMD},
    {"APP_VERSION", &IwFileFeature::APP_VERSION},
    {"FILE_ID", &IwFileFeature::FILE_ID},
    {"FILE_RECOGN_TYPE", &IwFileFeature::FILE_RECOGN_TYPE},
    {"FILE_RECOGN_LANGUAGE", &IwFileFeature::FILE_RECOGN_LANGUAGE},
    {"PDFSTYLE", &IwFileFeature::PDFSTYLE},
    {"PDFSTYLEMD5", &IwFileFeature::PDFSTYLEMD5},
    {"STYLEUSAGETYPE", &IwFileFeature::STYLEUSAGETYPE},
    {"HIGHLIGHTINFO", &IwFileFeature::HIGHLIGHTINFO},
    {"HORIZONTAL_CHECK", &IwFileFeature::HORIZONTAL_CHECK},
    {"IS_OLD_APPLY_EQUIPMENT", &IwFileFeature::IS_OLD_APPLY_EQUIPMENT},
}};

// Older writers spelt the key of APP_VERSION so.
constexpr std::string_view kMisspeltAppVersionKey = "APP_VERTION";

const FeatureKey* featureKeyOf(std::string_view key) {
    if (key == kMisspeltAppVersionKey) key = "APP_VERSION";
    const auto* found = std::find_if(kFeatureKeys.begin(), kFeatureKeys.end(),
                                     [key](const FeatureKey& candidate) { return candidate.key == key; });
    return found == kFeatureKeys.end() ? nullptr : found;
}

}  // namespace

std::string IwFileFeature::normaliseMachineType() const {
    return machineTypeName(machineTypeFromName(APPLY_EQUIPMENT));
}

void setInfoOfFileFeature(IwFileFeature& feature, const ItemList& items) {
    for (const auto& [key, value] : items) {
        const FeatureKey* target = featureKeyOf(key);
        if (!target) continue;
        if (const auto* text = std::get_if<TextMember>(&target->member)) feature.*(*text) = value;
        else feature.*std::get<NumberMember>(target->member) = atoiLike(value);
    }
}

void fileFeatureToItems(const IwFileFeature& feature, ItemList& items) {
    for (const FeatureKey& entry : kFeatureKeys) {
        if (const auto* text = std::get_if<TextMember>(&entry.member))
            items.emplace_back(entry.key, feature.*(*text));
        else
            items.emplace_back(entry.key, std::to_string(feature.*std::get<NumberMember>(entry.member)));
    }
}

}  // namespace notecore
