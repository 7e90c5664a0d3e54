// The sync button over a recording sync-status service and knowledge manager, a fake clock at
// 2024-03-05 09:07 UTC and a recording browser.

#include "ui/sync_button/sync_button.h"

#include "lib_base/auth_service.h"
#include "lib_base/date_texts.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/interface_locale.h"
#include "shell_stores.h"
#include "test_support/fake_clock.h"
#include "test_support/qt_printers.h"
#include "ui/sync_button/sync_tooltip.h"
#include "test_support/recording_url_launcher.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPainter>
#include <gtest/gtest.h>

#include <ctime>

namespace iw::shell {
namespace {

// The getters return whatever the test stored in the fields, and the calls list keeps the order in
// which the button used the service.
class FakeSyncStatus final : public SyncStatusService {
public:
    QStringList calls;
    std::optional<QString> text;
    std::optional<SyncErrorState> error;
    std::optional<QString> lastStatusText() const override { return text; }
    std::optional<SyncErrorState> errorState() const override { return error; }
    void showSocketStatus(SocketStatus status, const QString&, std::optional<SyncErrorState>) override {
        calls << QStringLiteral("show ") + socketStatusText(status);
        // The status is emitted as well as logged, so one shown through the service comes back to
        // the button like one from outside. The error argument is dropped; only the test sets the
        // error field.
        emit socketStatusChanged(status);
    }
    QCoro::Task<> startAllSync() override {
        calls << QStringLiteral("startAllSync");
        co_return;
    }
};

class FakeKnowledge final : public KnowledgeSyncManager {
public:
    bool initialized = true;
    KnowledgeSyncMessage last;
    std::optional<QString> text;
    bool isInitialized() const override { return initialized; }
    void init() override {}
    QCoro::Task<> reinitialize() override { co_return; }
    QCoro::Task<> stopSync() override { co_return; }
    QCoro::Task<> startFullSync() override { co_return; }
    void dispose() override {}
    KnowledgeSyncMessage lastMessage() const override { return last; }
    std::optional<QString> statusText() const override { return text; }
    void say(KnowledgeSyncMessage message) {
        // Stored before the signal, so a slot that asks for lastMessage() finds the message it was
        // just sent.
        last = message;
        emit messageChanged(message);
    }
};

struct RecordingTodo final : ISyncTodoService {
    int syncs = 0;
    QCoro::Task<> startTodoSync() override {
        // A QCoro task runs eagerly, so the count rises at the call itself, even if nobody awaits
        // the result.
        ++syncs;
        co_return;
    }
};

// Each test gets fresh fakes, but the callback factory, the clock and the interface locale are
// process-wide, so SetUp points them at this fixture.
class SyncButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected times are written in UTC; tzset() makes the C library take up the changed
        // variable, whatever zone the machine is in.
        qputenv("TZ", "UTC");
        tzset();
        clock_.install();
        setInterfaceLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        auto& callbacks = FileOpenServiceFactory::instance();
        callbacks.registerCallback(QStringLiteral("openAdapter"), [this](QVariant route) { adapters_ << route.toString(); });
        callbacks.registerCallback(QStringLiteral("startKnowledgeSync"), [this] { ++knowledgeSyncs_; });
        callbacks.todoService = todo_;
    }
    void TearDown() override {
        // The factory would otherwise keep the to-do service beyond the test, and the global clock
        // must let go of the fake one while the fixture still exists.
        FileOpenServiceFactory::instance().todoService.reset();
        setClock(nullptr);
    }
    // Handling one event can queue another, so the loop runs a few bounded passes; a click's later
    // steps are checked only after this.
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }

    iw::test::FakeClock clock_;
    iw::test::ShellStores stores_;
    iw::test::RecordingUrlLauncher launcher_;
    std::shared_ptr<RecordingTodo> todo_ = std::make_shared<RecordingTodo>();
    std::shared_ptr<FakeSyncStatus> status_ = std::make_shared<FakeSyncStatus>();
    std::shared_ptr<FakeKnowledge> knowledge_ = std::make_shared<FakeKnowledge>();
    QStringList adapters_;
    int knowledgeSyncs_ = 0;
};

const QString kTime = QStringLiteral("March 5, 2024 09:07");

TEST_F(SyncButtonTest, StatesGiveTheIconAndTheTooltip) {
    const SyncErrorState trash{QStringLiteral("NOT_ENOUGH_STORAGE_WITH_TRASH"), QStringLiteral("full"), std::nullopt};
    const SyncErrorState unknown{QStringLiteral("UNKNOWN"), QStringLiteral("?"), std::nullopt};
    const QString suffix = QStringLiteral("\nIf you need any further assistance, please upload logs and send feedback. ");
    // An empty file or knowledge field means that side sends nothing. The link belongs to the side
    // that failed: in the update row the advice and "Go To Update" follow the digest line, while
    // the feedback row has them after the cloud line. The time closes the failed and finished
    // texts but is absent while syncing.
    const struct {
        const char* name;
        std::optional<SocketStatus> file;
        std::optional<SyncErrorState> error;
        std::optional<KnowledgeSyncMessage> knowledge;
        SyncButton::Icon icon;
        QString tooltip;
    } rows[] = {
        {"connectSuccess publishes nothing", SocketStatus::connectSuccess, std::nullopt, std::nullopt, SyncButton::Icon::sync, {}},
        {"a full cloud drive offers the cloud", SocketStatus::syncFail, trash, std::nullopt, SyncButton::Icon::failed,
         QStringLiteral("Inkwarden Cloud failed\nGo to Inkwarden Cloud\n\nDigest digest\n\n") + kTime},
        {"a digest that needs an update", std::nullopt, std::nullopt,
         KnowledgeSyncMessage{KnowledgeSyncStatus::error, std::nullopt, QStringLiteral("UPDATE_SYSTEM")}, SyncButton::Icon::failed,
         QStringLiteral("Inkwarden Cloud failed\n\nDigest digest") + suffix + QStringLiteral("Go To Update\n\n") + kTime},
        {"an unknown network failure offers feedback", SocketStatus::netError, unknown, std::nullopt, SyncButton::Icon::failed,
         QStringLiteral("Inkwarden Cloud failed") + suffix + QStringLiteral("Go To Feedback\n\nDigest digest\n\n") + kTime},
        {"syncing", SocketStatus::syncing, std::nullopt, std::nullopt, SyncButton::Icon::syncing,
         QStringLiteral("Inkwarden Cloud failed\n\nDigest digest")},
        {"neither failing nor syncing", SocketStatus::syncFinish, std::nullopt, std::nullopt, SyncButton::Icon::sync,
         QStringLiteral("Sync Successful\nLast sync: \n") + kTime},
    };
    for (const auto& row : rows) {
        // New fakes and a new button for each row keep one row's status or message from leaking
        // into the next.
        auto status = std::make_shared<FakeSyncStatus>();
        auto knowledge = std::make_shared<FakeKnowledge>();
        status->text = QStringLiteral("failed");
        knowledge->text = QStringLiteral("digest");
        // Set before the signal below, so the error is in place whenever the button reads it.
        status->error = row.error;
        SyncButton button(status, knowledge);
        if (row.file) emit status->socketStatusChanged(*row.file);
        if (row.knowledge) knowledge->say(*row.knowledge);
        EXPECT_EQ(button.icon(), row.icon) << row.name;
        EXPECT_EQ(button.tooltip()->plainText(), row.tooltip) << row.name;
    }
}

TEST_F(SyncButtonTest, LinksOpenTheCloudOrTheAdapterPage) {
    status_->error = SyncErrorState{QStringLiteral("NOT_ENOUGH_STORAGE_WITH_TRASH"), QString(), std::nullopt};
    SyncButton button(status_, knowledge_);
    emit status_->socketStatusChanged(SocketStatus::syncFail);
    // The argument is an index into the tooltip's spans; in this state the cloud link is span 1.
    button.tooltip()->activate(1);
    ASSERT_EQ(launcher_.launched.size(), 1);
    EXPECT_FALSE(launcher_.launched.first().isEmpty()) << "the flavour's cloud address";

    knowledge_->say(KnowledgeSyncMessage{KnowledgeSyncStatus::error, std::nullopt, QStringLiteral("UPDATE_SYSTEM")});
    // With both sides failing there are more spans, so the update link is found by its text, not
    // by a fixed index.
    const QList<TooltipSpan>& spans = button.tooltip()->spans();
    for (qsizetype i = 0; i < spans.size(); ++i) {
        if (spans[i].text == QStringLiteral("Go To Update")) button.tooltip()->activate(static_cast<int>(i));
    }
    EXPECT_EQ(adapters_, QStringList{QStringLiteral("/settings/about")});
}

TEST_F(SyncButtonTest, PrivateCloudAndJapaneseTime) {
    stores_.auth->setLastLoginUrl(QStringLiteral("https://cloud.example.org/api/"));
    SyncButton button(status_, knowledge_);
    // No status text is set here, so the check covers just the name in front, which follows the
    // login address stored above.
    emit status_->socketStatusChanged(SocketStatus::netError);
    EXPECT_TRUE(button.tooltip()->plainText().startsWith(QStringLiteral("Private Cloud "))) << button.tooltip()->plainText().toStdString();
    setInterfaceLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    // 1709629621 seconds is 09:07:01 UTC on 5 March 2024; the text stops at the minutes.
    EXPECT_EQ(formatToYMDHms(QDateTime::fromMSecsSinceEpoch(1709629621000)), QStringLiteral("2024年3月5日 09:07"));
    setInterfaceLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

// The first two blocks each give one reason for a click to do nothing; their buttons are destroyed
// before the next one is made, so they can't react to later signals.
TEST_F(SyncButtonTest, ClicksStartTheSyncsOnlyWhenIdle) {
    {
        SyncButton button(status_, knowledge_);
        knowledge_->say(KnowledgeSyncMessage{KnowledgeSyncStatus::syncing});
        button.click();
        settle();
        EXPECT_TRUE(status_->calls.isEmpty()) << "the digest side syncs";
    }
    {
        knowledge_->initialized = false;
        SyncButton button(status_, knowledge_);
        button.click();
        settle();
        EXPECT_TRUE(status_->calls.isEmpty()) << "the knowledge manager is not initialised";
        knowledge_->initialized = true;
    }
    // The stored knowledge message still says syncing, yet this button starts: what blocks a click
    // is a message received during the button's own life.
    SyncButton button(status_, knowledge_);
    button.click();
    // Checked before settle(), so the icon has to change within click() itself.
    EXPECT_EQ(button.icon(), SyncButton::Icon::syncing) << "turning at once";
    settle();
    EXPECT_EQ(knowledgeSyncs_, 1);
    EXPECT_EQ(todo_->syncs, 1);
    // Comparing the whole list also fixes the order: the clickSync status is shown before the file
    // sync starts.
    EXPECT_EQ(status_->calls, (QStringList{QStringLiteral("show SocketStatus.clickSync"), QStringLiteral("startAllSync")}));

    FileOpenServiceFactory::instance().todoService.reset();
    // A new button is needed because the first may still count as syncing. Clearing the calls
    // makes sure the startAllSync found below comes from this click.
    SyncButton another(status_, knowledge_);
    status_->calls.clear();
    another.click();
    settle();
    EXPECT_TRUE(status_->calls.contains(QStringLiteral("startAllSync"))) << "no to-do service: the file sync still starts";
}

TEST_F(SyncButtonTest, PictureOfTheStates) {
    QWidget strip;
    QPalette dark = strip.palette();
    dark.setColor(QPalette::Window, QColor(0x38, 0x38, 0x38));
    strip.setPalette(dark);
    strip.setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(&strip);
    auto idleStatus = std::make_shared<FakeSyncStatus>();
    auto syncingStatus = std::make_shared<FakeSyncStatus>();
    auto failedStatus = std::make_shared<FakeSyncStatus>();
    failedStatus->text = QStringLiteral("Sync failed\nThe network is unavailable");
    failedStatus->error = SyncErrorState{QStringLiteral("UNKNOWN"), QString(), std::nullopt};
    // The three buttons share one silent knowledge manager, so their pictures differ through the
    // sync status alone. They have no parent until addWidget() gives them to the strip, which then
    // deletes them.
    auto* idle = new SyncButton(idleStatus, knowledge_);
    auto* syncing = new SyncButton(syncingStatus, knowledge_);
    auto* failed = new SyncButton(failedStatus, knowledge_);
    // Emitted after construction, since a signal sent earlier would have had no button listening.
    emit syncingStatus->socketStatusChanged(SocketStatus::syncing);
    emit failedStatus->socketStatusChanged(SocketStatus::netError);
    layout->addWidget(idle);
    layout->addWidget(syncing);
    layout->addWidget(failed);
    strip.adjustSize();
    const QPixmap buttons = strip.grab();
    const QPixmap tip = failed->tooltip()->grab();
    // Strip and tooltip stand side by side with 8 pixels between: widths of 100 and 300 give a
    // picture 408 wide, as tall as the taller one.
    QImage picture(buttons.width() + 8 + tip.width(), std::max(buttons.height(), tip.height()), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, buttons);
    painter.drawPixmap(buttons.width() + 8, 0, tip);
    // The painter must finish before the image is saved.
    painter.end();
    EXPECT_LE(tip.width(), SyncTooltip::kMaxWidth);
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/sync_button_states.png");
    ASSERT_TRUE(picture.save(file));
    // Reading the file back shows that it decodes at the right size; the pixels themselves are not
    // compared.
    EXPECT_EQ(QImage(file).size(), picture.size());
}

}  // namespace
}  // namespace iw::shell
