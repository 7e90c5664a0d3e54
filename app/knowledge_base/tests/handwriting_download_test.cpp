// The download of an entry's handwriting from the fake cloud's store: resume after a cut answer,
// a range answered whole, a wrong digest, a missing object and a name that cannot be one.

#include "summary_cloud_fixture.h"

#include "knowledge_base/sync/core/file_util.h"

#include "core/app_paths.h"
#include "http_client/http_error.h"
#include "lib_base/translation.h"
#include "sync_base/transfer/digests.h"
#include "sync_base/utils/sync_errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace iw::knowledge_base::test {
namespace {

// The partial files of a download outlive a failed call, so both the mark folder and the temporary
// folder are emptied before and after each test. A leftover would turn a fresh download into a
// resumed one.
class HandwritingDownloadTest : public SummaryCloudTest {
protected:
    void SetUp() override {
        SummaryCloudTest::SetUp();
        clearFolders();
        serverId = cloud.withModel([this](CloudModel& model) {
            model.objects["hw-1"] = bytes;
            Json summary{{"id", 7}, {"handwriteInnerName", "hw-1"}, {"commentHandwriteName", "d/abc.mark"}};
            // The user is found through the token the base fixture signed in with, so the summary
            // belongs to the account that asks for it.
            model.summary.byUser[model.tokens.at(token)].summaries.push_back(summary);
            return 7;
        });
    }
    void TearDown() override {
        clearFolders();
        SummaryCloudTest::TearDown();
    }
    void clearFolders() {
        QDir(applicationSupportDir() + QStringLiteral("/default/.mark_file")).removeRecursively();
        QDir(file_util::_getDownloadTempPath()).removeRecursively();
    }
    // The summary's name is d/abc.mark; the folder part does not reach the disk.
    QString target() const { return applicationSupportDir() + QStringLiteral("/default/.mark_file/abc.mark"); }
    QStringList temporaries() const { return QDir(file_util::_getDownloadTempPath()).entryList(QDir::Files); }
    // A download asks for the object's address first and for the object second, so the last
    // request is the transfer itself. At least one request must have been made.
    std::string lastRange() const { return cloud.requests().back().header("Range"); }
    void setKnobs(DownloadKnobs knobs) {
        cloud.withModel([&](CloudModel& model) { model.download = knobs; });
    }

    // 4020 bytes in all, so the cuts at 1000 and 1500 both fall inside. The tail differs from the
    // filler, which lets a wrongly joined file show in its end as well as in its length.
    const std::string bytes = std::string(4000, 'h') + "the end of a drawing";
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5).toHex());
    qint64 serverId = 0;
    NetRepository net{[] { return QStringLiteral("1700000000001"); }};
};

// A file that cannot be opened gives an empty array, which never equals the object's bytes.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(HandwritingDownloadTest, ACutAnswerIsResumedByRangeAndAWholeAnswerIsWrittenFromTheStart) {
    setKnobs({.cutAfter = 1000});
    // The cut ends the call with an error although 1000 bytes arrived; only a complete file may
    // appear at the target.
    EXPECT_THROW(runTask(net.downLoadById(serverId, md5, QStringLiteral("d/abc.mark"))), http::HttpError);
    EXPECT_FALSE(QFile::exists(target()));
    ASSERT_EQ(temporaries().size(), 1u) << "what arrived is kept for the next try";

    // Default knobs take the cut away, so this try can finish.
    setKnobs({});
    EXPECT_TRUE(runTask(net.downLoadById(serverId, md5, QStringLiteral("d/abc.mark"))));
    // The 1000 bytes on disk are offsets 0 to 999, so the request starts at 1000 and the store
    // sends the remaining 3020.
    EXPECT_EQ(lastRange(), "bytes=1000-");
    EXPECT_EQ(runTask(file_util::getMd5(target())), md5);
    EXPECT_TRUE(temporaries().isEmpty());

    // A range the store ignores: the whole object replaces the partial file.
    QFile::remove(target());
    setKnobs({.cutAfter = 1500});
    EXPECT_THROW(runTask(net.downLoadById(serverId, md5, QStringLiteral("abc.mark"))), http::HttpError);
    setKnobs({.ignoreRange = true});
    EXPECT_TRUE(runTask(net.downLoadById(serverId, md5, QStringLiteral("abc.mark"))));
    EXPECT_EQ(lastRange(), "bytes=1500-");
    // Appending the whole answer to the 1500 bytes kept would give 5520 bytes instead of 4020.
    EXPECT_EQ(contentOf(target()), QByteArray::fromStdString(bytes));
}

// Other than a cut, which keeps its bytes for a resume, a wrong digest means the bytes are of no
// use: the temporary file has to go, or the next try would build on it.
TEST_F(HandwritingDownloadTest, FailuresLeaveNothingBehind) {
    try {
        // Well formed as a digest, but not the object's, so the transfer completes and only the
        // check at the end fails.
        runTask(net.downLoadById(serverId, QString(32, u'0'), QStringLiteral("abc.mark")));
        ADD_FAILURE() << "a wrong digest passed";
    } catch (const sync_base::SyncException& error) {
        EXPECT_EQ(error.code(), sync_base::ErrorCode::MD5_ERROR);
    }
    EXPECT_TRUE(temporaries().isEmpty());
    EXPECT_FALSE(QFile::exists(target()));

    setKnobs({.missing = true});
    try {
        runTask(net.downLoadById(serverId, md5, QStringLiteral("abc.mark")));
        ADD_FAILURE() << "a missing object passed";
    } catch (const sync_base::SyncHttpException& error) {
        // The store's status is kept in the error, while its text is the translated one meant for
        // the user.
        EXPECT_EQ(error.statusCode(), 404);
        EXPECT_EQ(error.errorMsg(), iw::tr(QStringLiteral("file_explorer_sync_failed_suffix")));
    }

    // The count covers both calls below: the empty name ends before any request, and d/.. costs
    // one.
    const std::size_t sent = cloud.requests().size();
    try {
        runTask(net.downLoadById(serverId, md5, QString()));
        ADD_FAILURE() << "an empty name passed";
    } catch (const file_util::FileSystemException& error) {
        EXPECT_STREQ(error.what(), "empty name");
        EXPECT_EQ(error.path(), QString());
    }
    // The last part of this name is "..", which is no file name. It gives false and no exception,
    // and the object itself is not fetched.
    EXPECT_FALSE(runTask(net.downLoadById(serverId, md5, QStringLiteral("d/.."))));
    EXPECT_EQ(cloud.requests().size(), sent + 1) << "only the address of the refused name was asked";
}

TEST(KnowledgeFileNames, TemporaryNamesUseTheTextDigest) {
    const QString name = file_util::createDownloadTempFile(QStringLiteral("/t/abc.mark"), QStringLiteral("http://h/o"));
    // The name is made from address and target alone, so the same pair gives the same file again
    // and a later try can find what an earlier one left. The address's digest comes first,
    // although the target is the first argument.
    EXPECT_EQ(name, file_util::_getDownloadTempPath() + u'/' + sync_base::md5OfCodeUnitLowBytes(QStringLiteral("http://h/o")) + u'_' +
                        sync_base::md5OfCodeUnitLowBytes(QStringLiteral("/t/abc.mark")));
    EXPECT_TRUE(name.contains(QStringLiteral("/.cache_knowledge/download/")));
    // The folder has to exist once its path has been asked for.
    EXPECT_TRUE(QDir(file_util::getUploadTempPath()).exists());
}

}  // namespace
}  // namespace iw::knowledge_base::test
