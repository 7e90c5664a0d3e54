// The real program signs in as a user does: on a private X server, with the fake cloud as its
// public server, through the file tab's "Please Login" and the sign-in page typed by xdotool.
// Then the home shows the root column and the sync button, the sign-in store holds the token
// only encrypted, the log holds no secret of the sign-in, and the next start is signed in.

#include "fake_cloud/fake_cloud.h"
#include "lib_base/app_config.h"
#include "lib_base/auth_service.h"
#include "lib_base/key_value_store.h"
#include "lib_base/settings_service.h"
#include "program_run.h"
#include "sign_in_account.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"
#include "test_support/x_display.h"
#include "x_actions.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>

namespace iw::test {
namespace {

using namespace std::chrono_literals;
using fake_cloud::CloudModel;
using fake_cloud::FakeCloud;

constexpr auto kSignInBound = 60s;
// These texts are searched for in the program's log and must match its wording to the letter.
const QString kSignedOutFrame = QStringLiteral("main first frame route=/ isLogin=false");
const QString kSignedInHome = QStringLiteral("HomePage build isMobile=false isLogin=true");

// Runs a tool in the test's own environment. A non-zero exit code fails the test and puts the
// tool's error output in the message.
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << " " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// Lets the program draw (the test's own loop has nothing to do meanwhile).
void pause(std::chrono::milliseconds time) { QThread::msleep(static_cast<unsigned long>(time.count())); }

// The mask drops the file type bits: a regular file's 0100600 becomes 0600.
int modeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return static_cast<int>(status.st_mode & 0777);
}

// The JSON text of a store file, decrypted by the openssl command line (docs/stores.md).
QByteArray decrypted(const QString& path, const QString& password, const QString& scratch) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const StoreJson envelope = StoreJson::parse(file.readAll().toStdString());
    // The salt is the password read backwards: "abc" would give "cba".
    QString reversed = password;
    std::reverse(reversed.begin(), reversed.end());
    // The key is derived by PBKDF2 with SHA-256 and 1000 rounds. The tool prints its 16 bytes as
    // pairs parted by colons, "AB:CD:...", while -K below wants 32 bare hex digits.
    const QString key = QString::fromLatin1(run(QStringLiteral("openssl"), {"kdf", "-keylen", "16", "-kdfopt", "digest:SHA256", "-kdfopt",
                                                                            "pass:" + password, "-kdfopt", "salt:" + reversed,
                                                                            "-kdfopt", "iter:1000", "PBKDF2"}))
                            .trimmed()
                            .remove(QLatin1Char(':'))
                            .toLower();
    QFile cipher(scratch);
    EXPECT_TRUE(cipher.open(QIODevice::WriteOnly));
    // The envelope holds the cipher text as hex, but the tool reads raw bytes from a file. Closing
    // the file writes them out before the tool opens it.
    cipher.write(QByteArray::fromHex(QByteArray::fromStdString(envelope["cipherText"].get<std::string>())));
    cipher.close();
    const QByteArray plain = run(QStringLiteral("openssl"), {"enc", "-d", "-aes-128-ctr", "-K", key, "-iv",
                                                             QString::fromStdString(envelope["nonce"].get<std::string>()), "-in", scratch});
    QFile::remove(scratch);
    return plain;
}

// The helpers below read pixels at computed places, so the picture must have the size of the
// test's display.
QImage grab(const QString& display, const QString& name) {
    QImage image = grabScreen(display, name);
    EXPECT_EQ(image.size(), QSize(1280, 800)) << name.toStdString();
    return image;
}

// Writes the settings the program will find at its first start. Two keys end in the user's id, so
// the user must exist in the fake cloud before this is called.
void prepareStores(const QTemporaryDir& data, std::int64_t userId, const QString& root) {
    auto settings =
        runTask(KeyValueStore::open(settingsStoreName, appSupport(data), AppConfig::text(config_keys::storePassword)));
    settings->write(settings_keys::initWelcome, true);
    settings->write(settings_keys::rootPathPrefix + QString::number(userId), root.toStdString());
    settings->write(settings_keys::syncDirConfirmedPrefix + QString::number(userId), true);
    // The program is another process and reads the store from disk, so the save has to be complete
    // before it starts.
    runTask(settings->lastSave().wait());
    KeyValueStore::forgetOpenStoresForTests();
}

// The 210-px white column right of the 48-px rail, below its six roots.
bool whiteColumn(const QImage& image, const WindowGeometry& window) {
    const int left = window.x + 48;
    // Samples from half the window's height down to 40 px above its foot, every 20 px down and 10
    // px across. One pixel that is not pure white is enough to say no.
    for (int y = window.y + window.height / 2; y < window.y + window.height - 40; y += 20) {
        for (int x = left + 4; x < left + 206; x += 10) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
        }
    }
    return true;
}

// Signed out, the to-do tab shows first: its sidebar's "all" row (the third, below an 8 px inset)
// is lit in 0xFFEFEFEF. The file tab's root column is white there.
bool litAllRow(const QImage& image, const WindowGeometry& window) {
    constexpr int row = 42;
    // Two rows of 42 px and the inset put the third row at 92; 4 px are cut off above and below,
    // which leaves 34 px from 96 on.
    const QRect allRow(window.x + 48 + 20, window.y + 8 + 2 * row + 4, 170, row - 8);
    int lit = 0;
    for (int y = allRow.top(); y <= allRow.bottom(); ++y)
        for (int x = allRow.left(); x <= allRow.right(); ++x) lit += image.pixel(x, y) == qRgb(0xEF, 0xEF, 0xEF) ? 1 : 0;
    // More than half is enough, as the row's own text covers some of the area: 2890 of its 170 x
    // 34 pixels.
    return lit > allRow.width() * allRow.height() / 2;
}

// The rail above its two bottom buttons, where the sync button sits once signed in.
QImage syncButtonArea(const QImage& image, const WindowGeometry& window) {
    // Counted from the window's foot: a 12 px inset, two buttons of 42 px with 6 px gaps, then the
    // 42 px of this one. In a window 800 px high the area starts at 650.
    return image.copy(window.x + 3, window.y + window.height - 12 - 2 * (42 + 6) - 42, 42, 42);
}

TEST(SignInSmoke, TheRealProgramSignsInThroughItsPages) {
    if (!XDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir state;
    QTemporaryDir data;
    ASSERT_TRUE(state.isValid() && data.isValid());
    FakeCloud cloud;
    // The fake cloud hands out the user id, which the settings written below need.
    const std::int64_t userId = cloud.withModel([](CloudModel& model) {
        model.seedSyncRoots();
        return model.addUser({.email = kEmail, .userName = "Ada", .fileServer = "1", .passwordMd5 = fake_cloud::md5Hex(kPassword)}).userId;
    });
    const QString root = data.path() + QStringLiteral("/Inkwarden");
    QDir().mkpath(root);
    prepareStores(data, userId, root);

    XDisplay display(XDisplay::WindowManager::none, state.path(), QStringLiteral("1280x800x24"));
    // The cloud's address is known only once it runs, so the entries are put together here. The
    // second start uses the same options and data folder.
    ProgramOptions options{.display = display.display(),
                           .configEntries = {QStringLiteral("\"api.prodComUrl\": \"%1\"").arg(cloud.baseUrl()),
                                             QStringLiteral("\"push.prodComUrl\": \"http://127.0.0.1:9\""),
                                             QStringLiteral("\"logUpload.signingKey\": \"%1\"").arg(QLatin1String(FakeCloud::testSigningKey))}};
    QProcess program;
    startProgram(program, data, {}, options);
    ASSERT_TRUE(program.waitForStarted());
    // The wait also ends when the program does, so a crash is not waited out; the state check that
    // follows tells the two cases apart.
    ASSERT_TRUE(waitUntil([&] { return logText(data).contains(kSignedOutFrame) || program.state() != QProcess::Running; }, kStartBound));
    ASSERT_EQ(program.state(), QProcess::Running);

    const QString window = QString::fromLatin1(
        xdotool(display.display(), {"search", "--sync", "--name", "^Inkwarden Tandro$"}).split('\n').value(0));
    ASSERT_FALSE(window.isEmpty());
    // There is no window manager to give the focus, and typed keys go to the window that has it.
    xdotool(display.display(), {"windowfocus", "--sync", window});
    const WindowGeometry place = geometryOf(display.display(), window);
    ASSERT_GT(place.width, 300);
    // The to-do sidebar fills from the event loop once its store has loaded, later on a busy machine.
    QImage before;
    // The picture is taken anew each round, so the one kept in "before" is the first with the row
    // lit. It is compared with the signed-in home later.
    ASSERT_TRUE(waitUntil([&] {
        before = grab(display.display(), QStringLiteral("sign_in_before.png"));
        return litAllRow(before, place);
    }, kStartBound));

    // Signed out, the rail's file tab opens the sign-in page in the assistant dialog, whose
    // account field takes the focus.
    click(display.display(), place.x + 24, place.y + 12 + 21);
    // Keys go to whatever has the focus, so the page must be up before the typing starts.
    pause(3000ms);
    xdotool(display.display(), {"type", "--delay", "40", kEmail});
    xdotool(display.display(), {"key", "Tab"});
    xdotool(display.display(), {"type", "--delay", "40", kPassword});
    // Each Tab moves the focus to the next control and each space presses it; after the second
    // press the log must show the signed-in home.
    for (const char* key : {"Tab", "space", "Tab", "space"}) xdotool(display.display(), {"key", key});
    ASSERT_TRUE(waitUntil([&] { return logText(data).contains(kSignedInHome); }, kSignInBound)) << logText(data).toStdString();
    pause(3000ms);
    const QImage home = grab(display.display(), QStringLiteral("sign_in_home.png"));
    // The lit row must be gone, the white column there and the sync button's place changed. The
    // last is compared with the earlier picture, so it needs no known look.
    EXPECT_FALSE(litAllRow(home, place));
    EXPECT_TRUE(whiteColumn(home, place));
    EXPECT_NE(syncButtonArea(before, place), syncButtonArea(home, place));

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    // The program must have ended before its store files are read and before the same process
    // object is started again.
    ASSERT_TRUE(program.waitForFinished(30000));

    // The model maps each token to a user id. The token is copied out, because it is needed after
    // the call ends.
    const std::string token = cloud.withModel([&](CloudModel& model) {
        for (const auto& [issued, id] : model.tokens)
            if (id == userId) return issued;
        return std::string();
    });
    ASSERT_FALSE(token.empty());
    const QString folder = appSupport(data);
    EXPECT_EQ(modeOf(folder), 0700);
    // The store and its backup must meet the same demands, as a secret left readable in either
    // would count.
    for (const char* name : {"users.gs", "users.bak"}) {
        SCOPED_TRACE(name);
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        EXPECT_EQ(modeOf(path), 0600);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const StoreJson envelope = StoreJson::parse(bytes.toStdString());
        std::vector<std::string> keys;
        for (const auto& item : envelope.items()) keys.push_back(item.key());
        // The comparison covers the order of the keys as well as their names, and allows no
        // further key.
        EXPECT_EQ(keys, (std::vector<std::string>{"nonce", "mac", "cipherText"}));
        EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(token)));
        EXPECT_FALSE(bytes.contains(kEmail));
        // Decrypting shows that the token is really stored; without this the two searches above
        // would also pass on a file that lacks it.
        const StoreJson stored = StoreJson::parse(decrypted(path, AppConfig::text(config_keys::storePassword), state.path() + "/cipher.bin").toStdString());
        EXPECT_EQ(stored["token"], token);
        EXPECT_EQ(stored["user"]["userId"], userId);
    }
    const std::vector<std::string> digests = cloud.withModel([&](CloudModel& model) { return model.userById(userId)->passwordHashes; });
    // The last digest is searched for in the log below, and back() needs a list that is not empty.
    ASSERT_FALSE(digests.empty());
    const QString log = logText(data);
    // The password is looked for as typed, as its plain MD5 and as the last digest the cloud
    // holds, next to the token.
    for (const std::string& secret : {std::string(kPassword), fake_cloud::md5Hex(kPassword), digests.back(), token})
        EXPECT_FALSE(log.contains(QString::fromStdString(secret))) << secret;
    EXPECT_FALSE(log.contains(QRegularExpression(QStringLiteral("rc-\\d+")))) << "the random code reached the log";

    // Nothing is typed this time: the sign-in has to come from the store the first run left in the
    // data folder.
    startProgram(program, data, {}, options);
    ASSERT_TRUE(program.waitForStarted());
    EXPECT_TRUE(waitUntil([&] { return logText(data).contains(kSignedInFrame) || program.state() != QProcess::Running; }, kStartBound));
    // The wait above also ends when the program quits, so the log itself is checked once more.
    EXPECT_TRUE(logText(data).contains(kSignedInFrame));
    // Nothing on disk is checked after this run, so it needs no orderly end.
    program.kill();
    program.waitForFinished();
}

}  // namespace
}  // namespace iw::test
