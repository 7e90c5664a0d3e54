// Entry icons by kind, and the sync badges over a fake status provider: which changes reach
// which badge, a provider set later, none, the syncing turn, and the overlay's corner.

#include "file_explorer/file_icon.h"
#include "file_explorer/file_sync_badge.h"
#include "test_support/fake_clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

namespace iw::file_explorer::test {
namespace {

// The kind is looked at before the extension: a folder called Books.pdf keeps the folder icon.
// Extensions match in either case, as .VSK and .Pdf show, and .mark shares its icon with a file
// that has no extension.
TEST(FileIcon, KindChoosesTheAsset) {
    const struct {
        FileEntity entity;
        const char* asset;
    } rows[] = {
        {FileEntity(EntityKind::localDirectory, "/s/Books.pdf"), "ic_floder.svg"},
        {FileEntity(EntityKind::cloudDirectory, "Note\\x"), "ic_floder.svg"},
        {FileEntity(EntityKind::localFile, "/s/a.VSK"), "ic_palette.svg"},
        {FileEntity(EntityKind::localFile, "/s/a.note"), "ic_file_note.svg"},
        {FileEntity(EntityKind::localFile, "/s/a.Pdf"), "ic_file_document.svg"},
        {FileEntity(EntityKind::localFile, "/s/a.epub"), "ic_file_document.svg"},
        {FileEntity(EntityKind::localFile, "/s/a.text"), "ic_file_attachment.svg"},
        {FileEntity(EntityKind::localFile, "/s/a.webp"), "ic_file_picture.svg"},
        {FileEntity(EntityKind::localFile, "/s/a.docx"), "ic_file_word.svg"},
        {FileEntity(EntityKind::localFile, "/s/a.apk"), "ic_file_apk.svg"},
        {FileEntity(EntityKind::localFile, "/s/a.mark"), "ic_file_sw.svg"},
        {FileEntity(EntityKind::localFile, "/s/noext"), "ic_file_sw.svg"},
    };
    for (const auto& row : rows) {
        const QString asset = fileIconAsset(row.entity);
        EXPECT_EQ(asset, QStringLiteral(":/file_explorer/assets/images/") + QLatin1String(row.asset)) << row.entity.path().toStdString();
        // The path points into the Qt resources, so this also catches an asset that is named in
        // code but not built in.
        EXPECT_TRUE(QFile::exists(asset)) << row.asset;
    }
    EXPECT_EQ(FileIcon(FileEntity(EntityKind::localFile, "/s/a.note"), 40).size(), QSize(40, 40));
}

// A change reaches a path that is the same, lies below it or lies above it. The comparison goes by
// whole segments, so /s/AB is not inside /s/A although the text begins alike, and extra slashes
// make no difference.
TEST(SyncBadge, ChangeReachesPathsWithinEachOther) {
    const struct {
        const char* changed;
        const char* own;
        bool affects;
    } rows[] = {
        {"/s/A", "/s/A/x.pdf", true}, {"/s/A", "/s", true},          {"/s/A", "/s/A", true},
        {"/s/A/", "/s/A", true},      {"/s/AB", "/s/A", false},      {"/s/A", "/s/AB", false},
        {"/s//A", "/s/A/x", true},    {"/t/A", "/s/A", false},
    };
    for (const auto& row : rows) EXPECT_EQ(statusChangeAffectsPath(row.changed, row.own), row.affects) << row.changed << " " << row.own;
}

// A provider whose answers the test sets and which counts the questions for each path. The counts
// show which badges a change reached even where the status they display stays the same.
class FakeStatus : public IFileSyncOverlayStatus {
public:
    std::optional<FileSyncOverlayStatus> statusOf(const QString& path) const override {
        // Counted before the lookup, so a path without a status counts too. The method is const,
        // hence the mutable map.
        ++asked[path];
        return states.contains(path) ? std::optional(states[path]) : std::nullopt;
    }
    void change(const QString& path, FileSyncOverlayStatus status) {
        // The state is stored before the signal goes out, because a badge asks again from within
        // the signal and would otherwise read the old one.
        states[path] = status;
        emit statusChanged(path);
    }
    QMap<QString, FileSyncOverlayStatus> states;
    mutable QMap<QString, int> asked;
};

class SyncBadgeTest : public ::testing::Test {
protected:
    // The provider hangs on a single shared instance, so it is taken off after each test to keep
    // it from reaching the next.
    void TearDown() override { FileExplorerSyncStatus::instance().setProvider(nullptr); }
    static FileEntity file(const char* path) { return FileEntity(EntityKind::localFile, path); }
};

TEST_F(SyncBadgeTest, ChangesRefreshTheBadgesTheyReach) {
    FakeStatus provider;
    FileExplorerSyncStatus::instance().setProvider(&provider);
    FileSyncStatusBadge inside(file("/s/A/x.pdf"), 18), above(FileEntity(EntityKind::localDirectory, "/s"), 18),
        beside(file("/s/AB"), 18);
    // Badges made with a provider in place have asked already; clearing the counts leaves only the
    // questions caused by the changes below.
    provider.asked.clear();

    // /s/A lies above x.pdf and below /s, so both ask once. /s/AB only shares the beginning of the
    // name and is left alone.
    provider.change("/s/A", FileSyncOverlayStatus::synced);
    EXPECT_EQ(provider.asked.value("/s/A/x.pdf"), 1);
    EXPECT_EQ(provider.asked.value("/s"), 1);
    EXPECT_EQ(provider.asked.value("/s/AB"), 0);

    // Now the path has a status of its own and the badge takes it over. The neighbour has none in
    // the map and stays empty.
    provider.change("/s/A/x.pdf", FileSyncOverlayStatus::syncing);
    EXPECT_EQ(inside.status(), FileSyncOverlayStatus::syncing);
    EXPECT_EQ(beside.status(), std::nullopt);
}

TEST_F(SyncBadgeTest, ProviderSetLaterBindsEveryBadgeAndNoneEmpties) {
    // Made while no provider is set: the badges have no status, yet already take the size they
    // were given, so a layout does not shift later.
    FileSyncStatusBadge first(file("/s/a.pdf"), 18), second(file("/s/b.pdf"), 24);
    EXPECT_EQ(first.status(), std::nullopt);
    EXPECT_EQ(second.size(), QSize(24, 24));

    FakeStatus provider;
    provider.states["/s/a.pdf"] = FileSyncOverlayStatus::failed;
    provider.states["/s/b.pdf"] = FileSyncOverlayStatus::synced;
    // Setting the provider alone updates badges that already exist; no statusChanged signal is
    // sent here.
    FileExplorerSyncStatus::instance().setProvider(&provider);
    EXPECT_EQ(first.status(), FileSyncOverlayStatus::failed);
    EXPECT_EQ(second.status(), FileSyncOverlayStatus::synced);

    FileExplorerSyncStatus::instance().setProvider(nullptr);
    EXPECT_EQ(first.status(), std::nullopt);
    EXPECT_EQ(second.size(), QSize(24, 24));  // the empty square keeps its size
    provider.change("/s/a.pdf", FileSyncOverlayStatus::synced);  // unbound: not asked again
    EXPECT_EQ(first.status(), std::nullopt);
}

TEST(SyncStatusIcon, StatusChoosesTheDrawing) {
    const struct {
        std::optional<FileSyncOverlayStatus> status;
        const char* asset;
    } rows[] = {
        {FileSyncOverlayStatus::syncing, "icon_syncing.svg"}, {FileSyncOverlayStatus::synced, "icon_sync.svg"},
        {FileSyncOverlayStatus::failed, "icon_sync_failed.svg"}, {FileSyncOverlayStatus::unsynced, ""},
        {std::nullopt, ""},
    };
    for (const auto& row : rows) {
        // An empty asset name in a row means that nothing is drawn, so the expected path is empty
        // as well and not the bare folder. This holds for unsynced and for no status alike.
        const QString expected = *row.asset ? QStringLiteral(":/file_explorer/assets/images/") + QLatin1String(row.asset) : QString();
        EXPECT_EQ(SyncStatusIcon(row.status, 18).asset(), expected) << row.asset;
    }
}

TEST(SyncStatusIcon, SyncingTurnsAndStopsWithTheState) {
    iw::test::FakeClock clock;
    // Installed before the icon is made, so that the turn runs on the fake clock and not on real
    // time.
    clock.install();
    SyncStatusIcon icon(FileSyncOverlayStatus::synced, 18);
    // The turning widget exists only while the status is syncing; a still icon has none.
    EXPECT_EQ(icon.turning(), nullptr);
    icon.setStatus(FileSyncOverlayStatus::syncing);
    ASSERT_NE(icon.turning(), nullptr);
    EXPECT_EQ(icon.turning()->size(), QSize(18, 18));
    // The angle is checked only for being above 0, so the test does not depend on the speed of the
    // turn.
    clock.advance(std::chrono::milliseconds(250));
    EXPECT_GT(icon.turning()->animation().angle(), 0.0);
    icon.setStatus(FileSyncOverlayStatus::failed);
    // No event loop runs here to carry out deferred deletes, so they are sent by hand before the
    // check that the turning widget is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(icon.turning(), nullptr);
}

TEST(FileSyncStatusOverlay, BadgeSitsInTheBottomLeftCorner) {
    auto* preview = new QWidget;
    FileSyncStatusOverlay overlay(preview, FileEntity(EntityKind::localFile, "/s/a.pdf"));
    overlay.resize(120, 160);
    // Qt holds back the resize event of a hidden widget until it is shown, so the overlay has to
    // be shown before its children's places are read.
    overlay.show();
    EXPECT_EQ(preview->geometry(), QRect(0, 0, 120, 160));
    // The badge is 18 wide and high and keeps 2 from the left and bottom edges: x is 2 and y is
    // 160 - 2 - 18 = 140. The preview fills the whole overlay beneath it.
    EXPECT_EQ(overlay.badge()->geometry(), QRect(2, 160 - 2 - 18, 18, 18));
}

}  // namespace
}  // namespace iw::file_explorer::test
