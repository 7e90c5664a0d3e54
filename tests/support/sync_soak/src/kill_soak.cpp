/*
 * Builds a random file tree, half in the fake cloud and half on disk, and syncs it through runs
 * that are each meant to be killed at a chosen request or part. For each kill, prepare() makes the
 * changes of its point and answers the fault, and the world runs a child with it. Changes are
 * entered in expected_ too, the one tree both sides must hold in the end. After the last kill,
 * check() makes fault-free runs until one succeeds, compares both sides with expected_ and makes
 * one more run that must change nothing.
 */
#include "sync_soak/kill_soak.h"

#include "soak_paths.h"

#include "sync_soak/soak_checks.h"

#include "test_support/scripted_eio_peer.h"

#include "new_sync/net/cloud_path_mapping.h"
#include "new_sync/utils/sync_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <utility>
#include <stdexcept>

namespace iw::test::soak {
namespace {

using fake_cloud::CloudModel;
using fake_cloud::DriveEntry;

constexpr qint64 treeFileMax = 16 * 1024;
constexpr int folderCount = 12;
constexpr int movedFiles = 5;
constexpr int settleRuns = 3;

enum class Point { download, upload, multipart, userMoves, engineMoves };
// The order matters: downloads and uploads need files that only one side has, and the two move
// points sync the tree first, which leaves none. The factor 5 in pointOf is the length of this
// array, so the two must change together.
constexpr Point allPoints[] = {Point::download, Point::upload, Point::multipart, Point::userMoves, Point::engineMoves};

const char* pointName(Point point) {
    switch (point) {
    case Point::download: return "a download";
    case Point::upload: return "a single upload";
    case Point::multipart: return "a multipart upload";
    case Point::userMoves: return "the user's folder rename and moves";
    case Point::engineMoves: return "the engine's local moves";
    }
    return "?";
}

// The kills spread over the points in their order, as evenly as the count allows (3 kills: a
// download, a single upload, the user's moves).
Point pointOf(int kill, int kills) { return allPoints[static_cast<std::size_t>(kill * 5 / kills)]; }

RunFault heldAt(FaultKind kind, const char* route, std::size_t k) {
    RunFault fault;
    fault.kind = kind;
    // Requests are counted from 1: with two files left, 2 / 3 gives 0, which is raised to the
    // first request.
    fault.numbered.k = std::max<std::size_t>(k, 1);
    fault.numbered.method = "POST";
    fault.numbered.path = route;
    return fault;
}

// The paths of a tree below a folder or equal to it, moved below another.
void moveIn(Tree& tree, const QString& from, const QString& to) {
    Tree moved;
    for (auto it = tree.begin(); it != tree.end();) {
        // The separator keeps a folder from taking along a neighbour whose name merely begins the
        // same: moving k1 takes k1\f2.bin but not k10.
        if (it.key() == from || it.key().startsWith(from + QLatin1Char('\\'))) {
            moved.insert(to + it.key().mid(from.size()), it.value());
            it = tree.erase(it);
        } else {
            ++it;
        }
    }
    tree.insert(moved);
}

class KillSoak {
public:
    // The seed depends on files and kills alone, so the same two numbers give the same sizes and
    // bytes again. The peer's origin is in the environment before the first child starts.
    KillSoak(SoakWorld& world, int files, int kills)
        : world_(world), files_(files), kills_(kills), random_(static_cast<std::uint64_t>(files) * 1000003ULL + static_cast<std::uint64_t>(kills)) {
        peer_.setGreeting(ScriptedEioPeer::openPacket(600000, 60000));
        qputenv("IW_PUSH_ORIGIN", peer_.origin().toString().toUtf8());
    }
    // The step handed to the world captures this object, and the world outlives it, so the step
    // has to be gone before the object is.
    ~KillSoak() { quiet(); }

    KillSoakOutcome run() {
        writeTree();
        for (int kill = 0; kill < kills_; ++kill) {
            const Point point = pointOf(kill, kills_);
            const RunFault fault = prepare(point);
            const RunOutcome outcome = world_.run(fault);
            // Must come before any further run: a step or an IW_SETTLE_MS left behind would also
            // act on the fault-free runs of the next prepare() or of check().
            quiet();
            // The change cannot simply be dropped: nextMove() has already put the new name in
            // folders_, so without the rename a later move could ask for a folder that does not
            // exist.
            if (userChange_) {
                // The child ended before its watcher ran: the change is made after it.
                std::exchange(userChange_, {})();
                log(QStringLiteral("  (made after the run)"));
            }
            // A fault that the run did not meet is no failure here, just a kill that is not
            // counted; the soak goes on, and check() judges the end state.
            if (outcome.killed) ++outcome_.killsMet;
            log(QStringLiteral("kill %1 at %2 (%3): %4")
                    .arg(kill + 1)
                    .arg(QLatin1String(pointName(point)), describe(fault),
                         outcome.killed ? QStringLiteral("killed") : QStringLiteral("not met, the run ended %1").arg(outcome.exitCode)));
        }
        check();
        return outcome_;
    }

private:
    void log(const QString& line) { outcome_.log << line; }

    void quiet() {
        qunsetenv("IW_SETTLE_MS");
        world_.setDuringRun({});
    }

    QByteArray randomBytes(qint64 size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& byte : bytes) byte = static_cast<char>(random_());
        return bytes;
    }

    // Spreads the folders over the roots in turn: with six roots, folder 7 is k7 below the second
    // one.
    QString folder(int i) const {
        return file_sync::localRoots().at(i % file_sync::localRoots().size()) + QStringLiteral("\\k%1").arg(i);
    }

    void writeLocal(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(world_.diskPath(path)).path());
        QFile file(world_.diskPath(path));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) throw std::runtime_error("cannot write " + path.toStdString());
        expected_.insert(path, bytes);
    }

    void writeCloud(const QString& path, const QByteArray& bytes) {
        world_.cloud().withModel([&](CloudModel& model) { model.addFileAt(cloudPathOf(path), bytes.toStdString()); });
        expected_.insert(path, bytes);
    }

    // Half the files in the cloud, half on disk, over the folders; the big ones deepest, so
    // the uploads reach them last.
    void writeTree() {
        for (int i = 0; i < folderCount; ++i) {
            folders_[static_cast<std::size_t>(i)] = folder(i);
            expected_.insert(folder(i), folderMark);
        }
        for (int i = 0; i < files_; ++i) {
            // Files 2n and 2n + 1, one for the cloud and one for the disk, share a folder: 6 and 7
            // go to folder 3, and so do 30 and 31. The number in the name is unique in the whole
            // tree, so a file moved to another folder meets no namesake.
            const QString path = folder(i / 2 % folderCount) + QStringLiteral("\\f%1.bin").arg(i);
            const QByteArray bytes = randomBytes(1 + static_cast<qint64>(random_() % treeFileMax));
            if (i % 2 == 0) writeCloud(path, bytes);
            else writeLocal(path, bytes);
        }
        bool big = false;
        // The big files are made only if some kill needs them: 3 kills give the points 0, 1 and 3
        // and no big file, 4 kills give 0, 1, 2 and 3.
        for (int kill = 0; kill < kills_; ++kill) big = big || pointOf(kill, kills_) == Point::multipart;
        if (big) {
            for (const QString& path : {folder(0) + QStringLiteral("\\deep\\big1.bin"), folder(1) + QStringLiteral("\\deep\\big2.bin")}) {
                expected_.insert(path.section(QLatin1Char('\\'), 0, -2), folderMark);
                writeLocal(path, randomBytes(bigSize));
            }
        }
        for (const QString& path : expected_.keys())
            if (expected_.value(path) == folderMark) QDir().mkpath(world_.diskPath(path));
        log(QStringLiteral("tree: %1 files over %2 folders, half in the cloud%3")
                .arg(files_)
                .arg(folderCount)
                .arg(big ? QStringLiteral(", two of 17 MiB on disk") : QString()));
    }

    // Compares by path alone and skips folders, so a file with different bytes on the two sides is
    // not counted.
    int countOnlyIn(const Tree& have, const Tree& lack) const {
        int count = 0;
        for (auto it = have.begin(); it != have.end(); ++it)
            if (it.value() != folderMark && !lack.contains(it.key())) ++count;
        return count;
    }

    // Makes the changes of the point and answers the fault that kills its run.
    RunFault prepare(Point point) {
        switch (point) {
        case Point::download:
            // Aims a third of the way through the files still to come down, so that the kill falls
            // between them. With 60 files the cloud alone holds 30 before the first run, and 30 /
            // 3 holds the 10th download request.
            return heldAt(FaultKind::killHoldBefore, "file/3/files/download_v3", countOnlyIn(world_.cloudTree(), world_.localTree()) / 3);
        case Point::upload:
            // The cloud made the entry; the child never learns it.
            return heldAt(FaultKind::killHoldAfter, "file/2/files/upload/finish", countOnlyIn(world_.localTree(), world_.cloudTree()) / 3);
        case Point::multipart: {
            RunFault fault;
            fault.kind = FaultKind::killS3Part;
            fault.part = 3;
            return fault;
        }
        case Point::userMoves: {
            // Over a synced tree, once the engine's watcher runs (its push connection is up): a
            // folder renamed, files moved to another folder.
            settle();
            const MoveFolders picked = nextMove(QStringLiteral("r"));
            // Runs after prepare() has returned, so it keeps its own copy of picked. It changes
            // expected_ together with the disk, since until then the old paths are still the right
            // ones.
            userChange_ = [this, picked] {
                if (!QDir().rename(world_.diskPath(picked.renamed), world_.diskPath(picked.renamedTo)))
                    throw std::runtime_error("cannot rename " + picked.renamed.toStdString());
                moveIn(expected_, picked.renamed, picked.renamedTo);
                const int moved = moveFiles(Side::local, picked.filesFrom, picked.filesTo);
                log(QStringLiteral("  local: %1 renamed %2, %3 files moved from %4 to %5")
                        .arg(picked.renamed, nameOf(picked.renamedTo))
                        .arg(moved)
                        .arg(picked.filesFrom, picked.filesTo));
            };
            qputenv("IW_SETTLE_MS", "3000");
            // The runs of settle() and of earlier kills may have connected already, so only a
            // count above this one shows that the coming child is connected.
            const int connections = peer_.connectionCount();
            world_.setDuringRun([this, connections] {
                // This step is called again and again during the run. The exchange empties
                // userChange_ before calling it, so the moves are made once and run() finds
                // nothing left to make up for.
                if (userChange_ && peer_.connectionCount() > connections) std::exchange(userChange_, {})();
            });
            return heldAt(FaultKind::killHoldAfter, "file/3/files/move_v3", 1);
        }
        case Point::engineMoves: {
            // By another device, over a synced tree: the engine moves the same locally.
            settle();
            const MoveFolders picked = nextMove(QStringLiteral("m"));
            // The model is changed before the run starts, so there is no watcher to wait for, and
            // the disk gets the change through the engine alone.
            world_.cloud().withModel([&](CloudModel& model) {
                DriveEntry* entry = model.entryAt(cloudPathOf(picked.renamed));
                if (!entry) throw std::runtime_error("no cloud folder " + picked.renamed.toStdString());
                entry->fileName = nameOf(picked.renamedTo).toStdString();
                entry->updateTime += 1000;
            });
            moveIn(expected_, picked.renamed, picked.renamedTo);
            const int moved = moveFiles(Side::cloud, picked.filesFrom, picked.filesTo);
            log(QStringLiteral("  cloud: %1 renamed %2, %3 files moved from %4 to %5")
                    .arg(picked.renamed, nameOf(picked.renamedTo))
                    .arg(moved)
                    .arg(picked.filesFrom, picked.filesTo));
            // The moves are made on the disk, while a kill needs a request to be met at, so the
            // first synchronous/end request of the run serves as the mark.
            return heldAt(FaultKind::killHoldBefore, "file/2/files/synchronous/end", 1);
        }
        }
        return {};
    }

    // Fault-free runs until one succeeds.
    void settle() {
        // A failure here ends the soak with an exception, where check() would note it: the moves
        // name folders and files that must already lie on both sides, which a killed run does not
        // ensure.
        for (int run = 0; run < settleRuns; ++run) {
            const RunOutcome outcome = world_.run({});
            if (outcome.exitCode == 0) return;
        }
        throw std::runtime_error("no fault-free run succeeded before the moves");
    }

    // The folders of the next move: one renamed (its new name ends in suffix) and two others,
    // files going from the first to the second. Each move steps five folders on, a step prime to
    // the folder count, so the three differ and each move has a target of its own until every
    // folder has been one.
    struct MoveFolders {
        QString renamed;
        QString renamedTo;
        QString filesFrom;
        QString filesTo;
    };
    MoveFolders nextMove(const QString& suffix) {
        // More than three folders keep the three picked ones apart. As 5 is prime, a count that is
        // no multiple of it lets the step reach every folder before one repeats.
        static_assert(folderCount > 3 && folderCount % 5 != 0);
        // The first move renames folder 2 and takes files from 3 to 4, the second renames 7 and
        // goes from 8 to 9, the third starts at 12 % 12 = 0.
        const std::size_t first = static_cast<std::size_t>(2 + 5 * moves_++);
        // A reference into folders_, so the new name stays for later moves; picked copies the old
        // name before it is overwritten.
        QString& renamed = folders_[first % folderCount];
        const MoveFolders picked{renamed, renamed + suffix, folders_[(first + 1) % folderCount], folders_[(first + 2) % folderCount]};
        renamed = picked.renamedTo;
        return picked;
    }

    // The first movedFiles files of one folder into another, on one side; answers how many.
    int moveFiles(Side side, const QString& from, const QString& to) {
        int moved = 0;
        // keys() gives a copy, so expected_ can change inside the loop. It is sorted by path, so
        // the choice of files is the same each time.
        for (const QString& path : expected_.keys()) {
            if (moved == movedFiles) break;
            // Only files directly in the folder count, not those in a folder below it. With 40
            // files, folder 3 starts with 6, 7, 30 and 31, so its move takes 4 and not movedFiles.
            if (expected_.value(path) == folderMark || path.section(QLatin1Char('\\'), 0, -2) != from) continue;
            const QString target = to + QLatin1Char('\\') + nameOf(path);
            bool done = false;
            if (side == Side::local) {
                // QFile::rename does not overwrite: if the target exists it answers false, and the
                // throw below ends the soak.
                done = QFile::rename(world_.diskPath(path), world_.diskPath(target));
            } else {
                done = world_.cloud().withModel([&](CloudModel& model) {
                    DriveEntry* entry = model.entryAt(cloudPathOf(path));
                    DriveEntry* parent = model.entryAt(cloudPathOf(to));
                    if (!entry || !parent) return false;
                    // A move in the cloud is a new parent id; the entry keeps its own id and its
                    // bytes.
                    entry->directoryId = parent->id;
                    entry->updateTime += 1000;
                    return true;
                });
            }
            if (!done) throw std::runtime_error("cannot move " + path.toStdString());
            expected_.insert(target, expected_.take(path));
            ++moved;
        }
        return moved;
    }

    void check() {
        RunOutcome last;
        // A fresh RunOutcome has the exit code -1, so at least one fault-free run is made, even
        // when the last kill was not met and its run ended with 0.
        for (int run = 0; last.exitCode != 0 && run < settleRuns; ++run) last = world_.run({});
        if (last.exitCode != 0) {
            outcome_.failures << QStringLiteral("no run succeeded; the last one wrote:\n") + QString::fromUtf8(last.output);
            return;
        }
        // Each side is held against expected_ and not against the other, since a file lost on both
        // would leave two equal trees.
        for (const auto& [side, tree] : {std::pair("local", world_.localTree()), std::pair("cloud", world_.cloudTree())}) {
            for (auto it = expected_.begin(); it != expected_.end(); ++it) {
                if (!tree.contains(it.key())) outcome_.failures << QStringLiteral("%1: missing %2").arg(QLatin1String(side), it.key());
                else if (tree.value(it.key()) != it.value()) outcome_.failures << QStringLiteral("%1: other bytes %2").arg(QLatin1String(side), it.key());
            }
            for (auto it = tree.begin(); it != tree.end(); ++it) {
                // The soak makes each change on one side only, so a conflict copy is as wrong as
                // any other extra file and is just named apart.
                if (expected_.contains(it.key())) continue;
                outcome_.failures << QStringLiteral("%1: %2 %3")
                                         .arg(QLatin1String(side),
                                              it.key().contains(QLatin1String("_CONFLICT_")) ? QStringLiteral("conflict copy") : QStringLiteral("extra"),
                                              it.key());
            }
        }
        // Nothing is deleted in this soak, so a single file in either trash is a failure.
        if (const std::size_t trashed = world_.trashed().size()) outcome_.failures << QStringLiteral("%1 files in a trash").arg(trashed);
        // Taken after the successful run and before the extra one, so that any difference between
        // the two snapshots is the work of a run that had nothing to do.
        const Settled before = settledOf(world_);
        const RunOutcome again = world_.run({});
        if (again.exitCode != 0) outcome_.failures << QStringLiteral("the run after the kills failed:\n") + QString::fromUtf8(again.output);
        outcome_.failures << compareSettled(before, settledOf(world_));
    }

    SoakWorld& world_;
    ScriptedEioPeer peer_;
    std::function<void()> userChange_;  // the user's moves not made yet
    int files_;
    int kills_;
    std::mt19937_64 random_;
    Tree expected_;
    std::array<QString, folderCount> folders_;  // the folders' names now, renames included
    int moves_ = 0;
    KillSoakOutcome outcome_;
};

}  // namespace

KillSoakOutcome runKillSoak(SoakWorld& world, int files, int kills) {
    // 40 files make 20 pairs over 12 folders, so each folder starts with files from both sides.
    if (files < 40 || kills < 1) throw std::invalid_argument("a kill soak needs 40 files and one kill");
    return KillSoak(world, files, kills).run();
}

}  // namespace iw::test::soak
