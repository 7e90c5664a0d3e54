/*
 * Keeps parameters in one map under dotted keys and reads them back by type. Each setter journals
 * its call before it stores the value, so an inject that throws is still recorded. The typed
 * readers go through find, which turns to the fallback only for keys absent here.
 */
#include "configuration.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

namespace iink::stand_in {
namespace {

// Only the journal sees this text, at the stream's six significant digits: 1234567 reads
// "1.23457e+06", while the map keeps the full double.
std::string numberText(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string listText(const std::vector<std::string>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + values[i];
    return text + "]";
}

// An empty array counts as a string list, because all_of holds for an empty range.
bool isStringList(const nlohmann::json& value) {
    return value.is_array() &&
           std::all_of(value.begin(), value.end(), [](const auto& item) { return item.is_string(); });
}

}  // namespace

StandInConfiguration::StandInConfiguration(Journal* journal, std::string prefix,
                                           std::shared_ptr<const StandInConfiguration> fallback)
    : journal_(journal), prefix_(std::move(prefix)), fallback_(std::move(fallback)) {}

void StandInConfiguration::journal(const std::string& name, std::vector<std::string> arguments) const {
    if (journal_) journal_->record({prefix_ + name, std::move(arguments), {}});
}

void StandInConfiguration::setStringArray(const std::string& key, const std::vector<std::string>& values) {
    journal("setStringArray", {key, listText(values)});
    values_[key] = values;
}

void StandInConfiguration::setString(const std::string& key, const std::string& value) {
    journal("setString", {key, value});
    values_[key] = value;
}

void StandInConfiguration::setNumber(const std::string& key, double value) {
    journal("setNumber", {key, numberText(value)});
    values_[key] = value;
}

void StandInConfiguration::inject(const std::string& json) {
    journal("inject", {json});
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    // The parse reports bad input as a discarded value rather than an nlohmann exception, so
    // callers only have to handle Error. Nothing has been stored at this point.
    if (parsed.is_discarded() || !parsed.is_object()) throw Error("configuration is not a JSON object");
    // A work list instead of recursion: {"a":{"b":1}} queues "a", then stores "a.b" as 1.0. The
    // pointers lead into parsed, which outlives the loop.
    std::vector<std::pair<std::string, const nlohmann::json*>> pending{{"", &parsed}};
    while (!pending.empty()) {
        // The entry is copied, since pop_back destroys it and emplace_back below may move the
        // rest.
        const auto [path, object] = pending.back();
        pending.pop_back();
        for (const auto& [name, value] : object->items()) {
            const std::string key = path.empty() ? name : path + "." + name;
            if (value.is_object())
                pending.emplace_back(key, &value);
            else if (value.is_string())
                values_[key] = value.get<std::string>();
            else if (value.is_number())
                values_[key] = value.get<double>();
            else if (isStringList(value))
                values_[key] = value.get<std::vector<std::string>>();
            else
                values_[key] = value.dump();
        }
    }
}

// A key set here hides the fallback's even when its type differs; the typed readers then give
// their empty result.
const StandInConfiguration::Value* StandInConfiguration::find(const std::string& key) const {
    if (const auto found = values_.find(key); found != values_.end()) return &found->second;
    return fallback_ ? fallback_->find(key) : nullptr;
}

std::optional<std::string> StandInConfiguration::string(const std::string& key) const {
    const Value* value = find(key);
    if (const auto* text = value ? std::get_if<std::string>(value) : nullptr) return *text;
    return std::nullopt;
}

std::vector<std::string> StandInConfiguration::stringArray(const std::string& key) const {
    const Value* value = find(key);
    if (const auto* list = value ? std::get_if<std::vector<std::string>>(value) : nullptr) return *list;
    return {};
}

}  // namespace iink::stand_in
