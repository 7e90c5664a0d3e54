#pragma once
// Shared preferences: named text and number values that outlive the process, in one JSON file
// ({"key": "text" or number, ...}). Every change rewrites the file through a sibling file that
// is synced and renamed over it, so a process killed at any moment leaves the last value that
// was set. Values are read once, when the object is made. UI thread only.

#include "core/iw_error.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

namespace iw::prefs {

class SharedPreferencesError : public IwError {
public:
    using IwError::IwError;
};

class SharedPreferences {
public:
    // Reads the file when it exists. A file that is not a JSON object is moved aside to
    // "<file>.damaged" (nothing is lost) and the preferences start empty.
    explicit SharedPreferences(QString filePath);
    ~SharedPreferences();
    SharedPreferences(const SharedPreferences&) = delete;
    SharedPreferences& operator=(const SharedPreferences&) = delete;

    const QString& filePath() const { return filePath_; }

    // The value under the key when it has that type, else nothing.
    std::optional<QString> getString(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const;

    // Each change is on disk when the call returns. Throws SharedPreferencesError when the file
    // cannot be written; the earlier value then stays, in memory and on disk.
    void setString(const QString& key, const QString& value);
    void setDouble(const QString& key, double value);
    void remove(const QString& key);
    // Removes every key.
    void clear();
    bool isEmpty() const;

private:
    void change(const QString& key, const nlohmann::ordered_json* value);
    // Writes the values durably, then keeps them.
    void store(nlohmann::ordered_json next);

    QString filePath_;
    std::unique_ptr<nlohmann::ordered_json> values_;
};

// The application's preferences: "shared_preferences.json" in the application-support folder.
SharedPreferences& sharedPreferences();

// Test seam: the application's preferences are read from this file from now on (a fresh object;
// an empty path goes back to the standard file).
void useSharedPreferencesFile(const QString& filePath);

}  // namespace iw::prefs
