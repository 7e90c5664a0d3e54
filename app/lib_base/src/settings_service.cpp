/*
 * Gives typed access to the app's settings, which live in one KeyValueStore. init opens that store
 * and has to finish before a getter or setter runs, because they dereference settingsBox_ without
 * a check. A getter passes the stored JSON through store_values, which gives nullopt for a value
 * of the wrong type, and then returns that nullopt or a default. Keys built with perUser hold a
 * separate value per user id; the other keys are shared by whoever uses the same folder.
 */
#include "lib_base/settings_service.h"

#include "lib_base/alog.h"
#include "lib_base/app_config.h"
#include "core/iw_error.h"
#include "lib_base/local_paths.h"
#include "lib_base/store_values.h"

namespace iw {

SettingsService::SettingsService(QString folder, LogFolderUpkeep upkeep)
    : folder_(std::move(folder)), upkeep_(std::move(upkeep)) {}

QCoro::Task<> SettingsService::init() {
    // Not inside the try below: a store that fails to open makes init itself fail, since no
    // setting could be read without it.
    settingsBox_ = co_await KeyValueStore::open(settingsStoreName, folder_, AppConfig::text(config_keys::storePassword));
    if (!upkeep_) co_return;
    try {
        // Upkeep of the log folder is optional work, so an exception from it is logged and init
        // still completes with the store open.
        co_await upkeep_(folder_ + QStringLiteral("/log"));
    } catch (...) {
        ALog(QStringLiteral("SettingsService init() e ") + errorText(std::current_exception()), ALogMode::error);
    }
}

// Asks for the user id on each call, so the key follows a change of user without a new init. With
// prefix "p_" and user id "42" the key is "p_42".
QString SettingsService::perUser(const QString& prefix) { return prefix + util::getUserId(); }

// A stored value that is not a string, JSON null included, reads as nullopt.
std::optional<QString> SettingsService::text(const QString& key) const {
    return store_values::text(settingsBox_->read(key));
}

// nullopt is written as JSON null under the key, which text() reads back as nullopt; this is how
// an optional setting is cleared.
StoreSave SettingsService::writeText(const QString& key, const std::optional<QString>& value) {
    return settingsBox_->write(key, store_values::fromText(value));
}

std::optional<QString> SettingsService::rootPath() const { return text(perUser(settings_keys::rootPathPrefix)); }
StoreSave SettingsService::setRootPath(const std::optional<QString>& path) {
    return writeText(perUser(settings_keys::rootPathPrefix), path);
}

bool SettingsService::syncDirConfirmed() const {
    return store_values::truth(settingsBox_->read(perUser(settings_keys::syncDirConfirmedPrefix))).value_or(false);
}
// Writes true for the current user; the getter reads false until then.
StoreSave SettingsService::setSyncDirConfirmed() {
    return settingsBox_->write(perUser(settings_keys::syncDirConfirmedPrefix), true);
}

bool SettingsService::syncDirIsCustom() const {
    return store_values::truth(settingsBox_->read(perUser(settings_keys::syncDirIsCustomPrefix))).value_or(false);
}
StoreSave SettingsService::setSyncDirIsCustom(bool custom) {
    return settingsBox_->write(perUser(settings_keys::syncDirIsCustomPrefix), custom);
}

bool SettingsService::isAutoSyncOpen() const {
    // Defaults to true, unlike the other flags here: auto sync counts as open until false has been
    // stored.
    return store_values::truth(settingsBox_->read(settings_keys::isAutoSyncOpen)).value_or(true);
}
StoreSave SettingsService::setIsAutoSyncOpen(bool open) { return settingsBox_->write(settings_keys::isAutoSyncOpen, open); }

bool SettingsService::initWelcome() const {
    return store_values::truth(settingsBox_->read(settings_keys::initWelcome)).value_or(false);
}
StoreSave SettingsService::setInitWelcome() { return settingsBox_->write(settings_keys::initWelcome, true); }
StoreSave SettingsService::setPolicyAgree() { return settingsBox_->write(settings_keys::policyAgree, true); }

std::optional<QString> SettingsService::language() const { return text(settings_keys::language); }
StoreSave SettingsService::setLanguage(const std::optional<QString>& tag) { return writeText(settings_keys::language, tag); }

std::optional<QString> SettingsService::myScriptLanguage() const { return text(settings_keys::myScriptLanguage); }
StoreSave SettingsService::setMyScriptLanguage(const std::optional<QString>& code) {
    return writeText(settings_keys::myScriptLanguage, code);
}

std::optional<QString> SettingsService::urlIndex() const { return text(settings_keys::urlIndex); }
StoreSave SettingsService::setUrlIndex(const std::optional<QString>& index) {
    return writeText(settings_keys::urlIndex, index);
}

std::optional<QString> SettingsService::privateCloudUrl() const { return text(settings_keys::privateCloudUrl); }
StoreSave SettingsService::setPrivateCloudUrl(const std::optional<QString>& url) {
    return writeText(settings_keys::privateCloudUrl, url);
}

std::optional<QString> SettingsService::feedbackContact() const { return text(settings_keys::feedbackContact); }
StoreSave SettingsService::setFeedbackContact(const std::optional<QString>& contact) {
    return writeText(settings_keys::feedbackContact, contact);
}

qint64 SettingsService::maxDownloadBytes() const {
    // -1 stands for "nothing usable stored" and falls into the negative case below. A stored 0 is
    // kept as 0, while a stored -5 or a string gives defaultMaxDownloadBytes.
    const qint64 stored = store_values::integer(settingsBox_->read(settings_keys::maxDownloadBytes)).value_or(-1);
    return stored < 0 ? defaultMaxDownloadBytes : stored;
}
StoreSave SettingsService::setMaxDownloadBytes(qint64 bytes) { return settingsBox_->write(settings_keys::maxDownloadBytes, bytes); }

AlignMode SettingsService::alignMode() const {
    const std::optional<qint64> stored = store_values::integer(settingsBox_->read(settings_keys::alignMode));
    // Any non-zero integer reads as grid; 0, a missing value and a non-integer read as list. A
    // stored 7 is therefore grid, not an invalid enum value.
    return stored.value_or(0) != 0 ? AlignMode::grid : AlignMode::list;
}
StoreSave SettingsService::setAlignMode(AlignMode mode) {
    return settingsBox_->write(settings_keys::alignMode, static_cast<int>(mode));
}

// The text is stored unchecked; sortMode() and orderMode() narrow it when reading.
StoreSave SettingsService::setSortMode(const QString& mode) { return writeText(settings_keys::sortMode, mode); }
StoreSave SettingsService::setOrderMode(const QString& mode) { return writeText(settings_keys::orderMode, mode); }

QString SettingsService::sortMode() const {
    const QString stored = text(settings_keys::sortMode).value_or(QString());
    // Only these three come back as stored; anything else falls back to "name". After
    // setSortMode("date") the store holds "date", but this returns "name".
    for (const char* known : {"type", "size", "time"})
        if (stored == QLatin1String(known)) return stored;
    return QStringLiteral("name");
}

QString SettingsService::orderMode() const {
    // The match is exact, and an absent value compares unequal, so nullopt and "DESC" both give
    // "asc".
    return text(settings_keys::orderMode) == QStringLiteral("desc") ? QStringLiteral("desc") : QStringLiteral("asc");
}

qint64 SettingsService::knowledgeSortType() const {
    // The default covers a missing or non-integer value only; a stored integer is returned without
    // a range check, here and in the two getters below.
    return store_values::integer(settingsBox_->read(settings_keys::knowledgeSortType)).value_or(3);
}
qint64 SettingsService::knowledgeSortOrder() const {
    return store_values::integer(settingsBox_->read(settings_keys::knowledgeSortOrder)).value_or(2);
}
qint64 SettingsService::knowledgePageSortOrder() const {
    return store_values::integer(settingsBox_->read(settings_keys::knowledgePageSortOrder)).value_or(1);
}

}  // namespace iw
