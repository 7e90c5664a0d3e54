#pragma once
// A configuration of the stand-in engine: parameters by key, read back by the engine's objects.

#include "journal.h"
#include "sdk/iink.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace iink::stand_in {

class StandInConfiguration final : public Configuration {
public:
    // Calls are journaled under prefix + name; fallback answers keys this one has not set.
    StandInConfiguration(Journal* journal, std::string prefix,
                         std::shared_ptr<const StandInConfiguration> fallback = {});

    void setStringArray(const std::string& key, const std::vector<std::string>& values) override;
    void setString(const std::string& key, const std::string& value) override;
    void setNumber(const std::string& key, double value) override;
    // A JSON object; nested objects give dotted keys. Error on anything else.
    void inject(const std::string& json) override;

    std::optional<std::string> string(const std::string& key) const;
    std::vector<std::string> stringArray(const std::string& key) const;

private:
    using Value = std::variant<std::string, std::vector<std::string>, double>;
    const Value* find(const std::string& key) const;
    void journal(const std::string& name, std::vector<std::string> arguments) const;

    Journal* journal_;
    std::string prefix_;
    std::shared_ptr<const StandInConfiguration> fallback_;
    std::map<std::string, Value> values_;
};

}  // namespace iink::stand_in
