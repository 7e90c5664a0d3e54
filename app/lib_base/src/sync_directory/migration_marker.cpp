/*
 * Stores and reads back the source and target of a folder change as a small JSON file, one per
 * user id. The calls share nothing but the file path, which the caller gets from path() and hands
 * to the others.
 */
#include "migration_marker.h"

#include "folder_work.h"
#include "core/app_paths.h"
#include "lib_base/local_paths.h"
#include "lib_base/sync_directory/path_rules.h"

#include <nlohmann/json.hpp>

namespace iw::migration_marker {

QString path() {
    return applicationSupportDir() + QLatin1Char('/') + util::getUserId() + QStringLiteral("/sync_directory_migration.json");
}

std::optional<Marker> read(const FileSystemOps& fs, const QString& file) {
    if (!fs.stat(file).exists()) return std::nullopt;
    const QByteArray bytes = fs.readFile(file);
    // The last argument turns parse exceptions off: malformed bytes give a discarded value, which
    // fails is_object() and so ends as DamagedMarker. Extra keys are ignored.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!json.is_object() || !json.contains("source") || !json.contains("target") || !json["source"].is_string() ||
        !json["target"].is_string())
        throw DamagedMarker(QStringLiteral("unreadable folder-change marker ") + file);
    return Marker{QString::fromStdString(json["source"].get<std::string>()),
                  QString::fromStdString(json["target"].get<std::string>())};
}

void write(FileSystemOps& fs, const QString& file, const Marker& marker) {
    nlohmann::ordered_json json;
    json["source"] = marker.source.toStdString();
    json["target"] = marker.target.toStdString();
    // replaceFile creates its sibling in this folder, so the folder has to exist first.
    folder_work::makeDirectories(fs, platformPathRules().parent(file));
    fs.replaceFile(file, QByteArray::fromStdString(json.dump()));
}

void remove(FileSystemOps& fs, const QString& file) {
    if (fs.stat(file).exists()) fs.removeFile(file);
}

}  // namespace iw::migration_marker
