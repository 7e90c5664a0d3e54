#pragma once
// The files of one key-value store in its folder (format in docs/stores.md):
//   <name>.gs            the store: the JSON text of the whole map, or its encrypted envelope
//                        {"nonce","mac","cipherText"} (lowercase hex) for a store with a key
//   <name>.bak           the same map written once more after every save, encrypted afresh
//   <name>.lock          taken with flock (exclusive) while opening and while saving, so two
//                        processes of the program never interleave a file
//   <name>.gs.update     the sibling a save writes first and renames over <name>.gs
// These functions block; the store runs them on its worker. Thread-safe.

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace iw::store_file {

using Json = nlohmann::ordered_json;

// The key, or none for a plain store.
using StoreKey = std::optional<QByteArray>;

struct Location {
    QString folder;
    QString name;

    QString storePath() const { return folder + QLatin1Char('/') + name + QStringLiteral(".gs"); }
    QString backupPath() const { return folder + QLatin1Char('/') + name + QStringLiteral(".bak"); }
    QString lockPath() const { return folder + QLatin1Char('/') + name + QStringLiteral(".lock"); }
};

enum class ReadState {
    missing,     // no such file
    read,        // decoded (an empty file is a map without keys)
    plain,       // a store with a key found plain JSON: read, but it must be encrypted at once
    unreadable,  // not JSON, not a map, bad hex, wrong mac or key
};

struct ReadResult {
    ReadState state = ReadState::missing;
    Json map = Json::object();
    QString problem;  // why the file is unreadable; never its content
};

// What opening a store found, after falling back to the backup or starting empty.
struct LoadResult {
    Json map = Json::object();
    bool saveAtOnce = false;   // the files must be rewritten (plain JSON, or both unreadable)
    QString failure;           // the folder or lock could not be used at all
};

ReadResult readFile(const QString& path, const StoreKey& key);

// Creates the folder (0700) and reads <name>.gs, falling back to <name>.bak. When both exist
// and neither can be read, both are renamed to "<file>.unreadable-<yyyyMMddHHmmss>" and the
// store starts empty. Logs what it fell back from (file names only).
LoadResult load(const Location& location, const StoreKey& key);

// The bytes of a store file for the JSON text: the text itself, or its envelope under the key.
QByteArray encode(const QByteArray& jsonText, const StoreKey& key);

// Writes <name>.gs and then <name>.bak (0600), each through its sibling, under the exclusive
// lock. Returns an empty text on success, else what failed; the file being written then keeps
// its earlier bytes.
QString save(const Location& location, const QByteArray& jsonText, const StoreKey& key);

// Test seam: called at each stage of a save with the file concerned; false makes it fail there.
enum class SaveStage { begin, beforeRename, end };
using SaveProbe = std::function<bool(SaveStage stage, const QString& path)>;
void setSaveProbeForTests(SaveProbe probe);

}  // namespace iw::store_file
