#pragma once
// SoakWorld: one sync folder and one fake cloud for a soak run, with every full sync made by the
// sync_soak_runner program in a child process, so a run can be killed anywhere and the next one
// starts from what the disk, the database and the cloud hold.
// - The data folder holds the runner's stores ("state": the signed-in token and the sync root),
//   its XDG data and cache folders (database, trash, transfer cache), "config.json" (every api.*
//   base at the fake cloud) and the sync root "Sync" with its six root folders.
// - Uploads go to an OSS-kind FakeObjectStore on this process's loop, or, with s3, to the real S3
//   peer behind an S3Relay (Node.js needed: see NodeS3Peer::available).
// - run(fault) starts the runner with one fault armed on the fake cloud or the relay and waits
//   for it; a kill fault waits until the request or part is held, kills the child by its pid,
//   then lets the held request go; a part kill stalls the part at the relay, or at the OSS store
//   when the uploads go there. run(fault, extras) also arms a 500 or a cut beside a kill,
//   and requests held without a kill while a step of the caller runs (see RunExtras).
// With IW_SYNC_KEEP=<folder> the data folder is made there and stays (the runner's logs lie in
// "data").
// Paths are record paths ("Note\a\b.txt").

#include "fake_cloud/fake_cloud.h"
#include "s3_relay/s3_relay.h"
#include "test_support/fake_object_store.h"
#include "test_support/node_s3_peer.h"

#include <QByteArray>
#include <QDir>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace iw::test::soak {

enum class Side { local, cloud };

// Path -> bytes for files, folderMark for folders below the roots, ignored names left out.
using Tree = QMap<QString, QByteArray>;
inline const QByteArray folderMark = QByteArrayLiteral("<folder>");

enum class FaultKind { none, status500, cut, killHoldBefore, killHoldAfter, killS3Part };
inline constexpr FaultKind allFaultKinds[] = {FaultKind::none,           FaultKind::status500,     FaultKind::cut,
                                              FaultKind::killHoldBefore, FaultKind::killHoldAfter, FaultKind::killS3Part};
const char* faultName(FaultKind kind);
// The kinds whose child is killed at a held request or part.
bool isKill(FaultKind kind);

struct RunFault {
    FaultKind kind = FaultKind::none;
    fake_cloud::NumberedFault numbered{};  // the request it meets (for the cloud's kinds)
    int part = 2;                          // the multipart upload's part the relay holds
};
QString describe(const RunFault& fault);
// A bound of a child's real time, stretched by how far the machine is over its cores (the last
// minute's load over the number of cores, at most eight times): a child starved by other work is
// not yet a child that hangs.
std::chrono::milliseconds underLoad(std::chrono::milliseconds bound);
// The kinds met at a request of the fake cloud (all but none and the S3 part's kill).
bool isCloudFault(FaultKind kind);
// The fake cloud's numbered fault of a request fault.
fake_cloud::NumberedFault armedOf(const RunFault& fault);

// Requests held without a kill: holds (kinds holdBefore or holdAfter) armed before the run's
// fault, so they come first where both would meet one request. Once one is held, whileHeld is
// called on this process's loop again and again, the request kept waiting, until it answers
// true; then every held request goes on (applied), and so does each later one a hold meets.
struct RunHold {
    std::vector<fake_cloud::NumberedFault> at;
    std::function<bool()> whileHeld;
};

// What a run meets besides its fault (each of a kind of its own, so the fake cloud's counts by
// kind tell which met its request).
struct RunExtras {
    // A 500 or a cut armed with the run's fault (a kill's): whichever request comes first.
    std::optional<RunFault> also;
    // Not with a kill fault, whose wait for a held request it would meet.
    std::optional<RunHold> hold;
};

struct RunOutcome {
    int exitCode = -1;       // -1 when killed or not ended in time
    bool killed = false;
    bool faultMet = false;   // the armed fault met its request or part (never for none)
    bool alsoMet = false;    // the extras' 500 or cut met its request
    bool held = false;       // a hold of the extras met its request
    QByteArray output;       // what the child wrote, its last part
};

// One live record as the runner wrote it after its last successful run.
struct RecordRow {
    QString path;
    QString serverId;
    QString md5;
    bool isFile = true;
};

class SoakWorld {
public:
    SoakWorld(QString runnerProgram, bool s3);
    ~SoakWorld();
    SoakWorld(const SoakWorld&) = delete;
    SoakWorld& operator=(const SoakWorld&) = delete;

    fake_cloud::FakeCloud& cloud() { return cloud_; }
    bool usesS3() const { return relay_ != nullptr; }
    QString dataFolder() const { return folder_.path(); }
    QString diskPath(const QString& path) const;

    Tree localTree() const;
    Tree cloudTree();
    // The bytes in the local trash and in the cloud's recycle bin.
    std::vector<QByteArray> trashed();
    std::vector<RecordRow> records() const;

    RunOutcome run(const RunFault& fault, const RunExtras& extras = {});
    // Called again and again while a run's child runs (none: nothing), on this process's loop.
    void setDuringRun(std::function<void()> step) { duringRun_ = std::move(step); }

private:
    QByteArray cloudBytes(const fake_cloud::CloudModel& model, const fake_cloud::DriveEntry& entry) const;

    QTemporaryDir folder_{qEnvironmentVariableIsSet("IW_SYNC_KEEP") ? qEnvironmentVariable("IW_SYNC_KEEP") + QStringLiteral("/soak-XXXXXX")
                                                                    : QDir::tempPath() + QStringLiteral("/soak-XXXXXX")};
    QString runner_;
    QString leakRules_;  // the child's LSAN_OPTIONS
    fake_cloud::FakeCloud cloud_;
    std::unique_ptr<FakeObjectStore> ossStore_;
    std::unique_ptr<NodeS3Peer> s3Peer_;
    std::unique_ptr<S3Relay> relay_;
    std::function<void()> duringRun_;
};

}  // namespace iw::test::soak
