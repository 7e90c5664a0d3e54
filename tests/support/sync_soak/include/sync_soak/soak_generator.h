#pragma once
// The changes of one soak seed. The seed gives the plan (how many files, whether two of them are
// big, each round's number of changes per side and its fault) and, with the trees the sides hold,
// every change: the same seed over the same engine replays the same change log.
// - writeFirstTree: 20 to 60 files over the six roots and a few folders, most on the local side
//   and the rest in the cloud; random bytes up to 64 KiB (in one seed of ten two files of
//   17 MiB); documents with their ".mark"; local files under ignored names (".DS_Store", …).
// - makeChanges: 1 to 8 changes on each side: create, modify, delete, rename, move to another
//   folder, case-only rename, new folder, folder moved with its children, folder deleted. A
//   round whose fault holds a part of a multipart upload also writes a big local file.
// The ledger keeps what the checks need: every version (content) the sides held at the round's
// start or the generator wrote in it, the names it went by, and whether the generator wrote over
// it or removed it from every side that held it.

#include "sync_soak/soak_world.h"

#include <QSet>
#include <QStringList>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace iw::test::soak {

inline constexpr int soakRounds = 3;

struct RoundPlan {
    int localChanges = 1;
    int cloudChanges = 1;
    RunFault fault{};
};

struct SeedPlan {
    int files = 20;
    bool bigFiles = false;
    std::vector<RoundPlan> rounds;
    // A round holds a part of a multipart upload: the seed's uploads go to the S3 peer.
    bool needsS3() const;
};

// The plan of a seed; without the S3 peer (s3 false) a part hold becomes a hold after the model.
SeedPlan planOf(std::uint64_t seed, bool s3);

// One content and what became of it in the current round.
struct Version {
    QSet<QString> names;      // the file names it went by
    QSet<int> heldBy;         // the sides (Side as int) that held it at the start or got it written
    QSet<int> removedBy;      // the sides the generator deleted it from
    bool writtenOver = false;  // the generator wrote other bytes over it
    // The generator meant it to go: written over, or deleted from every side that held it.
    bool superseded() const;
};

class Ledger {
public:
    // Forgets the last round; takes the versions both trees hold now.
    void startRound(const Tree& local, const Tree& cloud);
    void wrote(Side side, const QString& path, const QByteArray& bytes, const QByteArray* replaced);
    void removed(Side side, const QByteArray& bytes);
    // The file at from in tree renamed or moved to to; a document's mark may end under the
    // companion of the document's new name, as the sync takes it along.
    void moved(const Tree& tree, const QString& from, const QString& to);

    // By MD5 (hex).
    const std::map<QByteArray, Version>& round() const { return round_; }
    // The names a version may end under: its own and those of the versions of the same file
    // (the one it was written over, the ones written over it), as either side may move a file
    // the other side edits.
    QSet<QString> namesOf(const QByteArray& md5) const;
    // The versions of the same file as md5's (itself included): the one it was written over, the
    // ones written over it, and theirs.
    QSet<QByteArray> versionsOfFile(const QByteArray& md5) const;
    // The MD5 of every content either side held at a round's start or the generator wrote.
    const QSet<QByteArray>& everHeld() const { return everHeld_; }

private:
    Version& versionOf(const QByteArray& bytes);
    std::map<QByteArray, Version> round_;
    std::multimap<QByteArray, QByteArray> sameFile_;  // both ways
    QSet<QByteArray> everHeld_;
};

QByteArray md5Hex(const QByteArray& bytes);

class SoakGenerator {
public:
    SoakGenerator(SoakWorld& world, std::uint64_t seed, SeedPlan plan);

    const SeedPlan& plan() const { return plan_; }
    void writeFirstTree();
    // The round's changes; the last heldBack of its cloud changes wait for makeHeldBack (the
    // reliability check makes them while a request is held).
    void makeChanges(int round, int heldBack = 0);
    // The cloud changes makeChanges held back (none: nothing); answers how many it made.
    int makeHeldBack();
    Ledger& ledger() { return ledger_; }
    // Every change made so far, one line each, with the rounds and their faults.
    QStringList& log() { return log_; }

private:
    enum class Kind { create, modify, remove, rename, move, caseRename, newFolder, folderMove, folderRemove };

    void change(Side side);
    bool apply(Side side, Kind kind, const Tree& tree);
    // The verbs on either side. The engine runs meanwhile: an entry it moved or removed since the
    // tree was read is not there to remove or move, and the verb answers false, nothing changed.
    void write(Side side, const QString& path, const QByteArray& bytes, const QByteArray* replaced);
    bool remove(Side side, const QString& path, const Tree& tree);
    bool move(Side side, const QString& from, const QString& to, const Tree& tree);
    void mkdir(Side side, const QString& path);
    Tree treeOf(Side side);

    QByteArray randomBytes(qint64 size);
    qint64 smallSize();
    int below(int bound);
    QString newFileName(const QString& folder);
    QString pick(const QStringList& list);

    SoakWorld& world_;
    SeedPlan plan_;
    std::mt19937_64 random_;
    int counter_ = 0;
    int heldBack_ = 0;
    qint64 fileSecond_ = 0;
    Ledger ledger_;
    QStringList log_;
};

}  // namespace iw::test::soak
