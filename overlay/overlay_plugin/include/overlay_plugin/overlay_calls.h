#pragma once
// The calls of the channel "sync_overlay" and their answers, in plain C++ so that the plugin's
// core builds without the UI toolkit; the channel adapter converts them from and to its values.

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace iw::overlay {

// Path and status texts of "updateBatch", in the order of the map's keys.
using StatusTexts = std::vector<std::pair<std::string, std::string>>;

// A given argument: a text, or a map of texts ("statuses").
using OverlayArgument = std::variant<std::string, StatusTexts>;

struct OverlayCall {
    std::string method;
    // The arguments' map; empty when the call had none or not a map. A value of another kind
    // than text (or map of texts) is left out, so it counts as not given.
    std::map<std::string, OverlayArgument> arguments;
};

struct OverlayError {
    std::string code;
    std::string message;
    bool operator==(const OverlayError&) const = default;
};

// The method is not one of the channel's.
struct OverlayNotImplemented {
    bool operator==(const OverlayNotImplemented&) const = default;
};

// Success without a value (std::monostate), with a value, or an error.
using OverlayReply = std::variant<std::monostate, bool, std::string, std::vector<std::string>, OverlayError,
                                  OverlayNotImplemented>;

}  // namespace iw::overlay
