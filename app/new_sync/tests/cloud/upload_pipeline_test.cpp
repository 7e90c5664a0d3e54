// The upload pipeline against the fake cloud: the application's refusals and kinds, the folder
// check, the temporary copy and the vanished source, and the exact bodies of apply and finish.
// Transfers go to the object-storage test store, which checks every signature.

#include "upload_world.h"

namespace iw::file_sync::test {
namespace {

// The record form of a path: relative to the sync root, with backslashes. The cloud sees this file
// as "a.bin" in "NOTE/Note/".
const QString recordPath = QStringLiteral("Note\\a.bin");

class UploadPipelineTest : public UploadTest {};

TEST_F(UploadPipelineTest, TheApplicationsRefusalsAndUnknownKindsEndTheUploadBeforeAnyTransfer) {
    // A row either replaces the apply answer through body or leaves the answer to the model and
    // steers it through the two server kinds.
    struct Row {
        const char* name;
        std::string body;  // the apply answer, or empty for the model's own
        std::string fileServer;
        std::string apiServer;
        std::optional<ErrorCode> code;  // a SyncException; none: a SyncHttpException
        std::optional<QString> serverCode;
        std::optional<QString> message;
    };
    const Row rows[] = {
        {"another device syncs", R"({"success":false,"errorCode":"E0301","errorMsg":"busy"})", "0", "0", std::nullopt,
         QStringLiteral("E0301"), std::nullopt},
        {"drive full", R"({"success":false,"errorCode":"E0309"})", "0", "0", ErrorCode::NOT_ENOUGH_STORAGE, {}, {}},
        {"drive full, trash holds files", R"({"success":false,"errorCode":"E0333"})", "0", "0", ErrorCode::NOT_ENOUGH_STORAGE_WITH_TRASH, {}, {}},
        {"refused", R"({"success":false,"errorCode":"E0999","errorMsg":"no way"})", "0", "0", std::nullopt, QStringLiteral("E0999"),
         QStringLiteral("no way")},
        {"no file server", "", "", "0", ErrorCode::SERVER_EMPTY, {}, {}},
        {"an unknown transfer kind", "", "1", "7", ErrorCode::UPDATE_SYSTEM, {}, {}},
    };
    useOssStore();
    const QByteArray bytes = seededBytes(1000);
    // Written once for all rows, so a refused upload must leave its source in place for the next
    // one.
    const QString disk = writeFile(recordPath, bytes);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        statuses.clear();
        // Set for each row, so that no row inherits the kinds of the one before.
        cloud.withModel([&](CloudModel& model) {
            model.upload.fileServer = row.fileServer;
            model.upload.apiServer = row.apiServer;
        });
        // The last two rows set no body and need the model's own answer, so the test relies on a
        // fault being used up by the one upload that meets it.
        if (!row.body.empty()) cloud.setFault("POST", "file/3/files/upload/apply", Fault{.body = row.body});
        const std::optional<SyncException> failure = failureOf<SyncException>(upload(disk, recordPath));
        ASSERT_TRUE(failure);
        if (row.code) {
            EXPECT_EQ(failure->code(), *row.code);
            EXPECT_EQ(dynamic_cast<const SyncHttpException*>(&*failure), nullptr);
        } else {
            EXPECT_EQ(failure->code(), ErrorCode::HTTP);
        }
        // Requests pile up over the rows, so emptiness here also covers the rows already run.
        // Together the three checks say that a refusal sends no bytes, leaves no temporary copy
        // and finishes nothing.
        EXPECT_TRUE(ossStore->requests().empty());
        EXPECT_FALSE(QFileInfo::exists(copyPath(disk, bytes)));
        EXPECT_TRUE(cloudRequests("file/2/files/upload/finish").empty());
    }

    // The refusals' details: E0301 shows the waiting state and names the folder.
    cloud.setFault("POST", "file/3/files/upload/apply", Fault{.body = R"({"success":false,"errorCode":"E0301"})"});
    // The comparison of statuses below is exact, so states left by the rows above must go first.
    statuses.clear();
    // Caught by hand because the fields under test belong to SyncHttpException. An upload that
    // succeeds is reported by ADD_FAILURE, and an exception of another type leaves the test and
    // fails it.
    try {
        runTask(upload(disk, recordPath));
        ADD_FAILURE() << "the upload succeeded";
    } catch (const SyncHttpException& error) {
        EXPECT_EQ(error.serverErrorCode(), QStringLiteral("E0301"));
        // The refusal came in the answer's body, so there is no HTTP status to report and -1
        // stands in its place.
        EXPECT_EQ(error.statusCode(), -1);
        // The folder is named without the closing slash that the apply body carries
        // ("NOTE/Note/").
        EXPECT_EQ(error.path(), QStringLiteral("NOTE/Note"));
    }
    // Exactly one state is expected: waiting, with nothing before or after it.
    EXPECT_EQ(statuses, std::vector<SocketStatus>{SocketStatus::waiting});
    cloud.setFault("POST", "file/3/files/upload/apply", Fault{.body = R"({"success":false,"errorCode":"E0999","errorMsg":"no way"})"});
    try {
        runTask(upload(disk, recordPath));
        ADD_FAILURE() << "the upload succeeded";
    } catch (const SyncHttpException& error) {
        EXPECT_EQ(error.serverErrorCode(), QStringLiteral("E0999"));
        EXPECT_EQ(error.errorMsg(), QStringLiteral("no way"));
    }
}

TEST_F(UploadPipelineTest, ApplyAndFinishBodiesAreExactAndTheOssTransferStoresTheFile) {
    useOssStore();
    const QByteArray bytes = seededBytes(5000);
    const QString disk = writeFile(recordPath, bytes);
    const CloudResult result = runTask(upload(disk, recordPath));

    const std::string md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
    const std::vector<RecordedRequest> applies = cloudRequests("file/3/files/upload/apply");
    ASSERT_EQ(applies.size(), 1u);
    // The whole body is compared as text, which pins the order of the fields and the lack of
    // spaces, not only the values. The device number is a fixed prefix followed by the client id.
    EXPECT_EQ(applies[0].body, R"({"fileName":"a.bin","path":"NOTE/Note/","size":5000,"equipmentNo":"WINDOWS-)" + clientId() + R"("})");
    const std::vector<RecordedRequest> finishes = cloudRequests("file/2/files/upload/finish");
    ASSERT_EQ(finishes.size(), 1u);
    // The newest entry is the one this upload's finish created, so it can be read only after the
    // task has run. Its object key must be the innerName that the finish sent.
    const std::string objectPath = cloud.withModel([](CloudModel& model) { return model.entries.back().objectKey; });
    EXPECT_EQ(finishes[0].body, R"({"content_hash":")" + md5 + R"(","fileName":"a.bin","path":"NOTE/Note/","innerName":")" + objectPath +
                                    R"(","size":5000})");
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(objectPath.rfind("objects/upload-", 0), 0u) << "the OSS kind finishes with the answer's innerName";
    EXPECT_EQ(ossStore->object("test-bucket", objectPath), bytes);
    EXPECT_TRUE(cloudRequests("file/3/files/query/by/path_v3").empty()) << "a root needs no folder query";

    EXPECT_EQ(result.path, recordPath);
    EXPECT_EQ(result.name, QStringLiteral("a.bin"));
    EXPECT_EQ(result.md5, QString::fromStdString(md5));
    EXPECT_EQ(result.size, 5000);
    EXPECT_EQ(result.isFile, true);
    EXPECT_EQ(result.serverId, QString::fromStdString(cloud.withModel([](CloudModel& model) { return model.entries.back().id; })));
    EXPECT_FALSE(QFileInfo::exists(copyPath(disk, bytes)));
}

TEST_F(UploadPipelineTest, AnS3FileServerWithAnOssTransferFinishesWithTheAddressesLastSegment) {
    useOssStore();
    // Must come after useOssStore: it changes just the file server's kind and address, while the
    // transfer itself still goes to the OSS store.
    cloud.withModel([](CloudModel& model) {
        model.upload.fileServer = "1";
        model.upload.s3.origin = "http://s3.example.test";
        model.upload.s3.bucket = "unused";
    });
    const QByteArray bytes = seededBytes(3000);
    const QString disk = writeFile(recordPath, bytes);
    runTask(upload(disk, recordPath));
    const std::string key = cloud.withModel([](CloudModel& model) { return model.entries.back().objectKey; });
    // The drive records the last segment alone, so an innerName "objects/upload-x" becomes the key
    // "upload-x". The next check therefore puts "objects/" back to find the bytes in the store.
    EXPECT_EQ(key.rfind("upload-", 0), 0u) << key;
    EXPECT_EQ(ossStore->object("test-bucket", "objects/" + key), bytes) << "the OSS client stores under the answer's innerName";
}

TEST_F(UploadPipelineTest, AMissingFolderIsCreatedAndTheFinishUsesItsPath) {
    useOssStore();
    const QString nested = QStringLiteral("Note\\Work\\a.bin");
    const QString disk = writeFile(nested, seededBytes(10));
    runTask(upload(disk, nested));
    const std::vector<RecordedRequest> queries = cloudRequests("file/3/files/query/by/path_v3");
    ASSERT_EQ(queries.size(), 1u);
    // Searched for as a fragment, since the other fields of this body are not under test here.
    EXPECT_NE(queries[0].body.find(R"("path":"NOTE/Note/Work")"), std::string::npos) << queries[0].body;
    const std::vector<RecordedRequest> creations = cloudRequests("file/2/files/create_folder_v2");
    ASSERT_EQ(creations.size(), 1u);
    EXPECT_NE(creations[0].body.find(R"("isAutorename":true)"), std::string::npos);
    const std::vector<RecordedRequest> finishes = cloudRequests("file/2/files/upload/finish");
    ASSERT_EQ(finishes.size(), 1u);
    // The path now starts with a slash, unlike the "NOTE/Note/" sent for a file directly in a
    // root.
    EXPECT_NE(finishes[0].body.find(R"("path":"/NOTE/Note/Work/")"), std::string::npos) << finishes[0].body;

    // A second file in the folder that exists now: queried, not created.
    const QString second = QStringLiteral("Note\\Work\\b.bin");
    runTask(upload(writeFile(second, seededBytes(11)), second));
    // Both counts run over the whole test: one query for each upload, but still the single
    // creation from the first.
    EXPECT_EQ(cloudRequests("file/3/files/query/by/path_v3").size(), 2u);
    EXPECT_EQ(cloudRequests("file/2/files/create_folder_v2").size(), 1u);
}

TEST_F(UploadPipelineTest, ASourceDeletedDuringTheTransferFailsWithoutFinishAndALeftoverCopyIsReplaced) {
    useOssStore();
    const QByteArray bytes = seededBytes(200 * 1024);
    const QString disk = writeFile(recordPath, bytes);
    // The copy's path follows from the source path and its bytes, so the test can put a leftover
    // exactly where the upload will want its own copy.
    const QString copy = copyPath(disk, bytes);
    // QFile does not create missing folders, so the copy's folder has to exist before the leftover
    // is opened.
    QDir().mkpath(QFileInfo(copy).path());
    QFile leftover(copy);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("a leftover of a killed upload");
    leftover.close();

    // The source goes while its bytes are on the way.
    ossStore->setObserver([&](const iw::test::StoreRequest&) { QFile::remove(disk); });
    // The transfer can go on after the source is gone because it reads the copy. The missing
    // source is noticed afterwards, which is why the store has the bytes but no finish is sent.
    const std::optional<SyncException> failure = failureOf<SyncException>(upload(disk, recordPath));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), ErrorCode::FILE_NOT_EXIST);
    EXPECT_EQ(failure->path(), disk);
    EXPECT_TRUE(cloudRequests("file/2/files/upload/finish").empty());
    EXPECT_FALSE(QFileInfo::exists(copy));
    // One request shows that the transfer took place and was not repeated; the assertion also
    // guards the index below.
    ASSERT_EQ(ossStore->requests().size(), 1u);
    EXPECT_EQ(ossStore->requests()[0].body, bytes) << "the copy made now was sent, not the leftover";
}

}  // namespace
}  // namespace iw::file_sync::test
