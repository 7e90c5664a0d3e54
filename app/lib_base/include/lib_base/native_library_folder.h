#pragma once
// Where the application's own native libraries are loaded from: beside the program, unless the
// configuration's "nativeLibraries.folder" names another absolute folder (tests do).

namespace iw {

// Applies the configured folder to every native-library binding of the process. Throws
// ConfigError for a relative folder: libraries are only ever opened by absolute path.
void applyConfiguredNativeLibraryFolder();

}  // namespace iw
