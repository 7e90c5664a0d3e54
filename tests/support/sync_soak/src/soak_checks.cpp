/*
 * Judges what a soak run left behind. checkRound compares the two trees, looks up the ledger's
 * versions in them and holds the runner's records against the cloud's entries. settledOf takes a
 * snapshot of the same state, and compareSettled compares two of them, so a caller takes one,
 * makes a run and takes the next. Findings are gathered as lines of text without stopping at the
 * first, and an empty list means that the checks held.
 */
#include "sync_soak/soak_checks.h"

#include "soak_paths.h"

#include "new_sync/net/cloud_path_mapping.h"

#include <QSet>

#include <algorithm>
#include <iterator>
#include <tuple>

namespace iw::test::soak {
namespace {

// Also used for one side before and after a run: there "only local" means that the path was there
// before and is gone, and "only in the cloud" that it is new. Folders take part through
// folderMark, so a file in place of a folder shows up as other bytes.
QStringList compareTrees(const Tree& local, const Tree& cloud, const char* what) {
    QStringList failures;
    for (auto it = local.begin(); it != local.end(); ++it) {
        if (!cloud.contains(it.key())) failures << QStringLiteral("%1: only local: %2").arg(QLatin1String(what), it.key());
        else if (cloud.value(it.key()) != it.value()) failures << QStringLiteral("%1: other bytes: %2").arg(QLatin1String(what), it.key());
    }
    for (auto it = cloud.begin(); it != cloud.end(); ++it)
        if (!local.contains(it.key())) failures << QStringLiteral("%1: only in the cloud: %2").arg(QLatin1String(what), it.key());
    return failures;
}

// MD5 -> paths holding it.
QMultiMap<QByteArray, QString> pathsByContent(const Tree& tree) {
    // A multimap, because two files with the same bytes are two paths under one MD5.
    QMultiMap<QByteArray, QString> paths;
    for (auto it = tree.begin(); it != tree.end(); ++it)
        if (it.value() != folderMark) paths.insert(md5Hex(it.value()), it.key());
    return paths;
}

// A version only the cloud side got (another device's edit) whose file the cloud now holds in a
// version this device wrote: the drive's upload finish replaced it without a condition, a loss
// the engine cannot prevent (see the README), told apart from the engine's own.
bool driveSideLostUpdate(const Ledger& ledger, const QByteArray& md5, const QMultiMap<QByteArray, QString>& cloudPaths) {
    // A version that the round does not know gives an empty set, which matches neither test below.
    const auto sides = [&](const QByteArray& version) {
        const auto found = ledger.round().find(version);
        return found == ledger.round().end() ? QSet<int>() : found->second.heldBy;
    };
    // For example, version A was held by the cloud alone, B of the same file by the local side,
    // and the cloud now has B: the loss of A is the drive's. Had the local side held A too, the
    // engine would be to blame. Either way it stays a failure; only its label differs.
    if (sides(md5) != QSet<int>{static_cast<int>(Side::cloud)}) return false;
    const QSet<QByteArray> versions = ledger.versionsOfFile(md5);
    return std::any_of(versions.begin(), versions.end(), [&](const QByteArray& other) {
        return other != md5 && sides(other).contains(static_cast<int>(Side::local)) && cloudPaths.contains(other);
    });
}

}  // namespace

QStringList checkRound(SoakWorld& world, const Ledger& ledger) {
    const Tree local = world.localTree();
    const Tree cloud = world.cloudTree();
    QStringList failures = compareTrees(local, cloud, "trees differ");

    const QMultiMap<QByteArray, QString> localPaths = pathsByContent(local);
    const QMultiMap<QByteArray, QString> cloudPaths = pathsByContent(cloud);
    QSet<QByteArray> trashed;
    // Both trashes go into one set, so a version kept in either of them is not lost.
    for (const QByteArray& bytes : world.trashed()) trashed.insert(md5Hex(bytes));
    for (const auto& [md5, version] : ledger.round()) {
        // A version may be missing from the trees if a later one took its place or if its bytes
        // lie in a trash.
        if (version.superseded() || trashed.contains(md5)) continue;
        const QSet<QString> names = ledger.namesOf(md5);
        // The bytes alone are not enough: they must lie under a name the version is known by or
        // under a conflict copy's name. The folder is not compared, so a moved file still counts
        // as found.
        const auto named = [&](const QMultiMap<QByteArray, QString>& paths) {
            const QStringList found = paths.values(md5);
            return std::any_of(found.begin(), found.end(), [&](const QString& path) {
                return names.contains(nameOf(path)) || nameOf(path).contains(conflictMark);
            });
        };
        // Missing on one side is enough to report a loss, as a settled round has the version on
        // both.
        if (!named(localPaths) || !named(cloudPaths)) {
            const QStringList known(names.begin(), names.end());
            const QString kind = driveSideLostUpdate(ledger, md5, cloudPaths) ? QStringLiteral("drive-side lost update")
                                                                                : QStringLiteral("by the engine");
            failures << QStringLiteral("lost (%1): the version %2 of %3 (local: %4, cloud: %5)")
                            .arg(kind, QString::fromLatin1(md5), known.join(QLatin1Char('/')), localPaths.values(md5).join(QLatin1Char(',')),
                                 cloudPaths.values(md5).join(QLatin1Char(',')));
        }
    }
    // The opposite direction: bytes in a tree that were never written by a side, such as a file
    // cut short, are reported even if both trees agree on them.
    for (const QMultiMap<QByteArray, QString>* paths : {&localPaths, &cloudPaths})
        for (auto it = paths->begin(); it != paths->end(); ++it)
            if (!ledger.everHeld().contains(it.key())) failures << QStringLiteral("content no side held: %1").arg(it.value());

    // The whole comparison stays inside withModel, because entry points into the model.
    world.cloud().withModel([&](fake_cloud::CloudModel& model) {
        for (const RecordRow& record : world.records()) {
            if (!record.isFile) continue;
            const fake_cloud::DriveEntry* entry =
                model.entryAt(file_sync::cloud_paths::platformPath2CloudPath(record.path).toStdString());
            if (!entry) {
                failures << QStringLiteral("record without cloud entry: %1").arg(record.path);
            } else if (QString::fromStdString(entry->id) != record.serverId || QString::fromStdString(entry->md5) != record.md5) {
                failures << QStringLiteral("record of %1 holds id %2 and MD5 %3, its entry %4 and %5")
                                .arg(record.path, record.serverId, record.md5, QString::fromStdString(entry->id),
                                     QString::fromStdString(entry->md5));
            }
        }
    });
    return failures;
}

Settled settledOf(SoakWorld& world) {
    // The trash is kept as a number of files, not as their bytes.
    Settled settled{world.localTree(), world.cloudTree(), {}, world.trashed().size(), {}};
    world.cloud().withModel([&](fake_cloud::CloudModel& model) {
        for (const fake_cloud::DriveEntry& entry : model.entries)
            settled.cloudIds.insert(QString::fromStdString(model.pathOf(entry)), QString::fromStdString(entry.id));
    });
    for (const RecordRow& row : world.records())
        if (row.isFile) settled.records.push_back(row);
    return settled;
}

QStringList compareSettled(const Settled& before, const Settled& after) {
    QStringList failures = compareTrees(before.local, after.local, "the local tree changed");
    failures << compareTrees(before.cloud, after.cloud, "the cloud tree changed");
    // An entry that is gone gives an empty string here, which differs from its old id, so it is
    // reported too. The ids show a file that was deleted and uploaded again with the same path and
    // bytes, which the tree comparison cannot see.
    for (auto it = before.cloudIds.begin(); it != before.cloudIds.end(); ++it)
        if (after.cloudIds.value(it.key()) != it.value()) failures << QStringLiteral("the cloud entry %1 changed its id").arg(it.key());
    if (before.trashed != after.trashed) failures << QStringLiteral("the trash changed: %1 -> %2").arg(before.trashed).arg(after.trashed);
    // RecordRow has no comparison of its own; the tuple brings the order and equality that the
    // sort and the differences need.
    const auto key = [](const RecordRow& row) { return std::tuple(row.path, row.serverId, row.md5, row.isFile); };
    std::vector<std::tuple<QString, QString, QString, bool>> was;
    std::vector<std::tuple<QString, QString, QString, bool>> is;
    for (const RecordRow& row : before.records) was.push_back(key(row));
    for (const RecordRow& row : after.records) is.push_back(key(row));
    // set_difference needs both ranges sorted, and the order in which the records were read should
    // not matter.
    std::sort(was.begin(), was.end());
    std::sort(is.begin(), is.end());
    std::vector<std::tuple<QString, QString, QString, bool>> gone;
    std::vector<std::tuple<QString, QString, QString, bool>> came;
    // A record that changed shows up in both lists: with a new server id, its old row is reported
    // as dropped and its new row as made.
    std::set_difference(was.begin(), was.end(), is.begin(), is.end(), std::back_inserter(gone));
    std::set_difference(is.begin(), is.end(), was.begin(), was.end(), std::back_inserter(came));
    const auto text = [](const std::tuple<QString, QString, QString, bool>& row) {
        return QStringLiteral("%1 (id %2, MD5 %3)").arg(std::get<0>(row), std::get<1>(row), std::get<2>(row));
    };
    for (const auto& row : gone) failures << QStringLiteral("the run dropped the record ") + text(row);
    for (const auto& row : came) failures << QStringLiteral("the run made the record ") + text(row);
    return failures;
}

}  // namespace iw::test::soak
