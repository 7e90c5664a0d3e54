// The feedback page and its controller against the sync world's loopback cloud, with the real
// REST client and its interceptors: the sender's identity, the checks of the fields and the
// attachments, a submission through the signed apply, the store and the finish, the message,
// the zips as the store received them, and what a failure or leaving the page leaves behind.

#include "browser_fixture.h"

#include "file_explorer/pages/feedback/feedback_logic.h"
#include "file_explorer/pages/feedback/feedback_page.h"

#include "assistant/model/net/net_exception.h"
#include "assistant/service/service_helper.h"
#include "core/app_paths.h"
#include "lib_base/app_config.h"
#include "lib_base/translation.h"
#include "test_support/log_tail.h"

#include <QCheckBox>
#include <QImage>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>
#include <zip.h>

#include <map>

namespace iw::file_explorer::test {
namespace {

using iw::test::RecordedRequest;
using iw::test::fake_cloud::CloudModel;
using iw::test::fake_cloud::FakeCloud;

// The key the loopback cloud checks the applies with, configured as the client's key.
const char* const kSigningKey = FakeCloud::testSigningKey;

// The entries of a zip held in memory: name to bytes.
std::map<std::string, std::string> zipEntries(const std::string& bytes) {
    std::map<std::string, std::string> entries;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes with the caller, so they must outlive the archive. They do, because
    // the archive is closed before the function returns.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        // libzip takes over the source only when the open succeeds, so after a failed open it
        // still has to be freed here.
        if (source) zip_source_free(source);
        zip_error_fini(&error);
        ADD_FAILURE() << "not a zip";
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        std::string content(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, content.data(), stat.size);
        zip_fclose(file);
        // Keyed by name, so the comparisons in the tests don't depend on the order in which the
        // entries were written.
        entries[stat.name] = content;
    }
    zip_close(archive);
    zip_error_fini(&error);
    return entries;
}

// The translated text without its spaces, to be compared with toast(), which strips them from the
// shown text as well.
QString plainTr(const QString& key) { return iw::tr(key).remove(u' '); }

// The names of the folders in the temp directory that begin with zip_cache. The tests compare this
// list with the one taken in SetUp, so leftovers of earlier runs do no harm.
QStringList zipCaches() {
    return QDir(QDir::tempPath()).entryList({QStringLiteral("zip_cache*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

// Rebuilt rows show, and the old ones go, on the next turns of the loop.
void processEventsAndDeletes() {
    // Several turns, because handling one event may post another, such as a rebuild that then
    // schedules the old rows for deletion.
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
        // processEvents alone doesn't deliver deferred deletes when no event loop is running, so
        // they are sent explicitly. Without this, removed rows could still be found as children of
        // the page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Counts the widgets that share one object name and are really on show. isVisible is false under a
// hidden parent, so the page must have been shown first.
int visible(QWidget& page, const char* name) {
    int count = 0;
    for (QWidget* widget : page.findChildren<QWidget*>(QLatin1String(name))) count += widget->isVisible();
    return count;
}

void screenshot(QWidget& page, const QString& name) {
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    ASSERT_TRUE(page.grab().save(folder + u'/' + name));
    // Reads the file back to prove that it is a complete image. A grab has device pixels: a page
    // of 720 by 900 at a ratio of 2 gives 1440 by 1800.
    EXPECT_EQ(QImage(folder + u'/' + name).size(), page.size() * page.devicePixelRatio());
}

// Runs FeedbackLogic against the loopback servers of the test world. SetUp points the client's
// configuration there, seeds the log folder and builds the logic; a test then fills the fields,
// runs a coroutine of the logic to its end and reads what came of it: toasts, recorded requests,
// stored zips and the temp folder.
class FeedbackTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        // The com servers start at the same loopback address as the others. A test that needs them
        // out of reach calls configure again with another address.
        configure(world->fakeCloud().baseUrl());
        QDir().mkpath(logDir() + QStringLiteral("/sub"));
        writeAt(logDir() + QStringLiteral("/sub/old.txt"), "an old line");
        writeAt(outside.filePath(QStringLiteral("secret.txt")), "not for the server");
        // A link inside the log folder whose target lies outside it. The submission test expects
        // the log zip to leave it out.
        QFile::link(outside.filePath(QStringLiteral("secret.txt")), logDir() + QStringLiteral("/outside.txt"));
        // Taken before a test can build a zip, so that an equal list afterwards means the
        // submission removed its own folders.
        cachesBefore = zipCaches();
        // The picker reads `picked` when it is called, not when the logic is built, so a test can
        // choose the files later. The parent widget is ignored.
        logic = std::make_shared<FeedbackLogic>([this](QWidget*) -> QCoro::Task<QStringList> { co_return picked; });
    }
    void TearDown() override {
        // Closed while the world still exists, so that nothing of a submission runs on into the
        // base class's teardown. The leaving test has closed the logic already, so onClose has to
        // bear a second call.
        logic->onClose();
        logic.reset();
        // Removes the link itself, not its target; the target goes with its temporary folder.
        QFile::remove(logDir() + QStringLiteral("/outside.txt"));
        QDir(logDir() + QStringLiteral("/sub")).removeRecursively();
        // The variable names a file in this fixture's temporary folder, which is about to vanish,
        // so it must not stay set for later tests.
        unsetenv("INKWARDEN_CONFIG");
        BrowserTest::TearDown();
    }
    // The public servers, the com ones (which take the PUT) at comAddress, and the test's key.
    void configure(const QString& comAddress) {
        // The dots belong to the key names: the configuration is one flat object, not nested ones.
        QJsonObject config{{QStringLiteral("logUpload.signingKey"), QLatin1String(kSigningKey)}};
        for (const char* index : {"api.prodCnUrl", "api.testCnUrl"}) config[QLatin1String(index)] = world->fakeCloud().baseUrl();
        for (const char* index : {"api.prodComUrl", "api.testComUrl"}) config[QLatin1String(index)] = comAddress;
        const QString file = configFolder.filePath(QStringLiteral("config.json"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(config).toJson());
        // Closing writes out the buffered text. This and the variable below must both come before
        // the reload, which would otherwise miss the new settings.
        out.close();
        setenv("INKWARDEN_CONFIG", QFile::encodeName(file).constData(), 1);
        AppConfig::reload();
    }
    // Creates missing parent folders and replaces an existing file. A failed ASSERT leaves only
    // this helper; the calling test goes on with its failure recorded.
    static void writeAt(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // The requests whose path matches exactly, in the order in which the cloud lists them. The
    // submission test relies on that order: it takes the first apply for the feedback zip and the
    // second for the log zip.
    std::vector<RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : world->fakeCloud().requests())
            if (request.path == path) found.push_back(request);
        return found;
    }
    std::string object(const std::string& key) {
        // The lambda returns by value, so the bytes are copied inside the callback and stay valid
        // after withModel has ended.
        return world->fakeCloud().withModel([&](CloudModel& model) { return model.objects[key]; });
    }
    // The defaults pass the checks of both fields, so a test passes only the values it is about.
    void fill(const QString& contact = QStringLiteral("a@b.c"), const QString& text = QStringLiteral("hi")) {
        logic->contactController.setValue(contact);
        logic->contentController.setValue(text);
    }
    // The newest toast once the loop turned (a toast shows on the next turn), without its
    // spaces: a toast's lines may break at any space.
    static QString toast() {
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
        const QStringList texts = toastTexts();
        // Without a toast the result is an empty string, which is what the leaving test looks for.
        return texts.isEmpty() ? QString() : plain(texts.last());
    }
    static QString plain(QString text) { return text.remove(u' '); }
    QString clientId() { return DependencyRegistry::instance().find<LinkDeviceStorage>()->_getClientId(); }

    QTemporaryDir configFolder;
    // Holds the target of the link in the log folder, so that the target is a real file with
    // content that could be packed by mistake.
    QTemporaryDir outside;
    QTemporaryDir picks;
    QStringList picked;
    QStringList cachesBefore;
    std::shared_ptr<FeedbackLogic> logic;
};

TEST_F(FeedbackTest, TheSenderIsTheClientIdOrTheUserAndTheContactTheSavedOneTheRecordOrTheCloud) {
    // Signed in without a stored record: the id from the client id, the contact from the cloud.
    run(logic->getUserInfo());
    const QString id = clientId();
    ASSERT_EQ(id.size(), 36);
    // The id has the usual 8-4-4-4-12 form. Dropping 14 characters removes the first two groups,
    // their hyphens and the first digit's group boundary, leaving 4-4-12: 22 characters, or 20
    // without the two hyphens.
    EXPECT_EQ(logic->feedbackId, id.mid(14).remove(QLatin1Char('-')));
    EXPECT_EQ(logic->feedbackId.size(), 20);
    EXPECT_EQ(logic->contactController.value(), QStringLiteral("a@b.c"));

    // The stored record: its user id and e-mail, and the cloud's answer after it.
    assistant::UserInfoEntity user;
    user.userId = 4711;
    user.email = QStringLiteral("record@b.c");
    run(assistant::service_helper::setUserInfo(user).wait());
    // Holds back the cloud's answer, so that the test can see what the stored record alone has
    // filled in.
    world->fakeCloud().setFault("POST", "user/query", {.stall = true});
    // A fresh logic, because the first one already holds an id and a contact that would hide where
    // the new values come from.
    auto other = std::make_shared<FeedbackLogic>();
    // The task is kept rather than run to its end: a QCoro task starts at the call and here gets
    // as far as the held request. waitFor turns the loop until that request has reached the cloud.
    QCoro::Task<> reading = other->getUserInfo();
    ASSERT_TRUE(waitFor([&] { return world->fakeCloud().stalledCount() > 0; }));
    EXPECT_EQ(other->feedbackId, QStringLiteral("4711"));
    EXPECT_EQ(other->contactController.value(), QStringLiteral("record@b.c"));
    world->fakeCloud().releaseStalled();
    run(std::move(reading));
    EXPECT_EQ(other->contactController.value(), QStringLiteral("a@b.c"));

    // A saved contact wins, and the cloud is not asked.
    run(DependencyRegistry::instance().find<SettingsService>()->setFeedbackContact(QStringLiteral("saved@b.c")).wait());
    // The earlier steps have asked the cloud already, so the check is that the count doesn't grow,
    // not that it is zero.
    const std::size_t before = requestsTo("/api/user/query").size();
    auto third = std::make_shared<FeedbackLogic>();
    run(third->getUserInfo());
    EXPECT_EQ(third->contactController.value(), QStringLiteral("saved@b.c"));
    EXPECT_EQ(requestsTo("/api/user/query").size(), before);
}

TEST_F(FeedbackTest, ASubmissionUploadsBothZipsThroughTheSignedApplyAndPostsTheMessage) {
    const iw::test::LogTail log;
    // Two files of the same name from different folders, and one named like the text file that the
    // logic adds itself: both collisions must be solved by numbering, not by overwriting.
    writeAt(picks.filePath(QStringLiteral("one/x.txt")), "first x");
    writeAt(picks.filePath(QStringLiteral("two/x.txt")), "second x");
    writeAt(picks.filePath(QStringLiteral("feedback.txt")), "an attached feedback.txt");
    logic->feedbackId = QStringLiteral("0123456789abcdef0123");
    logic->_addAttachmentsFromPaths({picks.filePath(QStringLiteral("one/x.txt")), picks.filePath(QStringLiteral("two/x.txt")),
                                     picks.filePath(QStringLiteral("feedback.txt"))});
    // The blanks around the address are deliberate. The saved contact, the message and the text in
    // the zip are all expected without them.
    fill(QStringLiteral(" a@b.c "));
    bool finished = false;
    QObject::connect(logic.get(), &FeedbackLogic::finished, [&] { finished = true; });
    run(logic->uploadLogs());

    ASSERT_TRUE(finished) << toastTexts().join(u'|').toStdString();
    EXPECT_EQ(toast(), plainTr(QStringLiteral("assistant_feedback_upload_success")));
    EXPECT_EQ(DependencyRegistry::instance().find<SettingsService>()->feedbackContact(), QStringLiteral("a@b.c"));

    // Two applies, each signed over "equipmentNo|X-Timestamp" under the configured key.
    const std::vector<RecordedRequest> applies = requestsTo("/api/official/equipment/log/upload/apply");
    ASSERT_EQ(applies.size(), 2u);
    for (const RecordedRequest& apply : applies) {
        // The timestamp differs from run to run, so it is taken from the request's own header and
        // the signature is computed again from it.
        const QByteArray signed_ = QByteArray("0123456789abcdef0123|") + QByteArray::fromStdString(apply.header("X-Timestamp"));
        EXPECT_EQ(apply.header("X-Signature"),
                  QMessageAuthenticationCode::hash(signed_, kSigningKey, QCryptographicHash::Sha256).toHex().toStdString());
    }
    // A zip's name is a digit, the 20-character id, an underscore, fourteen digits and the
    // extension. The digit tells the two apart: 4 for the feedback, 3 for the logs.
    const QString stamp = QStringLiteral("_\\d{14}\\.zip");
    const std::string feedbackZip = nlohmann::json::parse(applies[0].body)["logName"];
    const std::string logZip = nlohmann::json::parse(applies[1].body)["logName"];
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^40123456789abcdef0123") + stamp + u'$').match(QString::fromStdString(feedbackZip)).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^30123456789abcdef0123") + stamp + u'$').match(QString::fromStdString(logZip)).hasMatch());

    // The PUTs to the answers' addresses, with the answers' authorization and date.
    const std::vector<RecordedRequest> puts = requestsTo("/store/log/" + feedbackZip);
    // One PUT for this name means that the zip was not sent twice. The log zip's upload is checked
    // further down through its stored content.
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].method, "PUT");
    EXPECT_EQ(puts[0].header("Authorization"), "fake-log-put-authorization");
    EXPECT_EQ(puts[0].header("x-amz-date"), "20240305T090701Z");
    EXPECT_EQ(puts[0].header("x-amz-content-sha256"), "UNSIGNED-PAYLOAD");
    // The length must be announced and must equal the bytes that arrived.
    EXPECT_EQ(puts[0].header("Content-Length"), std::to_string(puts[0].body.size()));

    const std::vector<RecordedRequest> finishes = requestsTo("/api/official/equipment/log/upload/finish");
    // One finish for each of the two zips; the fields are examined on the first, which belongs to
    // the feedback zip.
    ASSERT_EQ(finishes.size(), 2u);
    const nlohmann::json finish = nlohmann::json::parse(finishes[0].body);
    EXPECT_EQ(finish["logName"], feedbackZip);
    EXPECT_EQ(finish["equipmentNo"], "0123456789abcdef0123");
    EXPECT_EQ(finish["type"], "1");
    // The expected text begins with "windows" whatever system the test runs on, followed by at
    // most 48 characters of the system's name and then the application's version.
    EXPECT_EQ(finish["firmwareVersion"],
              (QStringLiteral("windows") + QSysInfo::prettyProductName().left(48) + QCoreApplication::applicationVersion()).toStdString());

    const std::vector<RecordedRequest> messages = requestsTo("/api/official/equipment/contact/email");
    ASSERT_EQ(messages.size(), 1u);
    // Compared as text, so the order of the keys and the explicit null count too. The equipment
    // number has a leading w here, unlike in the apply and the finish, and logId is the name of
    // the feedback zip, which ties the message to its upload.
    EXPECT_EQ(messages[0].body, R"({"email":"a@b.c","equipmentNo":"w0123456789abcdef0123","language":"en","logId":")" + feedbackZip +
                                    R"(","message":"hi","picture":null,"source":"2","type":"2"})");

    // The zips as the store got them: unique attachment names beside the text; the log folder
    // without the link that points out of it.
    const std::map<std::string, std::string> feedback = zipEntries(object("log/" + feedbackZip));
    // The whole map is compared, so a surplus entry fails as well as a missing one. The second
    // x.txt became x(1).txt, and the attached feedback.txt gave way to the generated one.
    EXPECT_EQ(feedback, (std::map<std::string, std::string>{{"x.txt", "first x"},
                                                            {"x(1).txt", "second x"},
                                                            {"feedback(1).txt", "an attached feedback.txt"},
                                                            {"feedback.txt", "email:a@b.c\ncomment:hi\n"}}));
    const std::map<std::string, std::string> logs = zipEntries(object("log/" + logZip));
    EXPECT_EQ(logs.count("log/sub/old.txt"), 1u);
    EXPECT_EQ(logs.at("log/sub/old.txt"), "an old line");
    EXPECT_EQ(logs.count("log/outside.txt"), 0u);
    for (const auto& [name, bytes] : logs) EXPECT_TRUE(QString::fromStdString(name).startsWith(QStringLiteral("log/"))) << name;

    // Both zips were built in the temp directory, and nothing of them may remain after a success.
    EXPECT_EQ(zipCaches(), cachesBefore);
    // The exchange carries credentials for the store and a signature; none of them may reach the
    // log.
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains(QLatin1String("accessKeySecret"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("fake-log-put-authorization"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QString::fromStdString(applies[0].header("X-Signature")))) << line.toStdString();
    }
}

TEST_F(FeedbackTest, WithoutTheLogsOnlyTheFeedbackZipGoesAndOutsideTheComServersItGoesToTheObjectStore) {
    // Names under .invalid never resolve, so a PUT to a com server couldn't succeed. The success
    // toast below therefore shows that the zip took the other way.
    configure(QStringLiteral("http://com.example.invalid/api/"));
    // Selects a server outside the com ones, for which the upload is expected to go to the object
    // store.
    run(DependencyRegistry::instance().find<SettingsService>()->setUrlIndex(QStringLiteral("prodCnUrl")).wait());
    world->fakeCloud().withModel([](CloudModel& model) { model.logUploadToOss = true; });
    const iw::test::LogTail log;
    logic->includeLogs.setValue(false);
    fill();
    run(logic->uploadLogs());

    EXPECT_EQ(toast(), plainTr(QStringLiteral("assistant_feedback_upload_success")));
    const std::vector<RecordedRequest> applies = requestsTo("/api/official/equipment/log/upload/apply");
    ASSERT_EQ(applies.size(), 1u);
    const std::string zip = nlohmann::json::parse(applies[0].body)["logName"];
    EXPECT_EQ(zip[0], '4');
    // Read from the object store, not from the cloud's own objects, to prove where the bytes went.
    const std::optional<QByteArray> stored = world->objectStore().object("test-bucket", "log/" + zip);
    ASSERT_TRUE(stored);
    EXPECT_EQ(zipEntries(stored->toStdString()), (std::map<std::string, std::string>{{"feedback.txt", "email:a@b.c\ncomment:hi\n"}}));
    // The finish is still reported to the cloud, although the zip itself went elsewhere.
    EXPECT_EQ(requestsTo("/api/official/equipment/log/upload/finish").size(), 1u);
    EXPECT_EQ(zipCaches(), cachesBefore);
    // The log must not show the secret of the object store either.
    for (const QString& line : log.lines()) EXPECT_FALSE(line.contains(QLatin1String("oss-test-secret"))) << line.toStdString();
}

TEST_F(FeedbackTest, TheFieldsAreCheckedBeforeAnythingIsSent) {
    // The last field is a translation key, not the text shown; it is translated at the comparison.
    struct Case {
        const char* contact;
        const char* text;
        const char* toast;
    };
    const Case cases[] = {
        {"a@b", "hi", "assistant_error_0106"},        // no dot after the at sign
        {"@b.c", "hi", "assistant_error_0106"},       // nothing before it
        {"ab.c", "hi", "assistant_error_0106"},       // no at sign
        {"a@b.c", "   \n ", "assistant_feedback_feedback_hint"},
    };
    for (const Case& c : cases) {
        // The first three rows expect the same text. Without dismissing the old toast, a row that
        // showed nothing would pass on the toast of the row before it.
        ui::EasyFloat::instance().dismiss();
        fill(QLatin1String(c.contact), QLatin1String(c.text));
        run(logic->uploadLogs());
        EXPECT_EQ(toast(), plainTr(QLatin1String(c.toast))) << c.contact;
    }
    // Asked before the accepted addresses below are sent, since those do reach the apply.
    EXPECT_TRUE(requestsTo("/api/official/equipment/log/upload/apply").empty());
    // "a@b.c.d" and "x@y.z" pass the check (what follows the dot is not examined).
    for (const char* accepted : {"a@b.c.d", "x@y.z"}) {
        ui::EasyFloat::instance().dismiss();
        // One zip is enough to show that the address was accepted.
        logic->includeLogs.setValue(false);
        fill(QLatin1String(accepted));
        run(logic->uploadLogs());
        EXPECT_EQ(toast(), plainTr(QStringLiteral("assistant_feedback_upload_success"))) << accepted;
    }
}

TEST_F(FeedbackTest, AttachmentsStopAtFourAndAtTwoHundredMebibytes) {
    QStringList five;
    for (int i = 1; i <= 5; ++i) {
        five << picks.filePath(QStringLiteral("f%1.txt").arg(i));
        writeAt(five.last(), "x");
    }
    // The picker offers five at once. The first four are kept in their order and the fifth is
    // dropped, so a batch can be taken in part when the count is the limit.
    picked = five;
    run(logic->_onAddAttachmentTap(nullptr));
    EXPECT_EQ(logic->attachments.value(), five.mid(0, 4));

    // Sparse files: one byte over the limit together with what is attached adds nothing.
    logic->attachments.setValue({five[0]});
    const QString big = picks.filePath(QStringLiteral("big.bin"));
    QFile sparse(big);
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    // The limit is 209,715,200 bytes; together with the attached byte that makes 209,715,201.
    // Resizing sets the length without writing the data.
    ASSERT_TRUE(sparse.resize(FeedbackLogic::kMaxAttachmentBytes));  // with f1's byte: 200 MiB + 1
    sparse.close();
    // The batch also names a file that doesn't exist. The list must stay as it was, and the toast
    // must still be the one about the limit.
    picked = {big, picks.filePath(QStringLiteral("missing.txt"))};
    run(logic->_onAddAttachmentTap(nullptr));
    EXPECT_EQ(logic->attachments.value(), QStringList{five[0]});
    EXPECT_EQ(toast(), plainTr(QStringLiteral("assistant_feedback_upload_files_limit")));
}

TEST_F(FeedbackTest, ARefusedApplyShowsItsTextAndLeavesNoZipBehind) {
    // The cloud does answer here, but with a refusal in the body, so this covers a refusal by the
    // service and not a lost connection.
    world->fakeCloud().setFault("POST", "official/equipment/log/upload/apply",
                                {.body = R"({"success":false,"errorCode":"E0712","errorMsg":"refused"})"});
    fill();
    bool finished = false;
    QObject::connect(logic.get(), &FeedbackLogic::finished, [&] { finished = true; });
    run(logic->uploadLogs());
    EXPECT_FALSE(finished);
    // The flag must fall after a failure too, or the logic would go on looking busy.
    EXPECT_FALSE(logic->uploading.value());
    // Built from the same translations and exception class as the toast: the general failure text,
    // a comma, then the message for the code and text in the refusal.
    const QString expected = iw::tr(QStringLiteral("assistant_feedback_upload_failed")) + u',' +
                             assistant::NetException(QStringLiteral("E0712"), QStringLiteral("refused")).getMessage();
    EXPECT_EQ(toast(), plain(expected));
    EXPECT_EQ(zipCaches(), cachesBefore);
    // The message names the uploaded zip, so it must not go out when the apply was refused.
    EXPECT_TRUE(requestsTo("/api/official/equipment/contact/email").empty());
}

TEST_F(FeedbackTest, LeavingDuringAHeldApplyCancelsItWithoutAToast) {
    world->fakeCloud().setFault("POST", "official/equipment/log/upload/apply", {.stall = true});
    fill();
    // Started but not awaited, so that the test can act while the apply is held.
    QCoro::Task<> submitting = logic->uploadLogs();
    ASSERT_TRUE(waitFor([&] { return world->fakeCloud().stalledCount() > 0; }));
    EXPECT_TRUE(logic->uploading.value());
    logic->onClose();
    // The apply is still held at this point, so the coroutine can end only because onClose
    // cancelled it. Releasing the request first would let an ordinary completion pass for a
    // cancellation.
    run(std::move(submitting));
    world->fakeCloud().releaseStalled();
    EXPECT_FALSE(logic->uploading.value());
    EXPECT_TRUE(toast().isEmpty()) << toast().toStdString();
    EXPECT_EQ(zipCaches(), cachesBefore);
    // The logic's own cache path is checked as well as the list of folders, since a cancelled
    // submission has to clean up on its way out.
    EXPECT_FALSE(QFileInfo::exists(FeedbackLogic::getZipCache()));
}

TEST_F(FeedbackTest, ThePageEnablesSubmitWithBothFieldsAndHidesTheAddTileAtFour) {
    // Registered before the page is built, so that the page finds this logic and the test sees the
    // same state as the widgets.
    DependencyRegistry::instance().put(logic);
    FeedbackPage page;
    page.resize(720, 900);
    page.show();
    auto* submit = page.findChild<QPushButton*>(QStringLiteral("feedbackSubmit"));
    ASSERT_NE(submit, nullptr);
    EXPECT_FALSE(submit->isEnabled());
    // The widgets are looked up by object name, so renaming one in the page breaks this test. The
    // contact alone must not enable the button; the text completes the pair.
    page.findChild<QLineEdit*>(QStringLiteral("feedbackContact"))->setText(QStringLiteral("a@b.c"));
    EXPECT_FALSE(submit->isEnabled());
    page.findChild<QPlainTextEdit*>(QStringLiteral("feedbackContent"))->setPlainText(QStringLiteral("The export dialog closes."));
    EXPECT_TRUE(submit->isEnabled());
    EXPECT_EQ(logic->contentController.value(), QStringLiteral("The export dialog closes."));
    page.findChild<QCheckBox*>(QStringLiteral("feedbackIncludeLogs"))->setChecked(false);
    // The checkbox writes through to the logic, which decides whether the log zip is made.
    EXPECT_FALSE(logic->includeLogs.value());

    QStringList files;
    for (const char* name : {"notes.pdf", "screen.png", "a.note"}) {
        files << picks.filePath(QLatin1String(name));
        writeAt(files.last(), "x");
    }
    logic->_addAttachmentsFromPaths(files);
    // The rows are rebuilt after the list changes, so the counts below hold only after these turns
    // of the loop.
    processEventsAndDeletes();
    EXPECT_EQ(visible(page, "feedbackAttachment"), 3);
    EXPECT_EQ(visible(page, "feedbackAddAttachment"), 1);
    screenshot(page, QStringLiteral("feedback_page.png"));

    writeAt(picks.filePath(QStringLiteral("log.txt")), "x");
    logic->_addAttachmentsFromPaths({picks.filePath(QStringLiteral("log.txt"))});
    processEventsAndDeletes();
    EXPECT_EQ(visible(page, "feedbackAttachment"), 4);
    // With four attached nothing more can be added, so the tile goes.
    EXPECT_EQ(visible(page, "feedbackAddAttachment"), 0);
    screenshot(page, QStringLiteral("feedback_page_four_attachments.png"));

    // The remove buttons share one name, so the first one found is clicked. The list shrinks from
    // four to three at once, without a turn of the loop.
    qobject_cast<QAbstractButton*>(page.findChildren<QWidget*>(QStringLiteral("feedbackRemoveAttachment")).first())->click();
    EXPECT_EQ(logic->attachments.value().size(), 3);
    // Taken out of the registry so that a later test doesn't find this logic there. The fixture
    // keeps its own pointer, which TearDown still needs.
    DependencyRegistry::instance().remove<FeedbackLogic>({}, RemoveMode::force);
}

}  // namespace
}  // namespace iw::file_explorer::test
