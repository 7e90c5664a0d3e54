// The sync-folder validator and the path rules it compares with, on temporary trees.

#include "sync_directory_fixture.h"

#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/sync_directory/sync_directory_globals.h"
#include "lib_base/sync_directory/sync_directory_layout.h"
#include "lib_base/sync_directory/sync_directory_validator.h"

#include <functional>

namespace iw::test {
namespace {

// Checks path rules, ignorable names and the sync-folder validator, mostly as tables of input and
// expected result. The path rules clean a path and find its parent, and the nesting test decides
// whether one folder lies inside the other. The validator adds length, existence, emptiness and a
// trial write of .iw_perm_test. Its tests work in a temporary folder and force errors by operation
// and path; an armed failure stays until clearFailures, so it has to be cleared before the next
// case.
TEST(LinuxPathRules, CanonicalFormsAndNesting) {
    const LinuxPathRules rules;
    const QString cwd = QDir::currentPath();
    // Outer blanks go, the single dot is dropped, a/.. cancels out and the last slash is cut,
    // which leaves /x/Sync.
    EXPECT_EQ(rules.canonical(" /x/./a/../Sync/ "), "/x/Sync");
    EXPECT_EQ(rules.canonical("/"), "/");
    EXPECT_EQ(rules.canonical("//x//y"), "/x/y");
    EXPECT_EQ(rules.canonical("rel/dir"), cwd + "/rel/dir");
    EXPECT_EQ(rules.canonical("/x/a\\b"), "/x/a\\b") << "a backslash is a name character";
    // Blank input stays empty and is not resolved against the working directory as rel/dir is.
    EXPECT_EQ(rules.canonical("  "), "");
    EXPECT_EQ(rules.parent("/x"), "/");
    EXPECT_EQ(rules.parent("/"), "/");
    EXPECT_EQ(rules.parent("/x/New/"), "/x");
    // A bare name has no parent to look in; BareRelativeName below is refused as not found.
    EXPECT_EQ(rules.parent("Foo"), "");
    struct Row {
        const char* a;
        const char* b;
        // True when either path lies inside the other, in whole components: /x/Sync2 merely begins
        // with the same letters as /x/Sync. Equal paths are not nested, even with a trailing
        // slash, and an empty path nests with nothing.
        bool nested;
    } rows[] = {
        {"/x/Sync/sub", "/x/Sync", true}, {"/x", "/x/Sync", true},     {"/x/Sync2", "/x/Sync", false},
        {"/x/sync", "/x/Sync", false},    {"/x/Sync/", "/x/Sync", false}, {"/", "/x", true},
        {"", "/x", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SyncDirectoryValidator::arePathsMutuallyNested(row.a, row.b), row.nested) << row.a << " vs " << row.b;
}

TEST(SyncDirectoryLayout, IgnorableNamesAfterAsciiLowerCasing) {
    for (const char* name : {"desktop.ini", "THUMBS.DB", ".DS_Store", "._x", ".iw_perm_test", ".Trashes"})
        EXPECT_TRUE(isIgnorableDirEntry(QString::fromUtf8(name))) << name;
    // Whole names must match, so an added .bak is enough to miss, and the prefix needs its dot.
    // The dotted capital İ is not ASCII and stays as it is, so that name does not become
    // desktop.ini.
    for (const char* name : {"a.note", "Thumbs.db.bak", "_x", "desktop.İni"})
        EXPECT_FALSE(isIgnorableDirEntry(QString::fromUtf8(name))) << name;
}

class SyncResume : public ServicesTest {};

TEST_F(SyncResume, ModeTable) {
    using Mode = DirectorySyncResumeMode;
    // Only autoSyncInterrupted follows the setting; none stays false and directoryResyncRequired
    // stays true in both rounds.
    for (bool autoSync : {true, false}) {
        settings->setIsAutoSyncOpen(autoSync);
        EXPECT_FALSE(util::shouldResumeFileSyncAfterDirectory(Mode::none));
        EXPECT_EQ(util::shouldResumeFileSyncAfterDirectory(Mode::autoSyncInterrupted), autoSync);
        EXPECT_TRUE(util::shouldResumeFileSyncAfterDirectory(Mode::directoryResyncRequired));
    }
}

// Each test gets a fresh temporary folder. The validator calls are static and are not handed fs; a
// test only arms it by path.
class Validator : public ::testing::Test {
protected:
    QString at(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
    SyncDirectoryValidationResult validate(const QString& chosen, const QString& current) {
        return runTask(SyncDirectoryValidator::validateForNewSelection(chosen, current));
    }
    // Declared before fs and therefore destroyed after it, so the folder is removed once fs is
    // gone.
    QTemporaryDir dir;
    FailingFileSystemOps fs;
};

TEST_F(Validator, NewSelectionTable) {
    const QString notEmpty = "Please select an empty folder.";
    const QString notFound = "Folder does not exist.";
    const QString tooLong = "Folder path is too long.";
    const QString nested = "Cannot choose a parent folder or subfolder of the current sync folder.";
    const QString noAccess = "No read or write permissions";
    // A path of exactly `bytes` UTF-8 bytes below the temporary folder, made of two-byte letters.
    const auto pathOfBytes = [this](int bytes) {
        // Two-byte letters are added while they fit, then a single a fills an odd rest. With a
        // prefix of 20 bytes, 240 takes 110 letters and 241 takes 110 plus one a. That is about
        // 130 characters, so the rows show that the limit counts bytes.
        QString path = dir.path() + "/";
        while (path.toUtf8().size() + 2 <= bytes) path += QChar(0x00E9);
        while (path.toUtf8().size() < bytes) path += 'a';
        return path;
    };
    struct Row {
        const char* name;
        // Runs just before its row is checked, and the tree it builds stays for the rows after it.
        // Order matters: OnlyALinkIsEmpty links to the deep folder of the row above, and x/Sync
        // comes from SubfolderOfCurrent.
        std::function<void()> arrange;
        QString chosen;
        QString current;
        std::optional<QString> message;  // none: accepted
    } rows[] = {
        {"240BytesPassTheLength", [] {}, pathOfBytes(240), "", std::nullopt},
        {"241BytesFailWhateverElse", [] {}, pathOfBytes(241) + "", "", tooLong},
        {"OnlyClutterIsEmpty",
         [&] {
             makeFile(at("clutter/desktop.ini"));
             makeFile(at("clutter/THUMBS.DB"));
             // Clutter inside a subfolder still leaves the whole folder empty, as the search goes
             // down through the levels.
             makeFile(at("clutter/sub/.DS_Store"));
         },
         at("clutter"), "", std::nullopt},
        {"AFileThreeLevelsDown", [&] { makeFile(at("deep/a/b/c.txt")); }, at("deep"), "", notEmpty},
        {"OnlyALinkIsEmpty", [&] { makeFolder(at("linked")); makeLink(at("deep"), at("linked/l")); }, at("linked"), "",
         std::nullopt},
        {"MissingWithWritableParentTrimmed", [] {}, "  " + at("fresh") + " ", "", std::nullopt},
        {"MissingParent", [] {}, at("nope/fresh"), "", notFound},
        {"BareRelativeName", [] {}, "no-such-folder-here", "", notFound},
        {"AFileInThePlace", [&] { makeFile(at("plain")); }, at("plain"), "", notFound},
        {"SubfolderOfCurrent", [&] { makeFolder(at("x/Sync/sub")); }, at("x/Sync/sub"), at("x/Sync"), nested},
        {"ParentOfCurrent", [&] { makeFolder(at("y/Sync")); }, at("y"), at("y/Sync"), nested},
        {"SiblingWithLongerName", [&] { makeFolder(at("x/Sync2")); }, at("x/Sync2"), at("x/Sync"), std::nullopt},
        {"OtherCase", [&] { makeFolder(at("x/sync")); }, at("x/sync"), at("x/Sync"), std::nullopt},
        {"CurrentWithTrailingSlash", [] {}, at("x/Sync/"), at("x/Sync"), std::nullopt},
        {"EmptyCurrentSkipsNesting", [&] { makeFolder(at("z/Sync/sub")); }, at("z/Sync/sub"), " ", std::nullopt},
        {"ProbeFails", [&] { makeFolder(at("locked")); fs.failOn(FsOp::write, at("locked/.iw_perm_test"), EACCES); },
         at("locked"), "", noAccess},
        {"ProbeFailsInParent", [&] { fs.failOn(FsOp::write, at(".iw_perm_test"), EACCES); }, at("fresh2"), "", noAccess},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange();
        const SyncDirectoryValidationResult result = validate(row.chosen, row.current);
        // Cleared before the checks, so a failure armed by one row cannot reach the next.
        fs.clearFailures();
        if (row.message) {
            EXPECT_FALSE(result.isValid);
            EXPECT_EQ(result.message, row.message);
            EXPECT_EQ(result.path, std::nullopt);
        } else {
            EXPECT_TRUE(result.isValid) << result.message.value_or("").toStdString();
            // The path comes back trimmed but otherwise as typed: x/Sync/ keeps its slash,
            // although it was compared in its cleaned form.
            EXPECT_EQ(result.path, row.chosen.trimmed());
        }
    }
}

TEST_F(Validator, ProbeThatCannotBeDeletedFailsAndStays) {
    // The trial write works and only the removal fails, which still counts as no permission. The
    // file with its ok therefore remains.
    fs.failOn(FsOp::removeFile, at(".iw_perm_test"), EBUSY);
    EXPECT_FALSE(runTask(SyncDirectoryValidator::checkPermission(dir.path())));
    EXPECT_EQ(readBytes(at(".iw_perm_test")), "ok");
    EXPECT_FALSE(runTask(SyncDirectoryValidator::checkPermission(at("missing"))));
}

TEST_F(Validator, CanMigrateFrom) {
    EXPECT_FALSE(runTask(SyncDirectoryValidator::canMigrateFrom(at("missing"))));
    EXPECT_TRUE(runTask(SyncDirectoryValidator::canMigrateFrom(dir.path()))) << "empty";
    makeFile(at("Note/a/b.note"));
    EXPECT_TRUE(runTask(SyncDirectoryValidator::canMigrateFrom(dir.path())));
    // A folder below Note that cannot be listed is enough to refuse, so the check must read the
    // whole subtree and not only its top.
    fs.failOn(FsOp::list, at("Note/a"), EACCES);
    EXPECT_FALSE(runTask(SyncDirectoryValidator::canMigrateFrom(dir.path()))) << "deep in Note";
    // Without this the deeper failure would still be armed, and the last check could pass because
    // of it.
    fs.clearFailures();
    fs.failOn(FsOp::list, at("Note"), EACCES);
    EXPECT_FALSE(runTask(SyncDirectoryValidator::canMigrateFrom(dir.path())));
}

TEST_F(Validator, ClearDirectoryContentsKeepsClutterAndLinks) {
    QTemporaryDir outside;
    makeFile(outside.path() + "/keep.txt", "mine");
    makeFile(at("sub/desktop.ini"));
    makeFile(at("sub/gone.txt"));
    makeFile(at("gone/deeper/x.txt"));
    makeFile(at("top.txt"));
    makeFile(at("Thumbs.db"));
    // The link itself must stay and must not be followed, or keep.txt outside would be deleted.
    makeLink(outside.path(), at("outside"));
    runTask(SyncDirectoryValidator::clearDirectoryContents(dir.path()));
    const TreeSnapshot left = snapshot(dir.path());
    QStringList names;
    for (const auto& [path, entry] : left) names.append(path);
    // sub stays because desktop.ini is kept in it, while gone disappears with all it held.
    EXPECT_EQ(names, (QStringList{"Thumbs.db", "outside", "sub", "sub/desktop.ini"}));
    EXPECT_EQ(readBytes(outside.path() + "/keep.txt"), "mine");
    EXPECT_NO_THROW(runTask(SyncDirectoryValidator::clearDirectoryContents(at("missing"))));

    makeFile(at("sub2/stuck.txt"));
    // A file that cannot be deleted must surface as an error, whereas the missing folder above is
    // simply nothing to do.
    fs.failOn(FsOp::removeFile, at("sub2/stuck.txt"), EACCES);
    EXPECT_THROW(runTask(SyncDirectoryValidator::clearDirectoryContents(dir.path())), FileSystemError);
}

TEST_F(Validator, EffectivelyEmptyPassesListingErrorsOn) {
    EXPECT_TRUE(runTask(SyncDirectoryValidator::isEffectivelyEmpty(at("missing"))));
    // Folders that hold only empty folders count as empty, just like a missing one.
    makeFolder(at("a/b"));
    EXPECT_TRUE(runTask(SyncDirectoryValidator::isEffectivelyEmpty(dir.path())));
    fs.failOn(FsOp::list, at("a/b"), EACCES);
    // A listing error is thrown, not turned into an answer; canMigrateFrom reports the same
    // failure as false.
    EXPECT_THROW(runTask(SyncDirectoryValidator::isEffectivelyEmpty(dir.path())), FileSystemError);
}

}  // namespace
}  // namespace iw::test
