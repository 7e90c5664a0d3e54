// One sync's cloud side against the fake drive, step by step, and what its log keeps of the
// secrets that travelled.

#include "cloud_fixture.h"
#include "test_support/log_tail.h"
#include "test_support/wait_until.h"

namespace iw::file_sync::test {
namespace {

// Runs one sync from start to end against the fake drive and checks, beside the client's results,
// what the drive's model holds. The steps build on each other: the folder made first is renamed
// and then copied, and that copy is what the refused second copy, the deletion and the recycle bin
// check refer to. The last part feeds in answers full of credentials and searches the captured log
// for them.
class CloudEndToEndTest : public CloudDriveTest {};

TEST_F(CloudEndToEndTest, ASyncsCallsChangeTheDriveAndLeaveNoSecretInTheLog) {
    // Declared first, so that the sign-in and the calls below happen while it exists.
    const iw::test::LogTail log;
    signIn("s3-test");
    const std::shared_ptr<KeyValueStore> resume = runTask(manager.apiClient()._getKeyStore());
    // Planted so that the read after synchronizeEnd can show that ending a sync empties this
    // store.
    resume->write(QStringLiteral("upload-1"), "{}");

    EXPECT_EQ(runTask(manager.synchronizeStart()).fileServer, QStringLiteral("s3-test"));
    const std::string channel = lastRequest().header("channel");

    const CloudResult folder = runTask(manager.createFolder(QStringLiteral(R"(Note\Trip)")));
    EXPECT_EQ(folder.path, QStringLiteral(R"(Note\Trip)"));
    EXPECT_EQ(folder.isFile, false);
    const QString id = *folder.serverId;

    const CloudResult moved = runTask(manager.renameById(id, QStringLiteral(R"(Note\Travel)")));
    EXPECT_EQ(moved.path, QStringLiteral(R"(Note\Travel)"));
    const CloudResult copied = runTask(manager.copyById(id, QStringLiteral(R"(INBOX\Travel)")));
    EXPECT_EQ(copied.path, QStringLiteral(R"(INBOX\Travel)"));
    cloud.withModel([&](CloudModel& model) {
        EXPECT_EQ(model.entryAt("/NOTE/Note/Trip"), nullptr);
        EXPECT_EQ(model.entryAt("/NOTE/Note/Travel")->id, id.toStdString());
        EXPECT_EQ(model.entryAt("/INBOX/Travel")->id, copied.serverId->toStdString());
    });

    // INBOX\Travel is taken by now, so the client has to hand on the server's own code.
    const std::optional<SyncHttpException> taken = failureOf<SyncHttpException>(manager.copyById(id, QStringLiteral(R"(INBOX\Travel)")));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->serverErrorCode(), QStringLiteral("E0319"));

    const CloudResult deleted = runTask(manager.deleteById(*copied.serverId));
    EXPECT_EQ(deleted.path, QStringLiteral(R"(INBOX\Travel)"));
    cloud.withModel([&](CloudModel& model) {
        EXPECT_EQ(model.entryAt("/INBOX/Travel"), nullptr);
        ASSERT_EQ(model.recycleBin.size(), 1u);
        EXPECT_EQ(model.recycleBin[0].id, copied.serverId->toStdString());
    });

    const std::optional<CloudResult> found = runTask(manager.getFileByPath(QStringLiteral(R"(Note\Travel)")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->serverId, id);
    // A path with nothing behind it gives an empty optional, not an exception.
    EXPECT_EQ(runTask(manager.getFileByPath(QStringLiteral(R"(INBOX\Travel)"))), std::nullopt);

    cloud.withModel([](CloudModel& model) { model.users.back().bindValue = "U"; });
    EXPECT_EQ(runTask(manager.checkBindStatus()), BindStatus::unbind);

    runTask(manager.synchronizeEnd(QStringLiteral("Y")));
    // The whole list is compared, so a start or end sent twice would fail here too.
    EXPECT_EQ(cloud.withModel([](CloudModel& model) { return model.syncMarks; }), (std::vector<std::string>{"start", "end:Y"}));
    EXPECT_TRUE(resume->read(QStringLiteral("upload-1")).is_null());

    // Answers that carry object-store credentials, through both clients' loggers.
    const std::string credentials =
        R"({"success":true,"securityToken":"sec-value","accessKeyId":"akid-value","accessKeySecret":"aks-value",)"
        R"("s3Authorization":"s3a-value","postAuthorization":"pa-value","putAuthorization2":"pa2-value",)"
        R"("url":"http://127.0.0.1/store/k?X-Amz-Signature=sig-value&X-Amz-Date=1"})";
    cloud.setFault("POST", "file/2/files/synchronous/start", {.body = credentials});
    runTask(manager.synchronizeStart());
    cloud.setFault("POST", "file/2/files/synchronous/end", {.body = credentials});
    runTask(manager.synchronizeEndByTempToken(cloud.baseUrl(), QString::fromStdString(token)));

    // These checks come before the loop because an empty log would also hold no secret. They show
    // that the exchanges were logged and that a masked field is among them.
    EXPECT_FALSE(log.matching(QStringLiteral("synchronous/start")).isEmpty());
    EXPECT_FALSE(log.matching(QStringLiteral("*** Response ***")).isEmpty());
    EXPECT_FALSE(log.matching(QStringLiteral(R"("securityToken":"*****")")).isEmpty());
    EXPECT_FALSE(log.matching(QStringLiteral("file_log_interceptor")).isEmpty());
    // The token and the channel belong to the calls above, the rest to the two credential answers.
    // sig-value sits in the query of the url field, so masking the fields with telling names is
    // not enough.
    for (const std::string& secret : {token, channel, std::string("sec-value"), std::string("akid-value"), std::string("aks-value"),
                                      std::string("s3a-value"), std::string("pa-value"), std::string("pa2-value"), std::string("sig-value")})
        EXPECT_TRUE(log.matching(QString::fromStdString(secret)).isEmpty()) << secret;
}

}  // namespace
}  // namespace iw::file_sync::test
