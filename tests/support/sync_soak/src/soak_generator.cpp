/*
 * Turns a seed into a plan of rounds and faults, then into random file changes on the local folder
 * and in the cloud model. Each change reads a fresh tree, picks a kind by weight and goes through
 * apply to write, remove, move or mkdir; the first three then report to the ledger. The ledger
 * knows contents by their MD5, and startRound clears it, so it has to run before the changes of
 * its round. One random stream serves the changes, so adding or reordering a draw alters what is
 * drawn after it.
 */
#include "sync_soak/soak_generator.h"

#include "soak_paths.h"

#include "new_sync/net/cloud_path_mapping.h"
#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/sync_names.h"
#include "new_sync/utils/sync_paths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace iw::test::soak {
namespace {

using fake_cloud::CloudModel;
using fake_cloud::DriveEntry;

// Upper bound of the ordinary files: smallSize gives 1 to 65536 bytes, so none of them is empty.
constexpr qint64 smallMax = 64 * 1024;

// The routes a fault of one route is drawn from: the ones that change the cloud or carry bytes.
const char* const faultRoutes[] = {"file/3/files/move_v3",       "file/3/files/delete_folder_v3", "file/2/files/create_folder_v2",
                                   "file/3/files/upload/apply",  "file/2/files/upload/finish",    "file/3/files/download_v3",
                                   "file/3/files/copy_v3",       "file/2/files/list_folder",      "file/3/files/query/by/path_v3"};

// "Note\a\b.txt" gives "Note\a"; a path of one part gives an empty string.
QString parentOf(const QString& path) { return path.section(QLatin1Char('\\'), 0, -2); }
const char* sideName(Side side) { return side == Side::local ? "local" : "cloud"; }
// The separator is part of the test, so "Note\g10\f1.txt" is not within "Note\g1", and a folder is
// not within itself.
bool within(const QString& path, const QString& folder) { return path.startsWith(folder + QLatin1Char('\\')); }

// The name with the first letter's case turned.
QString caseTurned(const QString& name) {
    // The name must not be empty, since its first character is read unchecked.
    QString turned = name;
    turned[0] = turned[0].isUpper() ? turned[0].toLower() : turned[0].toUpper();
    return turned;
}

// Cuts at the first dot, not the last, so "d4.pdf.mark" keeps ".pdf.mark" when it is renamed.
QString suffixOf(const QString& name) {
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

}  // namespace

QByteArray md5Hex(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(); }

// Always false for a plan made with s3 off, because planOf swaps that fault for another kind.
bool SeedPlan::needsS3() const {
    for (const RoundPlan& round : rounds)
        if (round.fault.kind == FaultKind::killS3Part) return true;
    return false;
}

// The same seed and s3 flag give the same plan. The order of the draws is part of that: a draw
// added in the middle changes the rest of the plan for each seed.
SeedPlan planOf(std::uint64_t seed, bool s3) {
    // A stream of its own, so the plan is known before any change is drawn.
    std::mt19937_64 random(seed * 0x9E3779B97F4A7C15ULL + 0x51);
    // Gives 0 to bound - 1; the bound must be above zero because it is the divisor.
    const auto below = [&](int bound) { return static_cast<int>(random() % static_cast<std::uint64_t>(bound)); };
    SeedPlan plan;
    // 20 to 60 files.
    plan.files = 20 + below(41);
    // One seed in ten gets the big files: 3, 13, 23 and so on.
    plan.bigFiles = seed % 10 == 3;
    for (int round = 0; round < soakRounds; ++round) {
        RoundPlan next;
        next.localChanges = 1 + below(8);
        next.cloudChanges = 1 + below(8);
        next.fault.kind = allFaultKinds[below(std::size(allFaultKinds))];
        // The swap uses no draw, so a seed has the same changes and numbers with and without S3,
        // and differs just in this kind.
        if (next.fault.kind == FaultKind::killS3Part && !s3) next.fault.kind = FaultKind::killHoldAfter;
        if (below(2) == 0) {
            // Method and path stay as they are by default here, and k is 1 to 25; describe shows
            // an empty path as "any route".
            next.fault.numbered.k = 1 + static_cast<std::size_t>(below(25));
        } else {
            // The first of one route: a round makes few requests of most routes.
            next.fault.numbered.k = 1;
            next.fault.numbered.method = "POST";
            next.fault.numbered.path = faultRoutes[below(std::size(faultRoutes))];
        }
        // Drawn for each kind of fault, also those that don't use it, which keeps the stream in
        // step whatever kind came up.
        next.fault.numbered.cutAfter = static_cast<std::size_t>(below(40));
        // Part 2 or 3, never the first one.
        next.fault.part = 2 + below(2);
        plan.rounds.push_back(next);
    }
    return plan;
}

// Tells whether the round itself did away with this content. One overwrite on either side is
// enough, but a removal counts only when each side that held it removed it: held by both and
// removed on the local side alone gives false. A version no side is known to hold is not
// superseded.
bool Version::superseded() const {
    if (writtenOver) return true;
    for (int side : heldBy)
        if (!removedBy.contains(side)) return false;
    return !heldBy.isEmpty();
}

// Makes the entry if it is new. Equal bytes in two files share one version, and the MD5 also goes
// into everHeld_, which startRound does not clear.
Version& Ledger::versionOf(const QByteArray& bytes) {
    const QByteArray md5 = md5Hex(bytes);
    everHeld_.insert(md5);
    return round_[md5];
}

// Walks the links between old and new contents to every version reachable from this one, itself
// included. If A became B on the local side and C in the cloud, starting at B gives B, A and C.
QSet<QByteArray> Ledger::versionsOfFile(const QByteArray& md5) const {
    QSet<QByteArray> seen{md5};
    QList<QByteArray> next{md5};
    while (!next.isEmpty()) {
        const QByteArray at = next.takeLast();
        // Links are stored in both directions, so without the check against seen the walk would go
        // back and forth for ever.
        for (auto [it, end] = sameFile_.equal_range(at); it != end; ++it)
            if (!seen.contains(it->second)) {
                seen.insert(it->second);
                next << it->second;
            }
    }
    return seen;
}

// Joins the names of all linked versions, so a file modified and then renamed is found under
// either name. It looks up with find, not versionOf, so asking adds no version; an MD5 unknown to
// the round gives an empty set.
QSet<QString> Ledger::namesOf(const QByteArray& md5) const {
    QSet<QString> names;
    for (const QByteArray& version : versionsOfFile(md5))
        if (const auto found = round_.find(version); found != round_.end()) names |= found->second.names;
    return names;
}

// Starts from what each side holds now. A content present on both sides becomes one version held
// by both, with the names from both trees.
void Ledger::startRound(const Tree& local, const Tree& cloud) {
    round_.clear();
    sameFile_.clear();
    for (const auto& [side, tree] : {std::pair(Side::local, &local), std::pair(Side::cloud, &cloud)}) {
        for (auto it = tree->begin(); it != tree->end(); ++it) {
            // Folders carry a mark in place of bytes and have no version.
            if (it.value() == folderMark) continue;
            Version& version = versionOf(it.value());
            version.heldBy.insert(static_cast<int>(side));
            version.names.insert(nameOf(it.key()));
        }
    }
}

// A null replaced means a new file. Otherwise the old content is marked as written over and linked
// to the new one.
void Ledger::wrote(Side side, const QString& path, const QByteArray& bytes, const QByteArray* replaced) {
    if (replaced) {
        versionOf(*replaced).writtenOver = true;
        sameFile_.emplace(md5Hex(*replaced), md5Hex(bytes));
        // The reverse link lets versionsOfFile, which follows links from their key, get from the
        // new content back to the old.
        sameFile_.emplace(md5Hex(bytes), md5Hex(*replaced));
    }
    Version& version = versionOf(bytes);
    version.heldBy.insert(static_cast<int>(side));
    version.names.insert(nameOf(path));
}

// Notes just the side; superseded later weighs it against the sides that held the version.
void Ledger::removed(Side side, const QByteArray& bytes) { versionOf(bytes).removedBy.insert(static_cast<int>(side)); }

// The tree must be the one read before the move, because the content is looked up under the old
// path. A moved folder adds no name here, as the names kept are last parts of paths and those of
// its files stay the same.
void Ledger::moved(const Tree& tree, const QString& from, const QString& to) {
    if (tree.value(from) != folderMark) versionOf(tree.value(from)).names.insert(nameOf(to));
    const std::optional<QString> markFrom = file_sync::getMarkByPdf(from);
    const std::optional<QString> markTo = file_sync::getMarkByPdf(to);
    if (!markFrom || !markTo) return;
    // The engine moves a document's mark after it, on the other side too and maybe a run later,
    // so the mark need not stand beside the document in this tree when the document moves on:
    // every version known by the mark's name (whatever its letter case, as the cloud compares
    // names) may take the new one.
    const QString markName = nameOf(*markFrom);
    for (auto& [md5, version] : round_) {
        const auto named = [&](const QString& name) { return name.compare(markName, Qt::CaseInsensitive) == 0; };
        if (std::any_of(version.names.begin(), version.names.end(), named)) version.names.insert(nameOf(*markTo));
    }
}

// Seeded with the plain seed, while planOf mixes it first, so the changes and the plan come from
// differently seeded streams.
SoakGenerator::SoakGenerator(SoakWorld& world, std::uint64_t seed, SeedPlan plan)
    : world_(world), plan_(std::move(plan)), random_(seed) {}

int SoakGenerator::below(int bound) { return static_cast<int>(random_() % static_cast<std::uint64_t>(bound)); }

qint64 SoakGenerator::smallSize() { return 1 + below(static_cast<int>(smallMax)); }

// Takes eight bytes from each draw, lowest byte first, and cuts the last word short: 10 bytes use
// two draws, the second for 2 bytes. The loops fill the whole array, which is why it may start
// uninitialized.
QByteArray SoakGenerator::randomBytes(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; i += 8) {
        const std::uint64_t word = random_();
        for (qint64 j = i; j < std::min(size, i + 8); ++j) bytes[j] = static_cast<char>(word >> (8 * (j - i)));
    }
    return bytes;
}

// The list must not be empty, as below would divide by zero; callers with a list that can be empty
// check it first.
QString SoakGenerator::pick(const QStringList& list) { return list[below(static_cast<int>(list.size()))]; }

// The counter also numbers new folders and renames and never goes back, so a new name meets no
// earlier one of its kind. Under Document, at any depth, about one name in three is a PDF;
// elsewhere that draw is not made.
QString SoakGenerator::newFileName(const QString& folder) {
    static const char* const suffixes[] = {".txt", ".note", ".bin", ".png"};
    if (folder.section(QLatin1Char('\\'), 0, 0) == QLatin1String("Document") && below(3) == 0)
        return QStringLiteral("d%1.pdf").arg(++counter_);
    return QStringLiteral("f%1%2").arg(++counter_).arg(QLatin1String(suffixes[below(std::size(suffixes))]));
}

Tree SoakGenerator::treeOf(Side side) { return side == Side::local ? world_.localTree() : world_.cloudTree(); }

// Pass the old bytes as replaced when the path already has content, so the ledger can link the two
// versions. A failing local write or time change throws, before the ledger hears of it.
void SoakGenerator::write(Side side, const QString& path, const QByteArray& bytes, const QByteArray* replaced) {
    if (side == Side::local) {
        const QString disk = world_.diskPath(path);
        QDir().mkpath(QFileInfo(disk).path());
        QFile file(disk);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + path.toStdString());
        // Each write gets a time of its own, so the scan sees every change.
        const QDateTime time = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 500000 + (++fileSecond_), Qt::UTC);
        if (!file.setFileTime(time, QFileDevice::FileModificationTime)) throw std::runtime_error("cannot set the time of " + path.toStdString());
    } else {
        world_.cloud().withModel([&](CloudModel& model) {
            DriveEntry* entry = model.entryAt(cloudPathOf(path));
            if (!entry) {
                model.addFileAt(cloudPathOf(path), bytes.toStdString());
                return;
            }
            // A rewritten file gets a new object key, and the MD5, size and time change in the
            // same withModel call. Leaving one out would make the entry disagree with its stored
            // bytes.
            model.objects.erase(entry->objectKey);
            entry->objectKey = "soak-" + model.newId();
            model.objects[entry->objectKey] = bytes.toStdString();
            entry->md5 = md5Hex(bytes).toStdString();
            entry->size = bytes.size();
            entry->updateTime += 1000;
        });
    }
    // Filtered names stay out of the ledger, just as localTree and cloudTree leave them out of the
    // trees it is filled from.
    if (!file_sync::isFilter(path)) ledger_.wrote(side, path, bytes, replaced);
}

// Gives false, with nothing changed, when the path is not there; a local delete that fails throws.
// The tree must be from before the removal, as it supplies the contents that are reported.
bool SoakGenerator::remove(Side side, const QString& path, const Tree& tree) {
    if (side == Side::local) {
        const QFileInfo disk(world_.diskPath(path));
        if (!disk.exists()) return false;
        if (disk.isDir() ? !QDir(disk.filePath()).removeRecursively() : !QFile::remove(disk.filePath()))
            throw std::runtime_error("cannot remove " + path.toStdString());
    } else {
        const bool recycled = world_.cloud().withModel([&](CloudModel& model) {
            DriveEntry* entry = model.entryAt(cloudPathOf(path));
            if (!entry) return false;
            model.recycle(entry->id);
            return true;
        });
        if (!recycled) return false;
    }
    // Removing a folder reports each file below it, so "Note\g1" also reports "Note\g1\f2.txt".
    for (auto it = tree.begin(); it != tree.end(); ++it)
        if ((it.key() == path || within(it.key(), path)) && it.value() != folderMark) ledger_.removed(side, it.value());
    return true;
}

// A false result means nothing moved and the ledger was not told. In the cloud the entry keeps its
// id and bytes and gets just a new parent, name and time; a rename is the same step with an
// unchanged parent.
bool SoakGenerator::move(Side side, const QString& from, const QString& to, const Tree& tree) {
    bool moved = false;
    if (side == Side::local) {
        moved = QDir().rename(world_.diskPath(from), world_.diskPath(to));
    } else {
        moved = world_.cloud().withModel([&](CloudModel& model) {
            DriveEntry* parent = model.entryAt(cloudPathOf(parentOf(to)));
            DriveEntry* entry = model.entryAt(cloudPathOf(from));
            if (!entry || !parent) return false;
            entry->directoryId = parent->id;
            entry->fileName = nameOf(to).toStdString();
            entry->updateTime += 1000;
            return true;
        });
    }
    if (moved) ledger_.moved(tree, from, to);
    return moved;
}

// Folders have no content, so the ledger is not told.
void SoakGenerator::mkdir(Side side, const QString& path) {
    if (side == Side::local) {
        QDir().mkpath(world_.diskPath(path));
        return;
    }
    world_.cloud().withModel([&](CloudModel& model) { model.addFolders(cloudPathOf(path)); });
}

void SoakGenerator::writeFirstTree() {
    QStringList folders = file_sync::localRoots();
    const int madeFolders = 3 + below(6);
    // Each new folder joins the list it is picked from, so later ones can nest, as in
    // "Note\g1\g2".
    for (int i = 0; i < madeFolders; ++i) folders << pick(folders) + QStringLiteral("\\g%1").arg(++counter_);
    for (int i = 0; i < plan_.files; ++i) {
        const QString folder = pick(folders);
        const QString path = folder + QLatin1Char('\\') + newFileName(folder);
        // About seven files in ten start on the local side, the others in the cloud, so the first
        // sync has work in both directions.
        const Side side = below(10) < 7 ? Side::local : Side::cloud;
        write(side, path, randomBytes(smallSize()), nullptr);
        if (path.endsWith(QLatin1String(".pdf")) && below(2) == 0) write(side, path + QStringLiteral(".mark"), randomBytes(smallSize()), nullptr);
    }
    // Folders that drew no file, or just cloud files, exist locally as well.
    for (const QString& folder : folders) mkdir(Side::local, folder);
    if (plan_.bigFiles) {
        write(Side::local, QStringLiteral("Note\\big1.bin"), randomBytes(bigSize), nullptr);
        write(Side::local, QStringLiteral("Document\\big2.pdf"), randomBytes(bigSize), nullptr);
    }
    // Names the sync passes over, on the local side. In the roots only: a folder holding one is
    // never deleted by the sync (it may be an open editor's lock), so the folder verbs leave them.
    for (const char* ignored : {".DS_Store", "Thumbs.db", "~$draft.txt"})
        write(Side::local, pick(file_sync::localRoots()) + QLatin1Char('\\') + QLatin1String(ignored), randomBytes(64), nullptr);
    log_ << QStringLiteral("first tree: %1 files over %2 folders%3").arg(plan_.files).arg(folders.size()).arg(plan_.bigFiles ? QStringLiteral(", two of 17 MiB") : QString());
}

// The round counts from 0 and must be within the plan; the log shows it from 1. Local changes are
// drawn before cloud ones.
void SoakGenerator::makeChanges(int round, int heldBack) {
    const RoundPlan& plan = plan_.rounds[static_cast<std::size_t>(round)];
    log_ << QStringLiteral("round %1 (fault: %2)").arg(round + 1).arg(describe(plan.fault));
    // With 5 cloud changes and 2 held back, 3 are made now and 2 wait for makeHeldBack. A negative
    // number holds none, and one above 5 holds all.
    heldBack_ = std::clamp(heldBack, 0, plan.cloudChanges);
    for (int i = 0; i < plan.localChanges; ++i) change(Side::local);
    for (int i = heldBack_; i < plan.cloudChanges; ++i) change(Side::cloud);
    // The small files don't reach a multipart upload, so this round gets a big one whose part can
    // be stalled.
    if (plan.fault.kind == FaultKind::killS3Part && world_.usesS3()) {
        const QString path = QStringLiteral("Note\\big%1.bin").arg(++counter_);
        write(Side::local, path, randomBytes(bigSize), nullptr);
        log_ << QStringLiteral("  local: create %1 (17 MiB)").arg(path);
    }
}

int SoakGenerator::makeHeldBack() {
    // Sets the count to zero as it reads it, so a second call in the round makes no change and
    // returns 0.
    const int made = std::exchange(heldBack_, 0);
    if (made) log_ << QStringLiteral("  while a request is held:");
    for (int i = 0; i < made; ++i) change(Side::cloud);
    return made;
}

void SoakGenerator::change(Side side) {
    // The weights add up to 17, the bound of the draw below; change them together. A draw of 8
    // passes create (4 left) and modify (1 left) and lands on remove.
    static const std::pair<Kind, int> weights[] = {{Kind::create, 4},  {Kind::modify, 3},     {Kind::remove, 2},
                                                   {Kind::rename, 2},  {Kind::move, 2},       {Kind::caseRename, 1},
                                                   {Kind::newFolder, 1}, {Kind::folderMove, 1}, {Kind::folderRemove, 1}};
    int draw = below(17);
    Kind kind = Kind::create;
    for (const auto& [candidate, weight] : weights) {
        if (draw < weight) {
            kind = candidate;
            break;
        }
        draw -= weight;
    }
    const Tree tree = treeOf(side);
    // A kind that found nothing to act on has changed nothing, so a create takes its place and
    // each call still makes one change.
    if (!apply(side, kind, tree)) apply(side, Kind::create, tree);
}

bool SoakGenerator::apply(Side side, Kind kind, const Tree& tree) {
    // What a change may pick: the generator's own names, not the conflict copies the engine made.
    QStringList files;
    QStringList folders;
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        if (it.key().contains(conflictMark)) continue;
        (it.value() == folderMark ? folders : files) << it.key();
    }
    // Both trees leave top-level entries out, so the roots are added here as places to put things.
    // Removals and moves pick from files and folders, so they never take a top-level folder.
    QStringList places = file_sync::localRoots() + folders;
    const QString who = QString::fromLatin1(sideName(side));
    const auto logged = [&](const QString& text) { log_ << QStringLiteral("  %1: %2").arg(who, text); };
    switch (kind) {
    case Kind::create: {
        const QString folder = pick(places);
        const QString path = folder + QLatin1Char('\\') + newFileName(folder);
        const QByteArray bytes = randomBytes(smallSize());
        write(side, path, bytes, nullptr);
        logged(QStringLiteral("create %1 (%2 bytes)").arg(path).arg(bytes.size()));
        if (path.endsWith(QLatin1String(".pdf")) && below(2) == 0) {
            write(side, path + QStringLiteral(".mark"), randomBytes(smallSize()), nullptr);
            logged(QStringLiteral("create %1.mark").arg(path));
        }
        return true;
    }
    case Kind::modify: {
        if (files.isEmpty()) return false;
        const QString path = pick(files);
        // The old bytes come from the tree read before the write, and link the two versions in the
        // ledger.
        const QByteArray old = tree.value(path);
        const QByteArray bytes = randomBytes(smallSize());
        write(side, path, bytes, &old);
        logged(QStringLiteral("modify %1 (%2 bytes)").arg(path).arg(bytes.size()));
        return true;
    }
    case Kind::remove:
    case Kind::folderRemove: {
        const QStringList& from = kind == Kind::remove ? files : folders;
        if (from.isEmpty()) return false;
        const QString path = pick(from);
        if (!remove(side, path, tree)) return false;
        logged(QStringLiteral("delete %1").arg(path));
        return true;
    }
    case Kind::rename:
    case Kind::caseRename: {
        if (files.isEmpty()) return false;
        const QString path = pick(files);
        // A rename turns "d4.pdf" into something like "r9.pdf"; the case-only one turns "f3.txt"
        // into "F3.txt".
        const QString name = kind == Kind::rename ? QStringLiteral("r%1%2").arg(++counter_).arg(suffixOf(nameOf(path))) : caseTurned(nameOf(path));
        const QString to = parentOf(path) + QLatin1Char('\\') + name;
        if (!move(side, path, to, tree)) return false;
        logged(QStringLiteral("%1 %2 -> %3").arg(kind == Kind::rename ? QStringLiteral("rename") : QStringLiteral("case-only rename"), path, to));
        return true;
    }
    case Kind::move:
    case Kind::folderMove: {
        const QStringList& from = kind == Kind::move ? files : folders;
        if (from.isEmpty()) return false;
        const QString path = pick(from);
        QStringList targets;
        // Leaves out the folder it is already in, the moved folder itself and what lies below it.
        // For "Note\g1" that drops "Note", "Note\g1" and "Note\g1\g2".
        for (const QString& place : places)
            if (place != parentOf(path) && place != path && !within(place, path)) targets << place;
        if (targets.isEmpty()) return false;
        const QString to = pick(targets) + QLatin1Char('\\') + nameOf(path);
        // The cloud branch of move does not look at the target, so this check keeps two entries
        // from getting the same path.
        if (tree.contains(to)) return false;
        if (!move(side, path, to, tree)) return false;
        logged(QStringLiteral("move %1%2 -> %3").arg(kind == Kind::folderMove ? QStringLiteral("folder ") : QString(), path, to));
        return true;
    }
    case Kind::newFolder: {
        const QString path = pick(places) + QStringLiteral("\\g%1").arg(++counter_);
        mkdir(side, path);
        logged(QStringLiteral("new folder %1").arg(path));
        return true;
    }
    }
    return false;
}

}  // namespace iw::test::soak
