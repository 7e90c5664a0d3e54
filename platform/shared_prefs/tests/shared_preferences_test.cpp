/*
 * Checks the preferences against real files: what is on disk after a change, what a second object
 * reads back, and what happens to a broken file or an impossible write. The last test switches the
 * application-wide object and resets it at the end.
 */
#include "shared_prefs/shared_preferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace iw::prefs {
namespace {

// A file that cannot be opened reads as empty, so a comparison with expected text simply fails.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SharedPreferences, ValuesSurviveIntoAFreshObjectAndEachWriteIsOnDisk) {
    QTemporaryDir dir;
    // The folder sub does not exist yet; the first write has to create it.
    const QString path = dir.path() + QStringLiteral("/sub/prefs.json");
    {
        SharedPreferences prefs(path);
        prefs.setString(QStringLiteral("upload"), QStringLiteral("{\"a\":1} 笔记"));
        prefs.setDouble(QStringLiteral("window.width"), 812.5);
        prefs.setString(QStringLiteral("gone"), QStringLiteral("x"));
        prefs.remove(QStringLiteral("gone"));
        // Keys stand in the order they were first set, and the removed one leaves no trace.
        EXPECT_EQ(fileBytes(path), QByteArray("{\"upload\":\"{\\\"a\\\":1} 笔记\",\"window.width\":812.5}"));
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".update")));
    }
    SharedPreferences again(path);
    EXPECT_EQ(again.getString(QStringLiteral("upload")), QStringLiteral("{\"a\":1} 笔记"));
    EXPECT_EQ(again.getDouble(QStringLiteral("window.width")), 812.5);
    EXPECT_EQ(again.getString(QStringLiteral("gone")), std::nullopt);
    // A value of the other type is no value.
    EXPECT_EQ(again.getDouble(QStringLiteral("upload")), std::nullopt);
    EXPECT_EQ(again.getString(QStringLiteral("window.width")), std::nullopt);
}

TEST(SharedPreferences, ADamagedFileIsKeptAsideAndTheValuesStartEmpty) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/prefs.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text ends inside a string, so parsing fails.
    file.write("{\"upload\": \"trunc");
    file.close();

    SharedPreferences prefs(path);
    EXPECT_EQ(prefs.getString(QStringLiteral("upload")), std::nullopt);
    EXPECT_EQ(fileBytes(path + QStringLiteral(".damaged")), QByteArray("{\"upload\": \"trunc"));
    prefs.setString(QStringLiteral("upload"), QStringLiteral("fresh"));
    EXPECT_EQ(SharedPreferences(path).getString(QStringLiteral("upload")), QStringLiteral("fresh"));
}

TEST(SharedPreferences, AFailedWriteKeepsTheEarlierValue) {
    QTemporaryDir dir;
    const QString blocker = dir.path() + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // A plain file stands where the folder should be: loading finds no preferences and starts
    // empty, but creating the folder fails on the write.
    SharedPreferences prefs(blocker + QStringLiteral("/prefs.json"));
    EXPECT_THROW(prefs.setString(QStringLiteral("k"), QStringLiteral("v")), SharedPreferencesError);
    EXPECT_EQ(prefs.getString(QStringLiteral("k")), std::nullopt);
}

TEST(SharedPreferences, TheApplicationFileLiesInTheApplicationSupportFolder) {
    // Drops any object set earlier, so the next call builds one on the default path.
    useSharedPreferencesFile({});
    EXPECT_TRUE(sharedPreferences().filePath().endsWith(QStringLiteral("/inkwarden/inkwarden_tandro/shared_preferences.json")));
    QTemporaryDir dir;
    useSharedPreferencesFile(dir.path() + QStringLiteral("/p.json"));
    EXPECT_EQ(sharedPreferences().filePath(), dir.path() + QStringLiteral("/p.json"));
    // Later tests must not inherit an object whose temporary folder is gone.
    useSharedPreferencesFile({});
}

}  // namespace
}  // namespace iw::prefs
