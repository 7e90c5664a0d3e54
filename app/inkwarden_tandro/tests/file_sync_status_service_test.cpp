// The file sync's status texts, the transfers' status sink and the sync button's full sync.

#include "shell_fixture.h"

#include "sync/file_sync_status_service.h"

#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"
#include "new_sync/net/socket_status_sink.h"

namespace iw::test {
namespace {

QString t(const char* key) { return iw::tr(QString::fromLatin1(key)); }

TEST(FileSyncStatusService, EachStatusHasItsTextAndTheSinkAndSyncButtonReachIt) {
    // Set before any text is looked up, because the expected texts come from the translations of
    // the current locale.
    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    const Journal journal = std::make_shared<QStringList>();
    const auto manager = std::make_shared<RecordingSyncManager>(journal);
    shell::FileSyncStatusService service(manager);
    QList<SocketStatus> heard;
    QObject::connect(&service, &shell::SyncStatusService::socketStatusChanged, [&](SocketStatus status) { heard.append(status); });

    // The line break belongs to the failure text even when no message follows, so syncFail with an
    // empty message ends in it.
    const QString failed = t("file_explorer_sync_sync_failed") + QLatin1Char('\n');
    struct Row {
        SocketStatus status;
        QString message;
        std::optional<QString> text;
    };
    const Row rows[] = {
        {SocketStatus::connectTimeout, {}, failed + t("file_explorer_connectiontimeout")},
        {SocketStatus::netError, {}, failed + t("file_explorer_sync_net_error")},
        {SocketStatus::syncing, QStringLiteral("60% Note"), t("file_explorer_sync_syncing") + QStringLiteral(" 60% Note")},
        {SocketStatus::syncFinish, {}, t("file_explorer_sync_sync_success")},
        {SocketStatus::syncFail, {}, failed},
        {SocketStatus::clickSync, {}, failed},
        {SocketStatus::waiting, {}, t("file_explorer_sync_other_device_are_syning")},
        {SocketStatus::connecting, {}, t("file_explorer_connecting")},
        {SocketStatus::connectSuccess, {}, std::nullopt},
        {SocketStatus::disconnect, {}, std::nullopt},
    };
    // The rows share one service, so their order matters: connectSuccess comes after connecting
    // and has to clear that text to nullopt, not merely leave it unset.
    for (const Row& row : rows) {
        service.showSocketStatus(row.status, row.message);
        EXPECT_EQ(service.lastStatusText(), row.text) << socketStatusText(row.status).toStdString();
    }
    // One signal for each call, also when the text stays the same, as from syncFail to clickSync.
    EXPECT_EQ(heard.size(), int(std::size(rows)));

    service.showSocketStatus(SocketStatus::syncFail, QStringLiteral("x"), shell::SyncErrorState{QStringLiteral("UNKNOWN"), QStringLiteral("x"), {}});
    ASSERT_TRUE(service.errorState());
    service.showSocketStatus(SocketStatus::syncing);
    EXPECT_FALSE(service.errorState()) << "each status replaces the error";

    // From here the service is reached through the free function file_sync::showSocketStatus() as
    // well, until onClose() cuts that path.
    service.onInit();
    EXPECT_EQ(*journal, QStringList{"sync.init"});
    // On the way to the service the error code becomes the name of its enumerator as text, the
    // message is appended to the failure text, and the web address is carried over.
    file_sync::showSocketStatus(SocketStatus::syncFail, QStringLiteral("full"),
                                file_sync::ErrorState{QStringLiteral("full"), file_sync::ErrorCode::NOT_ENOUGH_STORAGE_WITH_TRASH,
                                                      QStringLiteral("https://cloud.example")});
    EXPECT_EQ(service.lastStatusText(), failed + QStringLiteral("full"));
    ASSERT_TRUE(service.errorState());
    EXPECT_EQ(service.errorState()->code, QStringLiteral("NOT_ENOUGH_STORAGE_WITH_TRASH")) << "the sync manager's error reaches the button";
    EXPECT_EQ(service.errorState()->webUrl, QStringLiteral("https://cloud.example"));
    // Leaves a known status behind, so that the netError sent after onClose() would show as a
    // change if it still arrived.
    file_sync::showSocketStatus(SocketStatus::waiting);
    EXPECT_EQ(service.socketStatus(), SocketStatus::waiting);
    runTask(service.startAllSync());
    EXPECT_EQ(journal->last(), QStringLiteral("sync.full"));
    service.onClose();
    file_sync::showSocketStatus(SocketStatus::netError);
    EXPECT_EQ(service.socketStatus(), SocketStatus::waiting) << "closed: the sink is gone";
}

}  // namespace
}  // namespace iw::test
