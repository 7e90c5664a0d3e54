#pragma once
// SyncDirectoryValidator: the checks on folders that the sync-folder service, the migration and
// the folder-change pages share. Every check that touches the disk runs on the sync-folder
// worker and is awaited; the coroutines themselves run on the UI thread.

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw {

// The answer to a new selection: the accepted path (trimmed), or a message ready to show.
struct SyncDirectoryValidationResult {
    bool isValid = false;
    std::optional<QString> path;
    std::optional<QString> message;

    static SyncDirectoryValidationResult success(QString path) { return {true, std::move(path), std::nullopt}; }
    static SyncDirectoryValidationResult failure(QString message) { return {false, std::nullopt, std::move(message)}; }
};

class SyncDirectoryValidator {
public:
    SyncDirectoryValidator() = delete;

    // The folder exists (a link to a folder counts). Never fails.
    static QCoro::Task<bool> checkExists(QString path);
    // The folder exists and the write probe succeeds in it. Never fails.
    static QCoro::Task<bool> checkPermission(QString path);
    // Whether the user may pick the folder as the new sync folder, given the current one.
    // Problems come back in the result; listing errors of the emptiness check throw.
    static QCoro::Task<SyncDirectoryValidationResult> validateForNewSelection(QString chosen, QString current);
    // The folder and its standard subfolders can be listed for a migration.
    static QCoro::Task<bool> canMigrateFrom(QString path);
    // Missing, or holding nothing but ignorable entries, links and effectively empty folders.
    static QCoro::Task<bool> isEffectivelyEmpty(QString path);
    // Deletes everything in the folder but ignorable entries and links; the folder stays.
    // Errors throw; what was deleted already stays deleted.
    static QCoro::Task<> clearDirectoryContents(QString path);

    // One folder lies strictly inside the other (never for equal or empty paths).
    static bool arePathsMutuallyNested(const QString& a, const QString& b);
    static bool isIgnorableDirEntry(const QString& name);
};

}  // namespace iw
