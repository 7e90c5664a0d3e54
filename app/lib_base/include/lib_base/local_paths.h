#pragma once
// Where things lie on this computer: the current user id, the root of the user's sync folder
// (the default is remembered on first use) and the handwriting language-pack folders, all
// under the application-support folder. The user id comes from the AuthService in the
// dependency registry, which must be registered. UI thread only.

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::util {

// The "userId" integer of the signed-in user as decimal text, "default" when signed out.
QString getUserId();
std::optional<qint64> _getUserId();

// The stored root "rootPath_<user id>" when it is a non-empty text, else the default root.
QString resolveSyncPath();
// <application-support>/<user id>/Inkwarden (not created).
QString getDefaultSyncPath();
// resolveSyncPath, storing the default as the root when none (or an empty one) is stored.
QString getLocalPath();
// getLocalPath up to and including its third "/"; empty when it has fewer ("\" is not counted).
QString getUserPath();
// The position of the n-th "/", or -1.
qsizetype _findNthSlash(const QString& text, int n = 3);

// Each deletes the folder "myscript" of an earlier version, then creates and returns
// "myscriptv4/install", or its "conf" folder. The file work runs on a worker.
QCoro::Task<QString> getMyScriptInstalledDirectory();
QCoro::Task<QString> getMyScriptInstalledWatchDirectory();
// Creates and returns "myscriptv4/download".
QCoro::Task<QString> getMyScriptDownloadDirectory();

// "<install>/conf/<code>.conf" (need not exist), none for an empty code.
std::optional<QString> _myScriptLangConfFile(const QString& code);
// The language's configuration file exists and is not empty.
bool isMyScriptLanguagePackInstalled(const QString& code);
bool isMyScriptLanguagePackReady(const QString& code);

}  // namespace iw::util
