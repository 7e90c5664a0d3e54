// The knowledge export page offscreen over the real store and the fake cloud: the dialog's
// formats and states, the file's name (taken or derived), the handwriting fetched only when
// missing, the text export and its cancel, and the message dialogs after a written or a failed
// file, with the folder picker answered from a script and the file manager's callback recorded.

#include "handwriting_cloud_fixture.h"
#include "knowledge_screens_fixture.h"

#include <export_seams.h>

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/module/export/export_logic.h"
#include "knowledge_base/module/export/export_page.h"
#include "knowledge_base/module/export/pc_export_dialog.h"
#include "knowledge_base/sync/core/knowledge_cache_manager.h"

#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/message_dialog.h"
#include "native_library/thread_library.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace iw::knowledge_base::test {
namespace {

using plugin_note::test_export::ScriptedFileDialogs;

// A few turns of the loop: rebuilt content is laid out and shown on a later turn.
void turnLoop() {
    // A fixed number of passes with no condition to wait for. It covers work that is already
    // queued; whatever depends on a timer or on input and output needs until or settleFor.
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
}

// The visible label texts below the widget, in layout order.
QStringList labelTexts(QWidget* within, const QString& parentName = {}) {
    // The loop is turned first, so callers can ask for the labels right after changing the
    // dialog's values.
    turnLoop();
    QStringList texts;
    for (QLabel* label : within->findChildren<QLabel*>()) {
        // isVisibleTo asks whether the label would show if the given widget did, so labels of a
        // hidden state are skipped without depending on the window being on screen.
        if (!label->isVisibleTo(within) || label->text().isEmpty()) continue;
        // With a parent name only labels directly inside such a widget count: "choiceRow" leaves
        // just the format names, while an empty name takes every visible label.
        if (!parentName.isEmpty() && label->parentWidget()->objectName() != parentName) continue;
        texts << label->text();
    }
    return texts;
}

// Takes the first child of that name that is visible and passes over hidden ones. The result is
// null if there is none, which the tests also use to show that something is absent.
QWidget* visibleChild(QWidget* within, const QString& name) {
    turnLoop();
    for (QWidget* widget : within->findChildren<QWidget*>(name))
        if (widget->isVisibleTo(within)) return widget;
    return nullptr;
}

// The format row: 0 PDF, 1 TXT.
QWidget* formatRow(QWidget* dialog, int index) {
    turnLoop();
    QList<QWidget*> rows;
    for (QWidget* row : dialog->findChildren<QWidget*>(QStringLiteral("choiceRow")))
        if (row->isVisibleTo(dialog)) rows << row;
    // The index must exist, so this is usable only while the dialog offers its formats; during an
    // export the rows are gone.
    return rows.at(index);
}

// A failed assertion leaves only this helper, not the test that called it: the failure is recorded
// and the test goes on without the click.
void tap(QWidget* within, const QString& name) {
    QWidget* found = visibleChild(within, name);
    ASSERT_NE(found, nullptr) << name.toStdString();
    QTest::mouseClick(found, Qt::LeftButton);
}

// Runs the whole export path: open registers a controller and shows the page, confirmInto answers
// the folder picker and waits for a message, and exportedName adds closing that message and
// reading the file's name from it.
class ExportPageTest : public HandwritingCloudOver<KnowledgeWindowTest> {
protected:
    void SetUp() override {
        HandwritingCloudOver::SetUp();
        // The PDF writer reaches the PDF engine built beside the tests.
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        // From here on a request for a folder is answered from the picker's list, so no system
        // dialog can block the test.
        plugin_note::setFileDialogs(&picker);
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openFilePath"), [this](QVariant path) { revealed << path.toString(); });
        // The cache's storage is prepared before any test hands the cache to a controller.
        runTask(cache._initStorage());
    }
    void TearDown() override {
        // The callback captured this fixture and the service outlives it, so it is replaced by an
        // empty one. The picker is a member too and is unregistered for the same reason.
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openFilePath"), [](QVariant) {});
        plugin_note::setFileDialogs(nullptr);
        setNativeLibraryFolder({});
        HandwritingCloudOver::TearDown();
    }
    // Only the path; the folder is not created here. A test that wants a file written calls mkpath
    // first.
    QString outFolder() const { return folder.filePath(QStringLiteral("out")); }
    // Opens the page over the window with a controller of its own; the dialog shown.
    PCExportDialog* open(std::vector<std::int64_t> ids, std::optional<QString> title, const QString& format = QStringLiteral("pdf")) {
        // A test may open the page several times, and a true value left from the last round would
        // end the next wait for closing at once.
        closed = false;
        // Registered before the page is shown, so that the page works with this very controller.
        // The fixture keeps its own reference and can read the controller after the page has
        // unregistered it.
        logic = DependencyRegistry::instance().put(std::make_shared<ExportLogic>(*repo, cache));
        logic->format.setValue(format);
        // The lambda captures nothing and takes all it needs as parameters. It is a coroutine and
        // the lambda object is gone once this statement ends, so captures would dangle, while
        // parameters live on in the coroutine's frame. Only the flag is a reference, to a member
        // of the fixture.
        startDetached([](QWidget* over, std::vector<std::int64_t> chosen, std::optional<QString> named, bool& done) -> QCoro::Task<> {
            QCoro::Task<> showing = ExportPage::show(over, std::move(chosen), std::move(named));
            co_await std::move(showing);
            // Reached only when the page has closed, which makes the flag the sign that the page
            // is completely done.
            done = true;
        }(&window, std::move(ids), std::move(title), closed));
        settleFor(std::chrono::milliseconds(10));
        return openDialog<PCExportDialog>(window, QStringLiteral("knowledgeExportDialog"));
    }
    // Confirms into the folder and waits for the message dialog of that name.
    ui::MessageDialog* confirmInto(PCExportDialog* dialog, const QString& into, const QString& message) {
        // The answer is queued before the tap, because the picker is asked while the confirmation
        // is being handled.
        picker.answers.push_back(into);
        tap(dialog, QStringLiteral("exportConfirm"));
        ui::MessageDialog* shown = nullptr;
        // The message comes only after the file was written or has failed, so it is polled for. If
        // it never comes, the failure is recorded here and null is returned.
        EXPECT_TRUE(until([&] { return (shown = openDialog<ui::MessageDialog>(window, message)) != nullptr; })) << message.toStdString();
        return shown;
    }
    // Exports into the out folder and closes the message; the written file's name.
    QString exportedName(std::vector<std::int64_t> ids, std::optional<QString> title, const QString& format = QStringLiteral("pdf")) {
        QDir().mkpath(outFolder());
        ui::MessageDialog* done = confirmInto(open(std::move(ids), std::move(title), format), outFolder(), QStringLiteral("exportDoneDialog"));
        // confirmInto has already recorded the failure; the empty name then fails the caller's
        // comparison as well.
        if (!done) return {};
        // The text is read before the click, since confirming closes the message.
        const QString text = done->findChild<QLabel*>(QStringLiteral("exportMessageText"))->text();
        QTest::mouseClick(qobject_cast<QPushButton*>(done->confirmButton()), Qt::LeftButton);
        // Waits until the page is gone, so the next export of the same test starts on a window
        // without an old dialog.
        EXPECT_TRUE(until([&] { return closed; }));
        // The message is the success text followed by the full path. Cutting off everything up to
        // the folder's slash leaves the name, such as "T_1.pdf".
        const QString prefix = KnowledegStrings::exportSuccess() + outFolder() + u'/';
        EXPECT_TRUE(text.startsWith(prefix)) << text.toStdString();
        return text.mid(prefix.size());
    }
    db::KnowledgeData addWithHandwriting() {
        const db::KnowledgeData entry = add(QStringLiteral("drawn"), {.commentHandwriteName = QStringLiteral("c.mark")});
        // The service id and the digest are written directly into the row, so the entry looks like
        // one whose handwriting is already in the cloud. The returned copy was read before this
        // and lacks both values; callers use its id.
        runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET service_id = 7, handwrite_m_d5 = ?2 WHERE id = ?1"), {entry.id, md5}));
        return entry;
    }

    // Holds the scripted folder answers, where an empty optional means the picker was cancelled,
    // and records the titles it was asked with.
    ScriptedFileDialogs picker;
    KnowledgeCacheManager cache;
    std::shared_ptr<ExportLogic> logic;
    // The paths the page asked the file manager to show.
    QStringList revealed;
    bool closed = false;
};

TEST_F(ExportPageTest, TheDialogOffersPdfAndTxtThenShowsTheRingAndAFailure) {
    QStringList formats;
    int confirmed = 0;
    ExportDialogValues values{.title = iw::tr(QStringLiteral("txt_Export_settings")),
                              .onConfirm = [&] { ++confirmed; },
                              .onFormat = [&](QString format) { formats << format; }};
    // The dialog is tested on its own here, without a page or a controller: taps come out through
    // the callbacks and states go in through setValues.
    auto* shown = new PCExportDialog(values, &window);
    shown->show();
    EXPECT_EQ(labelTexts(shown, QStringLiteral("choiceRow")), (QStringList{"PDF", "TXT"}));
    shot(shown, QStringLiteral("knowledge_export_dialog"));
    QTest::mouseClick(formatRow(shown, 1), Qt::LeftButton);
    tap(shown, QStringLiteral("exportConfirm"));
    // Only the tap is reported. The format chosen at the start is not announced, so the list holds
    // a single entry.
    EXPECT_EQ(formats, QStringList{"txt"});
    EXPECT_EQ(confirmed, 1);

    values.exporting = true;
    values.progressText = QStringLiteral("3/10");
    // The whole set of values is handed over again and the dialog redraws from it: the ring and
    // the progress text take the place of the format rows.
    shown->setValues(values);
    EXPECT_TRUE(labelTexts(shown).contains(QStringLiteral("3/10")));
    EXPECT_NE(visibleChild(shown, QStringLiteral("exportSpinner")), nullptr);
    EXPECT_TRUE(labelTexts(shown, QStringLiteral("choiceRow")).isEmpty());

    values.exporting = false;
    values.result = ExportResult{false, QStringLiteral("disk full")};
    shown->setValues(values);
    // The reason is not shown alone but inserted into the translated failure sentence.
    EXPECT_TRUE(labelTexts(shown).contains(iw::trArgs(QStringLiteral("file_explorer_export_hint_fail"), {QStringLiteral("disk full")})));
    shot(shown, QStringLiteral("knowledge_export_dialog_failure"));
}

TEST_F(ExportPageTest, ThePageFollowsTheControllerAndACancelledPickerKeepsTheChoice) {
    const db::KnowledgeData entry = add(QStringLiteral("one"));
    PCExportDialog* dialog = open({entry.id}, QStringLiteral("T"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(labelTexts(dialog).contains(iw::tr(QStringLiteral("txt_Export_settings"))));
    QTest::mouseClick(formatRow(dialog, 1), Qt::LeftButton);
    // The tap travels from the dialog to the controller and back into the dialog as new values,
    // which takes some turns of the loop.
    settleFor(std::chrono::milliseconds(10));
    EXPECT_EQ(logic->format.value(), QStringLiteral("txt"));
    // The row is looked up anew for each check, because the dialog may have rebuilt its rows after
    // the tap.
    EXPECT_NE(formatRow(dialog, 1)->findChild<QWidget*>(QStringLiteral("currentDot")), nullptr) << "the dot on the row last tapped";
    EXPECT_EQ(formatRow(dialog, 0)->findChild<QWidget*>(QStringLiteral("currentDot")), nullptr);

    picker.answers.push_back(std::nullopt);
    tap(dialog, QStringLiteral("exportConfirm"));
    // Nothing is expected to happen after the cancel, so there is no condition to poll for; a
    // fixed pause gives an export started by mistake time to show itself.
    settleFor(std::chrono::milliseconds(300));
    EXPECT_EQ(picker.folders, QStringList{iw::tr(QStringLiteral("txt_choose_folder"))});
    EXPECT_EQ(labelTexts(dialog, QStringLiteral("choiceRow")), (QStringList{"PDF", "TXT"})) << "still choosing";

    // The state is set on the controller directly, with no export running, to check only that the
    // page follows it.
    logic->isExporting.setValue(true);
    settleFor(std::chrono::milliseconds(10));
    EXPECT_TRUE(labelTexts(dialog).contains(iw::tr(QStringLiteral("document_export_exporting_title_start"))));
    EXPECT_EQ(labelTexts(dialog).filter(QStringLiteral("3/10")), QStringList()) << "no progress text";
    shot(dialog, QStringLiteral("knowledge_export_exporting"));
    logic->isExporting.setValue(false);

    tap(dialog, QStringLiteral("exportClose"));
    ASSERT_TRUE(until([&] { return closed; }));
    // Closing the page drops the controller from the registry and marks it as cancelled; the
    // fixture's own reference keeps it readable here.
    EXPECT_FALSE(DependencyRegistry::instance().isRegistered<ExportLogic>());
    EXPECT_TRUE(logic->isCancelled);
}

TEST_F(ExportPageTest, TheFileIsNamedAfterTheTitleOrTheFirstEntry) {
    const db::KnowledgeBaseData reading = addBase(QStringLiteral("Reading"));
    const db::KnowledgeData fromDocument = add(QStringLiteral("quoted"), {.sourcePath = QStringLiteral("Document/Reading/Book 1.pdf")}, {}, 1);
    const db::KnowledgeData ownEntry = add(QStringLiteral("mine"));
    const db::KnowledgeData inBase = add(QStringLiteral("filed"), {}, reading.uniqueAttribute);
    const QString defaultName = KnowledgeBaseExtension::trName(constants::defaultKnowledgeBase());
    // The rows share one folder and depend on their order: "T.pdf" from the first row is why the
    // second becomes "T_1.pdf". The nine forbidden characters turn into nine underscores. Without
    // a title the first entry decides: its document's file name without the extension, or else the
    // name of its base.
    const struct {
        const char* name;
        std::vector<std::int64_t> ids;
        std::optional<QString> title;
        QString format;
        QString file;
    } rows[] = {
        {"a title", {ownEntry.id, inBase.id}, QStringLiteral("T"), QStringLiteral("pdf"), QStringLiteral("T.pdf")},
        {"the same title again", {ownEntry.id}, QStringLiteral("T"), QStringLiteral("pdf"), QStringLiteral("T_1.pdf")},
        {"only forbidden characters", {ownEntry.id}, QStringLiteral("\\/:*?\"<>|"), QStringLiteral("pdf"), QStringLiteral("_________.pdf")},
        {"no title, a document entry first", {fromDocument.id, ownEntry.id}, std::nullopt, QStringLiteral("pdf"), QStringLiteral("Book 1.pdf")},
        {"no title, a default-base entry", {ownEntry.id}, std::nullopt, QStringLiteral("pdf"), defaultName + QStringLiteral(".pdf")},
        {"no title, a stored base's entry", {inBase.id}, std::nullopt, QStringLiteral("txt"), QStringLiteral("Reading.txt")},
    };
    for (const auto& row : rows) EXPECT_EQ(exportedName(row.ids, row.title, row.format), row.file) << row.name;
    // Looks into files left by the rows above: the text from the last row and the PDF from the
    // first.
    QFile text(QDir(outFolder()).filePath(QStringLiteral("Reading.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(written.startsWith(u'[')) << "the exchange text";
    EXPECT_TRUE(written.contains(QStringLiteral("filed")));
    QFile pdf(QDir(outFolder()).filePath(QStringLiteral("T.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with these five characters, so this tells a real document from an empty or
    // broken one.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(ExportPageTest, HandwritingIsFetchedOnlyWhenNotCachedYet) {
    const db::KnowledgeData drawn = addWithHandwriting();
    EXPECT_EQ(exportedName({drawn.id}, QStringLiteral("H")), QStringLiteral("H.pdf"));
    EXPECT_EQ(downloads(), 1u);
    // The fetched mark is stored under the entry's handwriting name, which is where the second
    // export finds it.
    EXPECT_TRUE(QFileInfo::exists(markFolder() + QStringLiteral("/c.mark")));
    // The same title again gives "H_1.pdf", which proves that a second export really ran while the
    // download count stayed at one.
    EXPECT_EQ(exportedName({drawn.id}, QStringLiteral("H")), QStringLiteral("H_1.pdf"));
    EXPECT_EQ(downloads(), 1u) << "the cached file is not fetched again";
}

TEST_F(ExportPageTest, TheWrittenFileIsShownInTheFileManagerOnRequest) {
    const db::KnowledgeData entry = add(QStringLiteral("one"));
    QDir().mkpath(outFolder());
    ui::MessageDialog* done = confirmInto(open({entry.id}, QStringLiteral("Shown")), outFolder(), QStringLiteral("exportDoneDialog"));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->titleLabel()->text(), iw::tr(QStringLiteral("document_export_exporting_title_end")));
    shot(done, QStringLiteral("knowledge_export_done"));
    // The message has two buttons, and the one in the cancel place carries the action that shows
    // the file.
    auto* openPath = qobject_cast<QPushButton*>(done->cancelButton());
    ASSERT_NE(openPath, nullptr);
    EXPECT_EQ(openPath->text(), iw::tr(QStringLiteral("file_explorer_open_file_path")));
    QTest::mouseClick(openPath, Qt::LeftButton);
    // The closing and the call to the file manager are separate events, so both are awaited before
    // the path is compared.
    ASSERT_TRUE(until([&] { return closed && !revealed.isEmpty(); }));
    // The callback gets the path of the file itself, not only its folder.
    EXPECT_EQ(revealed, QStringList{QDir(outFolder()).filePath(QStringLiteral("Shown.pdf"))});
}

TEST_F(ExportPageTest, AFailedWriteTellsTheReasonAndClosesTheDialog) {
    const db::KnowledgeData entry = add(QStringLiteral("one"));
    for (const QString& format : {QStringLiteral("pdf"), QStringLiteral("txt")}) {
        // The folder "missing" is never created, so neither format can write its file there.
        ui::MessageDialog* failed = confirmInto(open({entry.id}, QStringLiteral("F"), format), folder.filePath(QStringLiteral("missing")),
                                                QStringLiteral("exportFailedDialog"));
        ASSERT_NE(failed, nullptr) << format.toStdString();
        // The export dialog has to be gone already while the failure message is still open.
        EXPECT_EQ(openDialog(window, QStringLiteral("knowledgeExportDialog")), nullptr);
        EXPECT_EQ(failed->titleLabel()->text(), KnowledegStrings::exportFailed());
        // An assertion, because the result is dereferenced on the next line. The reason's wording
        // is not fixed by the test: it only has to be non-empty and the same in the controller and
        // the message.
        ASSERT_TRUE(logic->exportResult.value());
        const QString reason = logic->exportResult.value()->message;
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(failed->findChild<QLabel*>(QStringLiteral("exportMessageText"))->text(), reason);
        EXPECT_EQ(failed->cancelButton(), nullptr) << "only the confirm button";
        if (format == QStringLiteral("pdf")) shot(failed, QStringLiteral("knowledge_export_failed"));
        QTest::mouseClick(qobject_cast<QPushButton*>(failed->confirmButton()), Qt::LeftButton);
        // The first format's page must be closed before the loop opens the next one.
        ASSERT_TRUE(until([&] { return closed; }));
    }
}

TEST_F(ExportPageTest, ClosingDuringATextExportStopsItWithoutAResult) {
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(add(QStringLiteral("entry %1").arg(i)).id);
    QDir().mkpath(outFolder());
    PCExportDialog* dialog = open(ids, QStringLiteral("Stopped"), QStringLiteral("txt"));
    picker.answers.push_back(outFolder());
    tap(dialog, QStringLiteral("exportConfirm"));
    // A single pass on purpose: a longer wait here could let the pause run out, and the close
    // would come too late to stop the writing.
    QCoreApplication::processEvents();  // the picker answers; the pause before the writing begins
    tap(dialog, QStringLiteral("exportClose"));
    ASSERT_TRUE(until([&] { return closed; }));
    // Long enough for an export that was not stopped to write its three entries and show a
    // message, which the checks below would then find.
    settleFor(std::chrono::milliseconds(500));
    EXPECT_EQ(openDialog<ui::MessageDialog>(window, QStringLiteral("exportDoneDialog")), nullptr);
    EXPECT_EQ(openDialog<ui::MessageDialog>(window, QStringLiteral("exportFailedDialog")), nullptr);
    QFile written(QDir(outFolder()).filePath(QStringLiteral("Stopped.txt")));
    // Both outcomes are accepted: no file at all, or one that was opened but did not get as far as
    // the first entry.
    if (written.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(QString::fromUtf8(written.readAll()).contains(QStringLiteral("entry 0"))) << "stopped before its first entry";
    }
}

}  // namespace
}  // namespace iw::knowledge_base::test
