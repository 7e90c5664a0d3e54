// A whole session against a seeded fake cloud: sign-in, profile and binding, then the drive
// calls of the assistant pages, with the day's log checked for secrets.

#include "assistant/service/service_helper.h"
#include "cloud_fixture.h"
#include "test_support/log_tail.h"

namespace iw::assistant::test {
namespace {

// The plain text stays in the test: the cloud is seeded with its MD5, and sign-in sends a digest
// made from that MD5.
const char* const password = "pw-ada";

class EndToEndTest : public CloudTest {};

TEST_F(EndToEndTest, SignInThenTheDrivePagesRecycleBinRoundTrip) {
    // Started before the first request, so the lines written during sign-in are part of the check
    // at the end.
    iw::test::LogTail log;
    std::vector<std::string> trashed;
    // Seeds the account and drive under the model's access function and hands back the new user's
    // id. Two files stay in the drive, of 300 and 9 bytes, while two folders are created and moved
    // to the recycle bin.
    const std::int64_t userId = cloud.withModel([&](CloudModel& model) {
        const std::int64_t id = model.addUser({.email = "ada@example.org", .userName = "Ada", .fileServer = "oss", .totalCapacity = "1024",
                                     .passwordMd5 = md5Hex(password)}).userId;
        const std::string notes = model.addEntry("0", "Notes", true).id;
        model.addEntry(notes, "x-ray.note", false, std::string(300, 'n'));
        model.addEntry("0", "box.pdf", false, "pdf bytes");
        for (const char* name : {"Old drafts", "Archive"}) {
            trashed.push_back(model.addEntry("0", name, true).id);
            model.recycle(trashed.back());
        }
        return id;
    });

    const RandomCodeEntity code = runTask(rest().randomCode(QStringLiteral("ada@example.org"), std::nullopt));
    ASSERT_EQ(code.success, true);
    LoginParamsEntity params;
    params.account = QStringLiteral("ada@example.org");
    params.loginMethod = 2;
    // SHA-256 over the MD5 hex text followed by the one-time code. The code must be fetched first,
    // and the timestamp of the same answer goes back with the digest.
    const QString digest = QString::fromStdString(sha256Hex(md5Hex(password) + code.randomCode->toStdString()));
    params.password = digest;
    params.timestamp = code.timestamp;
    const auto login = runTask(rest().loginNew(params));
    ASSERT_EQ(login.success, true);
    const QString token = *login.data->token;
    const auto user = runTask(rest().queryUserByToken(token));
    const auto binding = runTask(rest().bindStatusByToken(token));
    EXPECT_EQ(binding.data->bindValue, QStringLiteral("B"));
    EXPECT_EQ(binding.data->bindStatus, true);
    // The two calls above take the token as an argument; the drive calls below do not, so the
    // session is stored before them.
    service_helper::setToken(token);
    service_helper::setUserInfo(*user.data);
    EXPECT_TRUE(service_helper::isLogin());
    EXPECT_EQ(service_helper::userId(), userId);
    EXPECT_EQ(service_helper::userInfo()->userName, QStringLiteral("Ada"));

    const CapacityResultEntity capacity = runTask(rest().capacityQuery());
    // The 300 bytes of x-ray.note plus the 9 of "pdf bytes".
    EXPECT_EQ(capacity.usedCapacity, 300 + 9);
    const FoldListResultEntity top = runTask(rest().folderList(QStringLiteral("0"), {}));
    ASSERT_EQ(top.folderVOList->size(), 1u);
    EXPECT_EQ((*top.folderVOList)[0].fileName, QStringLiteral("Notes"));
    // Notes contains x-ray.note, hence N for not empty.
    EXPECT_EQ((*top.folderVOList)[0].empty, QStringLiteral("N"));
    const SearchResultEntity found = runTask(rest().fileSearch(QStringLiteral("x")));
    // The letter x occurs in x-ray.note and in box.pdf, so the search matches inside names and
    // within subfolders.
    ASSERT_EQ(found.total, 2);
    EXPECT_EQ((*found.userFileSearchVOList)[0].icon(), QStringLiteral("assets/images/thumbnail_note.webp"));

    FileQueryEntity query;
    query.order = QStringLiteral("time");
    query.pageNo = 1;
    query.pageSize = 20;
    query.sequence = QStringLiteral("desc");
    const RecycleListResultEntity bin = runTask(rest().recycleList(query));
    ASSERT_EQ(bin.recycleFileVOList->size(), 2u);
    QStringList ids;
    for (const auto& entry : *bin.recycleFileVOList) {
        EXPECT_TRUE(entry.isDir());
        ids << *entry.fileId;
    }
    EXPECT_EQ(runTask(rest().recycleRevert(ids)).success, true);

    // Looks into the model directly, so the result does not rest on the revert answer alone.
    EXPECT_TRUE(cloud.withModel([](CloudModel& model) { return model.recycleBin.empty(); }));
    const FoldListResultEntity after = runTask(rest().folderList(QStringLiteral("0"), {}));
    QStringList names;
    for (const FolderEntity& folder : *after.folderVOList) names << *folder.fileName;
    // The restored folders are back at the top level, behind Notes and in the order they were
    // created.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Notes"), QStringLiteral("Old drafts"), QStringLiteral("Archive")}));

    const QString written = log.lines().join(QLatin1Char('\n'));
    // Shows that the log was really captured; without it the three absence checks would also pass
    // on an empty log.
    EXPECT_TRUE(written.contains(QStringLiteral("file/recycle/revert")));
    EXPECT_FALSE(written.contains(token)) << "the access token reached the log";
    EXPECT_FALSE(written.contains(digest)) << "the password digest reached the log";
    EXPECT_FALSE(written.contains(*code.randomCode)) << "the random code reached the log";
}

}  // namespace
}  // namespace iw::assistant::test
