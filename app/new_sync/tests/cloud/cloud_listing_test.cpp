// Listings of the seeded fake drive through the cloud drive client, under the public and the
// private path rule, by path and by id, and the entries whose cloud paths are unsafe.

#include "cloud_fixture.h"

#include <algorithm>

namespace iw::file_sync::test {
namespace {

// A drive of nested folders and 20 files below the six roots, as cloud path and record path.
struct Seeded {
    // Absolute in the drive, with the container in front: /NOTE/Note where the record path is just
    // Note. EXPORT, SCREENSHOT and INBOX have no container.
    const char* cloudPath;
    // Relative to the sync root, with backslashes between the segments.
    const char* localPath;
    bool isFile;
};
// Six roots, five folders and 20 files make the 31 entries the tests count. The base fixture has
// seeded the roots already, so the count holds only if adding them again makes no second entry.
const Seeded tree[] = {
    {"/DOCUMENT/Document", "Document", false},
    {"/NOTE/Note", "Note", false},
    {"/NOTE/MyStyle", "MyStyle", false},
    {"/EXPORT", "EXPORT", false},
    {"/SCREENSHOT", "SCREENSHOT", false},
    {"/INBOX", "INBOX", false},
    {"/DOCUMENT/Document/Reports", R"(Document\Reports)", false},
    {"/DOCUMENT/Document/Reports/2024", R"(Document\Reports\2024)", false},
    {"/NOTE/Note/Work", R"(Note\Work)", false},
    {"/NOTE/Note/Work/Deep", R"(Note\Work\Deep)", false},
    {"/INBOX/in", R"(INBOX\in)", false},
    {"/DOCUMENT/Document/a.pdf", R"(Document\a.pdf)", true},
    {"/DOCUMENT/Document/Reports/r1.pdf", R"(Document\Reports\r1.pdf)", true},
    {"/DOCUMENT/Document/Reports/2024/q1.pdf", R"(Document\Reports\2024\q1.pdf)", true},
    {"/DOCUMENT/Document/Reports/2024/q2.pdf", R"(Document\Reports\2024\q2.pdf)", true},
    {"/DOCUMENT/Document/b.epub", R"(Document\b.epub)", true},
    {"/NOTE/Note/a.note", R"(Note\a.note)", true},
    {"/NOTE/Note/Work/plan.note", R"(Note\Work\plan.note)", true},
    {"/NOTE/Note/Work/Deep/deep.note", R"(Note\Work\Deep\deep.note)", true},
    {"/NOTE/Note/Work/Deep/deep2.note", R"(Note\Work\Deep\deep2.note)", true},
    {"/NOTE/Note/b.note", R"(Note\b.note)", true},
    {"/NOTE/MyStyle/s.png", R"(MyStyle\s.png)", true},
    {"/NOTE/MyStyle/t.png", R"(MyStyle\t.png)", true},
    {"/EXPORT/e.pdf", R"(EXPORT\e.pdf)", true},
    {"/EXPORT/e.png", R"(EXPORT\e.png)", true},
    {"/SCREENSHOT/shot1.png", R"(SCREENSHOT\shot1.png)", true},
    {"/SCREENSHOT/shot2.png", R"(SCREENSHOT\shot2.png)", true},
    {"/INBOX/x.pdf", R"(INBOX\x.pdf)", true},
    {"/INBOX/in/y.pdf", R"(INBOX\in\y.pdf)", true},
    {"/INBOX/in/z.txt", R"(INBOX\in\z.txt)", true},
    {"/INBOX/w.txt", R"(INBOX\w.txt)", true},
};

// Seeds the tree for a signed-in user and takes the expected results from the model, so that the
// ids, sizes and hashes made there need not be repeated in the table.
class CloudListingTest : public CloudDriveTest {
public:
    void SetUp() override {
        // Has to run before signIn, which uses the auth store created there.
        CloudDriveTest::SetUp();
        signIn();
        cloud.withModel([](CloudModel& model) {
            for (const Seeded& entry : tree) {
                // The content is made from the path, so each file has bytes and a hash of its own
                // and a mix-up of two files shows.
                if (entry.isFile) model.addFileAt(entry.cloudPath, std::string("bytes of ") + entry.cloudPath);
                else model.addFolders(entry.cloudPath);
            }
        });
    }

    // What the listing should hold for the seeded entries below the cloud path prefix.
    QList<CloudResult> expected(const std::string& below = "/") {
        return cloud.withModel([&](CloudModel& model) {
            QList<CloudResult> results;
            for (const Seeded& seeded : tree) {
                const std::string path = seeded.cloudPath;
                // The added slash keeps /NOTE/Note from matching a neighbour such as
                // /NOTE/Notebook, and leaves out the folder itself. With "/" nothing is skipped,
                // the roots included.
                if (below != "/" && path.rfind(below + "/", 0) != 0) continue;
                const DriveEntry& entry = *model.entryAt(path);
                results.push_back(CloudResult{QString::fromStdString(entry.id), QString::fromUtf8(seeded.localPath),
                                              QString::fromStdString(entry.fileName),
                                              seeded.isFile ? std::optional(QString::fromStdString(entry.md5)) : std::nullopt,
                                              entry.size, seeded.isFile});
            }
            return sorted(results);
        });
    }

    // The order of a listing is not part of the checks. The record paths in the tree are unique,
    // so sorting by path gives both sides one fixed order.
    static QList<CloudResult> sorted(QList<CloudResult> results) {
        std::sort(results.begin(), results.end(), [](const CloudResult& a, const CloudResult& b) { return a.path < b.path; });
        return results;
    }

    // Switches both sides together: the model's path display and the client's last login address.
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    void usePrivateRule() {
        cloud.withModel([](CloudModel& model) { model.fullPathDisplay = true; });
        auth->setLastLoginUrl(cloud.baseUrl());
        ASSERT_TRUE(F::isPrivate());
    }
};

TEST_F(CloudListingTest, TheWholeDriveListsEveryEntryOfTheSixRootsUnderEitherRule) {
    // The empty path is sent as "/" and the answer includes the roots themselves.
    const QList<CloudResult> listed = runTask(manager.getChildren(QString()));
    EXPECT_EQ(Json::parse(lastRequest().body)["path"], "/");
    EXPECT_EQ(listed.size(), 31);
    EXPECT_EQ(sorted(listed), expected());
    const auto note = std::find_if(listed.begin(), listed.end(), [](const CloudResult& r) { return r.path == QStringLiteral(R"(Note\Work\plan.note)"); });
    ASSERT_NE(note, listed.end());
    EXPECT_EQ(PathCloudResult::filePath(*note), root + QStringLiteral("/Note/Work/plan.note"));

    usePrivateRule();
    EXPECT_EQ(sorted(runTask(manager.getAllFiles())), expected());
    EXPECT_TRUE(manager.illegalEntries().isEmpty());
}

TEST_F(CloudListingTest, AListedEntryIsReadByTheRuleOfItsCloud) {
    const std::string answer =
        R"({"success":true,"entries":[{"id":"9","name":"a.note","path_display":"/NOTE/Note","tag":"file","size":"3"}]})";
    // The same answer serves both halves, hence Times::always. By the public rule path_display is
    // the parent folder and the name is appended, giving Note\a.note; by the private rule it is
    // already the entry's full path, giving Note.
    cloud.setFault("POST", "file/2/files/list_folder", {.body = answer}, Times::always);
    const QList<CloudResult> publicRule = runTask(manager.getChildren(QStringLiteral("Note")));
    ASSERT_EQ(publicRule.size(), 1);
    // The size comes as the string "3" and has to arrive as a number; an answer without a hash
    // gives an empty md5.
    EXPECT_EQ(publicRule[0], (CloudResult{QStringLiteral("9"), QStringLiteral(R"(Note\a.note)"), QStringLiteral("a.note"), std::nullopt, 3, true}));

    usePrivateRule();
    const QList<CloudResult> privateRule = runTask(manager.getChildren(QStringLiteral("Note")));
    ASSERT_EQ(privateRule.size(), 1);
    EXPECT_EQ(privateRule[0].path, QStringLiteral("Note"));
}

TEST_F(CloudListingTest, AFolderListsByItsIdWithFullPaths) {
    const QString noteId = QString::fromStdString(cloud.withModel([](CloudModel& model) { return model.entryAt("/NOTE/Note")->id; }));
    const QList<CloudResult> listed = runTask(manager.getChildrenById(noteId));
    EXPECT_EQ(lastRequest().path, "/api/file/3/files/list_folder_v3");
    // The listing goes down through all levels: seven entries, from Note\a.note to
    // Note\Work\Deep\deep2.note, without Note itself.
    EXPECT_EQ(sorted(listed), expected("/NOTE/Note"));
}

TEST_F(CloudListingTest, EntriesWithUnsafeCloudPathsAreLeftOutAndKept) {
    const std::string id = cloud.withModel([](CloudModel& model) {
        model.addFileAt("/NOTE/Note/ok.note", "x");
        // The separators and parent segments are inside the entry's name, so they reach the client
        // only as part of a path under a good folder.
        return model.addEntry(model.entryAt("/NOTE/Note")->id, R"(a\..\..\x)", false, "evil").id;
    });
    const QList<CloudResult> listed = runTask(manager.getChildren(QString()));
    // The 31 seeded entries and ok.note: one bad entry must not fail the listing or take others
    // with it.
    EXPECT_EQ(listed.size(), 32);
    EXPECT_TRUE(std::none_of(listed.begin(), listed.end(), [&](const CloudResult& r) { return r.serverId == QString::fromStdString(id); }));
    // No record path can be made for such an entry, so it is kept with its cloud path as the
    // server gave it.
    EXPECT_EQ(manager.illegalEntries(),
              (QList<IllegalCloudEntry>{{QString::fromStdString(id), QStringLiteral(R"(/NOTE/Note/a\..\..\x)")}}));

    // A single entry with such a path fails the call.
    const std::optional<SyncException> failure = failureOf<SyncException>(manager.getFileById(QString::fromStdString(id)));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), ErrorCode::PATH_ILLEGAL);
    EXPECT_EQ(failure->path(), QStringLiteral(R"(/NOTE/Note/a\..\..\x)"));
}

}  // namespace
}  // namespace iw::file_sync::test
