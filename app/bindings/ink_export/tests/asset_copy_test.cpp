// Copying the engine's shipped resources out of the Qt resources, and the file helpers it uses.

#include "core/iw_error.h"
#include "core/log_sink.h"
#include "file_utils_binding/file_utils.h"
#include "ink_export_binding/asset_copy.h"
#include "note_fixture/temp_folder.h"
#include "test_support/run_task.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace ink_export::test {
namespace {

using iw::ink_export::copyMyScriptData2Storage;
namespace FileUtils = iw::bindings::FileUtils;

// A file's content and modification time. The defaulted comparison covers both, so equal maps from
// filesUnder also speak against a rewrite with the same bytes.
struct FileState {
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const FileState&) const = default;
};

// Every file under the folder by its relative path.
std::map<QString, FileState> filesUnder(const QString& folder) {
    std::map<QString, FileState> files;
    // Hidden files are listed as well, so a leftover sibling with a dot name would show up.
    QDirIterator entries(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files[QDir(folder).relativeFilePath(path)] = {file.readAll(), QFileInfo(path).lastModified()};
    }
    return files;
}

// Each test copies into "install" below a temporary folder of its own, which the fixture does not
// create, so the copy has to make it.
class AssetCopy : public testing::Test {
protected:
    bool copy(std::function<bool()> beforeRename = {}) {
        testing::internal::CaptureStdout();
        // The capture ends in a scope guard because copy may throw, as the failed-write test
        // wants. GoogleTest allows one stdout capture at a time, so one left open would break the
        // next.
        const auto quiet = qScopeGuard([] { testing::internal::GetCapturedStdout(); });
        return iw::test::runTask(copyMyScriptData2Storage(target, std::move(beforeRename)));
    }

    // Must stay declared before target, whose initialiser uses it.
    iw::test::TempFolder folder;
    QString target = QString::fromStdString(folder.file("install"));
};

TEST_F(AssetCopy, CopiesEveryAssetOnceAndRewritesOnlyEmptyFiles) {
    ASSERT_TRUE(copy());
    const auto first = filesUnder(target);
    std::vector<QString> names;
    for (const auto& [name, state] : first) names.push_back(name);
    // A superset match, so further assets can be shipped without changing this list.
    EXPECT_THAT(names, testing::IsSupersetOf({QStringLiteral("engine_conf.json"), QStringLiteral("part_conf.json"),
                                             QStringLiteral("conf/en_US.conf"), QStringLiteral("conf/zh_CN.conf"),
                                             QStringLiteral("conf/zh_TW.conf"), QStringLiteral("conf/ja_JP.conf"),
                                             QStringLiteral("resources/mul/stand_in.res"),
                                             QStringLiteral("resources/ja_JP/stand_in.res")}));
    EXPECT_EQ(first.at(QStringLiteral("a/b.bin")).bytes, QByteArray("test asset")) << "a test asset under the prefix";
    for (const auto& [name, state] : first) EXPECT_FALSE(state.bytes.isEmpty()) << name.toStdString();

    ASSERT_TRUE(copy());
    // The times are compared along with the bytes, so files rewritten with the same content would
    // fail here.
    EXPECT_EQ(filesUnder(target), first) << "a second copy writes nothing";

    // Cut to zero bytes, the file counts as missing and the next copy has to restore its content
    // from the resources.
    std::filesystem::resize_file(folder.path() / "install/conf/en_US.conf", 0);
    ASSERT_TRUE(copy());
    EXPECT_EQ(filesUnder(target).at(QStringLiteral("conf/en_US.conf")).bytes,
              first.at(QStringLiteral("conf/en_US.conf")).bytes);
}

TEST_F(AssetCopy, AFailedWriteLeavesNoFileAtItsTarget) {
    // The callback refuses the first rename, which makes replaceFileDurably report a failure and
    // the copy throw.
    EXPECT_THROW(copy([] { return false; }), iw::IwError);
    QDirIterator entries(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // The streamed next() is evaluated only when the expectation fails, that is, when there is an
    // entry to name.
    EXPECT_FALSE(entries.hasNext()) << entries.next().toStdString();
}

TEST_F(AssetCopy, TheManifestIsTheSortedResourceListing) {
    const QStringList keys = iw::ink_export::assetManifest();
    QStringList sorted = keys;
    sorted.sort();
    EXPECT_EQ(keys, sorted);
    // Keys keep their whole path below ":/"; the prefix is cut off only when the target path is
    // built.
    EXPECT_TRUE(keys.contains(QStringLiteral("packages/ink_export/assets/myscript/conf/en_US.conf")));
}

TEST(FileUtilsHelpers, MkDirLeavesAFileAndIsFileExistsWantsContent) {
    iw::test::TempFolder folder;
    const QString file = QString::fromStdString(folder.file("file"));
    // The unnamed stream closes at the end of the statement, so the "x" is on disk before mkDir
    // meets the file.
    std::ofstream(folder.path() / "file") << "x";
    FileUtils::mkDir(file);
    EXPECT_TRUE(QFileInfo(file).isFile());
    FileUtils::mkDir(QString::fromStdString(folder.file("a/b")));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder.file("a/b"))).isDir());

    std::ofstream(folder.path() / "empty");
    QStringList logged;
    // The writer refers to the local list, so it has to be taken out again before the test
    // returns.
    iw::setLogSinkWriter([&logged](const QString& text, iw::ALogMode, std::source_location) { logged << text; });
    testing::internal::CaptureStdout();
    EXPECT_FALSE(FileUtils::isFileExists(QString()));
    // An empty file gives false just as a null path does, and so does a folder in the next line.
    EXPECT_FALSE(FileUtils::isFileExists(QString::fromStdString(folder.file("empty"))));
    EXPECT_FALSE(FileUtils::isFileExists(QString::fromStdString(folder.file("a"))));
    EXPECT_TRUE(FileUtils::isFileExists(file));
    // Also ends the capture; the messages are expected in the log sink instead.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the terminal stays quiet";
    iw::setLogSinkWriter({});
    EXPECT_TRUE(logged.contains(QStringLiteral("isFileExists strFile:") + file)) << logged.join('\n').toStdString();
}

}  // namespace
}  // namespace ink_export::test
