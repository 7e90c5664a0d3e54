// The real program shows the file tab as a user meets it: signed in, on a private X server,
// over a planted sync folder that the fake cloud holds too. The root column highlights Note,
// the grab reads the roots and Note's entries (never a document's mark file), and a note
// written into Note from outside shows in a later grab.

#include "fake_cloud/fake_cloud.h"
#include "lib_base/app_config.h"
#include "lib_base/auth_service.h"
#include "lib_base/key_value_store.h"
#include "lib_base/settings_service.h"
#include "note_fixture/paged_note.h"
#include "pdf_fixture/pdf_builder.h"
#include "program_run.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"
#include "test_support/x_display.h"
#include "x_actions.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tesseract/baseapi.h>

#include <csignal>
#include <memory>

namespace iw::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kShowBound = 60s;  // a hang guard: a busy machine stretches every step

// The plan's pages keep their default content, since only their count is set. The note is built in
// memory, so the caller can put the same bytes on disk and in the cloud.
std::string noteBytes(int pages) {
    PagedNotePlan plan;
    plan.pages.resize(static_cast<std::size_t>(pages));
    return buildPagedNote(plan).file.bytes();
}

// The builder writes to a path, so the PDF goes through a file and is read back. The result is
// empty when that file can't be opened.
std::string pdfBytes(const QString& path) {
    PdfBuilder pdf;
    pdf.page(595, 842);
    pdf.textLine(72, 700, 14, "A planted document");
    pdf.write(path.toStdString());
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Creates the missing parent folders first. A failed open ends only this helper, because
// ASSERT_TRUE returns from the enclosing function. The file closes, and so flushes, when it goes
// out of scope.
void writeBytes(const QString& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Fills the settings and users stores that the program reads at its start, so this has to run
// before startProgram. The root path and its confirmation are stored per user, with the id
// appended to the key prefix, so the id must match the user in the users store.
void prepareStores(const QTemporaryDir& data, std::int64_t userId, const QString& token, const QString& root) {
    const QString password = AppConfig::text(config_keys::storePassword);
    auto settings = runTask(KeyValueStore::open(settingsStoreName, appSupport(data), password));
    settings->write(settings_keys::initWelcome, true);
    settings->write(settings_keys::policyAgree, true);
    settings->write(settings_keys::rootPathPrefix + QString::number(userId), root.toStdString());
    settings->write(settings_keys::syncDirConfirmedPrefix + QString::number(userId), true);
    // The writes don't wait for the disk themselves; this blocks until the last save is through.
    runTask(settings->lastSave().wait());
    auto users = runTask(KeyValueStore::open(usersStoreName, appSupport(data), password));
    users->write(auth_keys::token, token.toStdString());
    users->write(auth_keys::user, StoreJson{{"userId", userId}});
    runTask(users->lastSave().wait());
    KeyValueStore::forgetOpenStoresForTests();
}

// The text Tesseract reads on the grab scaled twice.
QString readText(const QImage& grab) {
    // RGB888 gives the 3 bytes per pixel that SetImage is told below. QImage pads each row to a
    // multiple of 4 bytes, so the row length is passed separately: 2562 pixels take 7686 bytes but
    // the row has 7688.
    const QImage scaled = grab.scaled(grab.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    tesseract::TessBaseAPI ocr;
    // Without the language data the text stays empty, so no expected word is found and the
    // caller's wait runs out.
    if (ocr.Init(nullptr, "eng") != 0) return {};
    ocr.SetImage(scaled.constBits(), scaled.width(), scaled.height(), 3, static_cast<int>(scaled.bytesPerLine()));
    // Tesseract hands over an array allocated with new[], which the caller must free; it stays
    // valid after End().
    const std::unique_ptr<char[]> text(ocr.GetUTF8Text());
    ocr.End();
    return QString::fromUtf8(text.get());
}

TEST(FileTabSmoke, TheFileTabShowsThePlantedFolderAndFollowsTheDisk) {
    if (!XDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    QTemporaryDir state;
    QTemporaryDir data;
    ASSERT_TRUE(state.isValid() && data.isValid());
    const QString root = data.path() + QStringLiteral("/Inkwarden");
    for (const char* name : {"Note", "Document", "INBOX", "SCREENSHOT", "EXPORT", "MyStyle"}) QDir().mkpath(root + u'/' + QLatin1String(name));
    const std::string note = noteBytes(3);
    const std::string pdf = pdfBytes(data.path() + QStringLiteral("/planted.pdf"));
    const std::string mark = noteBytes(1);
    writeBytes(root + QStringLiteral("/Note/Alpha.note"), note);
    QDir().mkpath(root + QStringLiteral("/Note/Work"));
    writeBytes(root + QStringLiteral("/Note/report.pdf"), pdf);
    // Planted on both sides like the documents, so that its absence from the screen means the
    // program left it out.
    writeBytes(root + QStringLiteral("/Note/report.pdf.mark"), mark);
    writeBytes(root + QStringLiteral("/Document/Book.pdf"), pdf);

    fake_cloud::FakeCloud cloud;
    std::string token;
    cloud.withModel([&](fake_cloud::CloudModel& model) {
        model.seedSyncRoots();
        model.addUser({.userId = 42});
        token = model.issueToken(42);
        model.addFileAt("/NOTE/Note/Alpha.note", note);
        model.addFolders("/NOTE/Note/Work");
        model.addFileAt("/NOTE/Note/report.pdf", pdf);
        model.addFileAt("/NOTE/Note/report.pdf.mark", mark);
        model.addFileAt("/DOCUMENT/Document/Book.pdf", pdf);
    });
    // Needs the token the cloud has just issued for user 42.
    prepareStores(data, 42, QString::fromStdString(token), root);

    XDisplay display(XDisplay::WindowManager::none, state.path(), QStringLiteral("1280x800x24"));
    ProgramOptions options{.display = display.display(),
                           .configEntries = {QStringLiteral("\"api.prodComUrl\": \"%1\"").arg(cloud.baseUrl()),
                                             QStringLiteral("\"push.prodComUrl\": \"http://127.0.0.1:9\"")}};
    // Declared after the cloud, the display and the folders, so an early return destroys it first,
    // and QProcess kills a program that is still running before what it uses goes away.
    QProcess program;
    startProgram(program, data, {}, options);
    ASSERT_TRUE(program.waitForStarted());
    // An exit also ends the wait, so a crash at the start doesn't use up the whole bound; the
    // state check below tells the two outcomes apart.
    ASSERT_TRUE(waitUntil([&] { return logText(data).contains(kSignedInFrame) || program.state() != QProcess::Running; }, kStartBound))
        << logText(data).toStdString();
    ASSERT_EQ(program.state(), QProcess::Running);
    const QString window = QString::fromLatin1(xdotool(display.display(), {"search", "--sync", "--name", "^Inkwarden Tandro$"}).split('\n').value(0));
    ASSERT_FALSE(window.isEmpty());
    const WindowGeometry place = geometryOf(display.display(), window);

    QImage grab;
    QString text;
    // Each call replaces the outer grab and text, so the checks after a successful wait look at
    // the very screen that passed, and a failure prints the last text read.
    const auto shows = [&](const QStringList& words) {
        grab = grabScreen(display.display(), QStringLiteral("file_tab_xvfb.png"));
        text = readText(grab);
        for (const QString& word : words)
            if (!text.contains(word)) return false;
        return true;
    };
    const QStringList planted{"Note", "Document", "INBOX", "Alpha.note", "Work", "report.pdf"};
    ASSERT_TRUE(waitUntil([&] { return shows(planted); }, kShowBound)) << text.toStdString();
    // The word check can't notice a mark file, since "report.pdf" is also found inside
    // "report.pdf.mark".
    EXPECT_FALSE(text.contains(QStringLiteral("report.pdf.mark"))) << text.toStdString();
    // The Note row of the root column (right of the 48-px rail) carries the highlight.
    int highlighted = 0;
    // Counts exact matches in the upper half of the window, over the 210 px right of the rail.
    // More than 1000 pixels is about five full lines of that width, beyond what stray text edges
    // would give.
    for (int y = place.y; y < place.y + place.height / 2; ++y)
        for (int x = place.x + 48; x < place.x + 48 + 210; ++x) highlighted += grab.pixel(x, y) == qRgb(0xEF, 0xEF, 0xEF) ? 1 : 0;
    EXPECT_GT(highlighted, 1000);

    // Written only after the first listing has shown, and only to the disk, so the name can't come
    // from the first grab or from the planted cloud files.
    writeBytes(root + QStringLiteral("/Note/Later.note"), note);
    EXPECT_TRUE(waitUntil([&] { return shows({QStringLiteral("Later.note")}); }, kShowBound)) << text.toStdString();

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    // The program has to be gone before the temporary folders are removed.
    ASSERT_TRUE(program.waitForFinished(30000));
}

}  // namespace
}  // namespace iw::test
