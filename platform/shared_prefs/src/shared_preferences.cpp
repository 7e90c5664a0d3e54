/*
 * Keeps a JSON object of strings and numbers in memory and mirrors it to one file. The constructor
 * loads the file; after that, reads are answered from memory, while a change builds a complete new
 * object, writes it to disk and only then makes it the current one. One instance serves the
 * application: it is created on first demand and can be pointed at another file.
 */
#include "shared_prefs/shared_preferences.h"

#include "core/app_paths.h"
#include "core/durable_file.h"
#include "core/log_sink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace iw::prefs {
namespace {

using Json = nlohmann::ordered_json;

std::string keyOf(const QString& key) { return key.toStdString(); }

// An absent file gives an empty object, but a file that exists and cannot be opened throws, so
// unreadable values are not mistaken for no values.
Json readValues(const QString& path) {
    QFile file(path);
    if (!file.exists()) return Json::object();
    if (!file.open(QIODevice::ReadOnly))
        throw SharedPreferencesError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();
    // With exceptions off, broken text yields a discarded value; it fails is_object() just as an
    // empty file or a valid [1] does.
    Json values = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (values.is_object()) return values;

    const QString aside = path + QStringLiteral(".damaged");
    // rename() does not overwrite, so an older damaged copy must go first; only the latest is
    // kept.
    QFile::remove(aside);
    if (!QFile::rename(path, aside))
        throw SharedPreferencesError(QStringLiteral("%1 is damaged and cannot be moved aside").arg(path));
    logToSink(QStringLiteral("shared preferences: %1 was damaged; kept as %2, starting empty").arg(path, aside),
              ALogMode::warning);
    return Json::object();
}

std::unique_ptr<SharedPreferences>& applicationPreferences() {
    static std::unique_ptr<SharedPreferences> preferences;
    return preferences;
}

}  // namespace

SharedPreferences::SharedPreferences(QString filePath)
    : filePath_(std::move(filePath)), values_(std::make_unique<Json>(readValues(filePath_))) {}

SharedPreferences::~SharedPreferences() = default;

std::optional<QString> SharedPreferences::getString(const QString& key) const {
    const auto found = values_->find(keyOf(key));
    if (found == values_->end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

// Whole numbers count too: a stored 812 is returned as 812.0.
std::optional<double> SharedPreferences::getDouble(const QString& key) const {
    const auto found = values_->find(keyOf(key));
    if (found == values_->end() || !found->is_number()) return std::nullopt;
    return found->get<double>();
}

void SharedPreferences::setString(const QString& key, const QString& value) {
    const Json json = value.toStdString();
    change(key, &json);
}

void SharedPreferences::setDouble(const QString& key, double value) {
    const Json json = value;
    change(key, &json);
}

void SharedPreferences::remove(const QString& key) { change(key, nullptr); }

void SharedPreferences::clear() { store(Json::object()); }

bool SharedPreferences::isEmpty() const { return values_->empty(); }

// Edits a copy, so values_ still holds the old state if store() throws. Removing an absent key
// still writes the file.
void SharedPreferences::change(const QString& key, const Json* value) {
    Json next = *values_;
    if (value) next[keyOf(key)] = *value;
    else next.erase(keyOf(key));
    store(std::move(next));
}

void SharedPreferences::store(Json next) {
    const QString folder = QFileInfo(filePath_).absolutePath();
    if (!QDir().mkpath(folder)) throw SharedPreferencesError(QStringLiteral("shared preferences: cannot create ") + folder);
    // Disk comes before memory: a failed write throws here and values_ stays as it was.
    const QString failure = replaceFileDurably(filePath_, QByteArray::fromStdString(next.dump()));
    if (!failure.isEmpty()) throw SharedPreferencesError(QStringLiteral("shared preferences: ") + failure);
    *values_ = std::move(next);
}

SharedPreferences& sharedPreferences() {
    std::unique_ptr<SharedPreferences>& preferences = applicationPreferences();
    if (!preferences)
        preferences = std::make_unique<SharedPreferences>(applicationSupportDir() + QStringLiteral("/shared_preferences.json"));
    return *preferences;
}

// Replacing destroys the current object, so references obtained earlier from sharedPreferences()
// must not be used afterwards. After an empty path the next sharedPreferences() call opens the
// default file.
void useSharedPreferencesFile(const QString& filePath) {
    applicationPreferences() =
        filePath.isEmpty() ? nullptr : std::make_unique<SharedPreferences>(filePath);
}

}  // namespace iw::prefs
