#include "lib_base/app_config.h"

#include "lib_base/alog.h"

#include <QFile>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>

namespace iw {
namespace {

using Json = nlohmann::json;

const QString defaultsResource = QStringLiteral(":/inkwarden/config/defaults.json");

// The file as a JSON object, or nothing (with the reason) when it is missing or malformed.
std::optional<Json> readObject(const QString& path, QString* problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("cannot be opened");
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    Json parsed = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (!parsed.is_object()) {
        *problem = QStringLiteral("is not a JSON object");
        return std::nullopt;
    }
    return parsed;
}

Json load() {
    QString problem;
    std::optional<Json> merged = readObject(defaultsResource, &problem);
    if (!merged) throw ConfigError(QStringLiteral("built-in configuration ") + problem);

    const QString userFile = AppConfig::userFilePath();
    const bool named = qEnvironmentVariableIsSet("INKWARDEN_CONFIG");
    if (!named && !QFile::exists(userFile)) return *merged;
    std::optional<Json> user = readObject(userFile, &problem);
    if (!user) {
        // Only the file name and the reason: the file holds secrets.
        ALog(QStringLiteral("AppConfig: ignoring ") + userFile + QLatin1Char(' ') + problem, ALogMode::error);
        return *merged;
    }
    for (auto it = user->begin(); it != user->end(); ++it) (*merged)[it.key()] = it.value();
    return *merged;
}

std::mutex mutex;
std::optional<Json> values;

}  // namespace

QString AppConfig::userFilePath() {
    const QString named = qEnvironmentVariable("INKWARDEN_CONFIG");
    if (!named.isEmpty()) return named;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/inkwarden/inkwarden_tandro.json");
}

QString AppConfig::text(const char* key) {
    std::lock_guard lock(mutex);
    if (!values) values = load();
    const auto found = values->find(key);
    if (found == values->end() || !found->is_string())
        throw ConfigError(QStringLiteral("configuration has no text \"%1\"").arg(QString::fromUtf8(key)));
    return QString::fromStdString(found->get<std::string>());
}

void AppConfig::reload() {
    std::lock_guard lock(mutex);
    values.reset();
}

}  // namespace iw
