#pragma once
// AppConfig: the values the build is configured with (store password, server hosts, update
// feeds). The defaults are config/defaults.json, compiled into the program; a user file
// overrides them key by key: the file named by INKWARDEN_CONFIG, or else
// $XDG_CONFIG_HOME/inkwarden/inkwarden_tandro.json when it exists. No value is ever logged.
// Safe to read from any thread.

#include "core/iw_error.h"

#include <QString>

namespace iw {

// A key that the configuration does not hold: a fault of the program, not of the user.
class ConfigError : public IwError {
public:
    using IwError::IwError;
};

namespace config_keys {
inline constexpr const char* storePassword = "store.password";
inline constexpr const char* nativeLibraryFolder = "nativeLibraries.folder";
// The folder of the photo text recogniser's data; empty: Debian's folder.
inline constexpr const char* textRecognitionDataFolder = "textRecognition.dataFolder";
}  // namespace config_keys

class AppConfig {
public:
    // The text under the key. Throws ConfigError when no file holds it or it is not a text.
    static QString text(const char* key);

    // Reads the files again, so a test that points INKWARDEN_CONFIG elsewhere sees its values.
    static void reload();

    // The user file that applies now (INKWARDEN_CONFIG or the XDG default), which need not exist.
    static QString userFilePath();
};

}  // namespace iw
