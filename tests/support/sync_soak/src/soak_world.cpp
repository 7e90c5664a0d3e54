/*
 * Builds a closed world in a temporary folder for the sync runner, a child process: a fake cloud,
 * one object store, a configuration and the stored sign-in. Completed uploads are copied from the
 * object store into the cloud model. run arms the faults, starts the child, polls until it ends or
 * has to be killed, and then disarms what is left for the next run. The tree, trash and record
 * readers show both sides in one form, with paths written with "\\" and whole contents as values.
 */
#include "sync_soak/soak_world.h"

#include "sync_soak/child_leak_rules.h"

#include "new_sync/net/cloud_path_mapping.h"
#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/sync_paths.h"
#include "sync_tree/sync_tree.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include "core/clock.h"
#include "core/iw_error.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/key_value_store.h"
#include "lib_base/settings_service.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace iw::test::soak {
namespace {

using fake_cloud::CloudModel;
using fake_cloud::DriveEntry;

// Limits for the child's work and for its end, both stretched by underLoad to at most eight times:
// 240 seconds can become 1920.
constexpr std::chrono::seconds runBound(240);
constexpr std::chrono::seconds endBound(30);

// Bytes of the child's output that are kept, counted from the end, where a failure shows.
constexpr qsizetype outputKept = 6000;

// A file that can't be opened reads as empty, the same as an empty file.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files and folders below a folder as relative paths with "\\", and their bytes.
Tree treeBelow(const QString& top, bool keepFolders) {
    Tree tree;
    QDirIterator it(top, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString disk = it.next();
        // Skips the folder and the slash after it: below "/t/Sync", the file "/t/Sync/Note/a.txt"
        // becomes "Note\a.txt".
        const QString path = disk.mid(top.size() + 1).replace(QLatin1Char('/'), QLatin1Char('\\'));
        if (it.fileInfo().isDir()) {
            // Without keepFolders just the folder entries are dropped; the files inside them are
            // still listed.
            if (keepFolders) tree.insert(path, folderMark);
        } else {
            tree.insert(path, readFile(disk));
        }
    }
    return tree;
}

}  // namespace

// Stretches a time limit by the load per core, between 1 and 8 times. A load of 12 on 4 cores
// makes 240 seconds 720; an idle machine or a failed reading leaves the limit as it is.
std::chrono::milliseconds underLoad(std::chrono::milliseconds bound) {
    double load = 0;
    // hardware_concurrency may return 0 when the number is unknown, which would make the division
    // below meaningless.
    const double cores = std::max(1u, std::thread::hardware_concurrency());
    const double factor = getloadavg(&load, 1) == 1 ? std::clamp(load / cores, 1.0, 8.0) : 1.0;
    return std::chrono::milliseconds(static_cast<std::int64_t>(static_cast<double>(bound.count()) * factor));
}

// A stalled part is the work of the relay or the object store, so it is not armed in the cloud.
bool isCloudFault(FaultKind kind) { return kind != FaultKind::none && kind != FaultKind::killS3Part; }

// Keeps the request's number, method and path and sets the kind the cloud understands. Ask
// isCloudFault first: the default branch would turn none and killS3Part into a hold as well.
fake_cloud::NumberedFault armedOf(const RunFault& fault) {
    fake_cloud::NumberedFault numbered = fault.numbered;
    using Kind = fake_cloud::NumberedFault::Kind;
    switch (fault.kind) {
    case FaultKind::status500: numbered.kind = Kind::status; numbered.status = 500; break;
    case FaultKind::cut: numbered.kind = Kind::cut; break;
    case FaultKind::killHoldBefore: numbered.kind = Kind::holdBefore; break;
    default: numbered.kind = Kind::holdAfter; break;
    }
    return numbered;
}

// For these kinds run ends the child with SIGKILL as soon as the hold is seen.
bool isKill(FaultKind kind) {
    return kind == FaultKind::killHoldBefore || kind == FaultKind::killHoldAfter || kind == FaultKind::killS3Part;
}

const char* faultName(FaultKind kind) {
    switch (kind) {
    case FaultKind::none: return "none";
    case FaultKind::status500: return "status 500";
    case FaultKind::cut: return "cut";
    case FaultKind::killHoldBefore: return "kill while held before the model";
    case FaultKind::killHoldAfter: return "kill while held after the model";
    case FaultKind::killS3Part: return "kill while a part of a multipart upload is held";
    }
    return "?";
}

// Gives texts such as "status 500 at request 7 of any route"; for a stalled part the number at the
// end is the part.
QString describe(const RunFault& fault) {
    QString text = QString::fromLatin1(faultName(fault.kind));
    if (fault.kind == FaultKind::none) return text;
    if (fault.kind == FaultKind::killS3Part) return text + QStringLiteral(" %1").arg(fault.part);
    const std::string& path = fault.numbered.path;
    return text + QStringLiteral(" at request %1 of %2").arg(fault.numbered.k).arg(path.empty() ? QStringLiteral("any route")
                                                                                                  : QString::fromStdString(path));
}

// Sets up exactly one store: the S3 peer behind its relay if asked for and available, otherwise
// the OSS store. Later code tests one pointer and then uses the other unchecked, so this has to
// stay so. A step that fails throws.
SoakWorld::SoakWorld(QString runnerProgram, bool s3) : runner_(std::move(runnerProgram)) {
    if (!folder_.isValid()) throw std::runtime_error("no temporary folder");
    // Setting this variable keeps the folder after the run, so its trees and records can be looked
    // at.
    folder_.setAutoRemove(!qEnvironmentVariableIsSet("IW_SYNC_KEEP"));
    SyncTree tree(folder_.filePath(QStringLiteral("Sync")));
    const std::string token = cloud_.withModel([](CloudModel& model) {
        model.seedSyncRoots();
        fake_cloud::CloudUser& user = model.addUser({.email = "soak@example.test", .userName = "Soak", .fileServer = "oss"});
        return model.issueToken(user.userId);
    });
    if (s3 && NodeS3Peer::available()) {
        s3Peer_ = std::make_unique<NodeS3Peer>();
        relay_ = std::make_unique<S3Relay>("127.0.0.1", s3Peer_->port());
        // The cloud serves downloads and copies from its model: each stored object is put there.
        relay_->setObserver([this](const RelayedRequest& request) {
            // A PUT with an uploadId is a single part and is passed over; the object is copied
            // when the POST that completes the upload succeeds.
            const bool whole = request.method == "PUT" && request.query("uploadId").empty();
            const bool completed = request.method == "POST" && !request.query("uploadId").empty();
            if (request.status != 200 || !(whole || completed)) return;
            // Turns the request target back into the key the model uses: the query and the bucket
            // go and percent codes are decoded, so "a%20b?x=1" after the bucket gives "a b".
            std::string key = request.target.substr(0, request.target.find('?'));
            const std::string bucketPrefix = std::string("/") + S3TestAccount::bucket + "/";
            if (key.rfind(bucketPrefix, 0) == 0) key = key.substr(bucketPrefix.size());
            key = QUrl::fromPercentEncoding(QByteArray::fromStdString(key)).toStdString();
            if (const std::optional<QByteArray> bytes = s3Peer_->object(key))
                cloud_.withModel([&](CloudModel& model) { model.objects[key] = bytes->toStdString(); });
        });
        cloud_.withModel([this](CloudModel& model) {
            model.upload.fileServer = model.upload.apiServer = "1";
            // The child is given the relay's origin, not the peer's, so that uploads pass the
            // place that can stall them and that watches them.
            model.upload.s3 = {relay_->origin(), S3TestAccount::bucket, S3TestAccount::accessKeyId, S3TestAccount::secret};
        });
    } else {
        // The store checks the date of each request against the real clock the child runs on.
        ossStore_ = std::make_unique<FakeObjectStore>(iw::clock());
        ossStore_->addAccessKey("oss-test-id", "oss-test-secret");
        ossStore_->setObserver([this](const StoreRequest& request) {
            // As with S3, single parts are passed over until the upload is complete.
            const bool whole = request.method == "PUT" && request.partNumber() == 0;
            if (request.status != 200 || !(whole || request.isComplete())) return;
            if (const std::optional<QByteArray> bytes = ossStore_->object(request.bucket, request.key))
                cloud_.withModel([&](CloudModel& model) { model.objects[request.key] = bytes->toStdString(); });
        });
        cloud_.withModel([](CloudModel& model) {
            model.upload.fileServer = model.upload.apiServer = "0";
            model.upload.oss = {"test-bucket", "oss.example.test", "oss-test-id", "oss-test-secret"};
        });
    }
    const std::string base = cloud_.baseUrl().toStdString();
    nlohmann::json config;
    // All four addresses lead to the fake cloud, so the child stays in it whichever it picks.
    for (const char* index : {"prodCnUrl", "prodComUrl", "testCnUrl", "testComUrl"}) config[std::string("api.") + index] = base;
    QFile file(folder_.filePath(QStringLiteral("config.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(config.dump())) < 0)
        throw std::runtime_error("cannot write the configuration");
    // Closing writes out what is still buffered, before a child reads the file.
    file.close();

    // The runner's stores: the token and the sync root (kept per user, so the sign-in is
    // registered meanwhile), saved before any child reads them.
    const QString state = folder_.filePath(QStringLiteral("state"));
    DependencyRegistry& registry = DependencyRegistry::instance();
    const std::shared_ptr<AuthService> auth = registry.put(std::make_shared<AuthService>(state));
    runTask(auth->init());
    runTask(auth->setToken(QString::fromStdString(token)).wait());
    SettingsService settings(state);
    runTask(settings.init());
    runTask(settings.setRootPath(tree.root()).wait());
    // Both boxes are waited for, since the child is another process and sees just what has reached
    // the disk.
    runTask(auth->userBox().lastSave().wait());
    runTask(settings.settingsBox().lastSave().wait());
    // The registry is shared by the whole process, so the sign-in registered for the settings is
    // taken out again and the open stores are forgotten.
    registry.remove<AuthService>({}, RemoveMode::force);
    KeyValueStore::forgetOpenStoresForTests();
    leakRules_ = writeChildLeakRules(folder_.path());
}

// Lets a part that is still stalled go on before the members are destroyed.
SoakWorld::~SoakWorld() {
    if (relay_) relay_->releaseStalled();
}

// The reverse of the paths in localTree: "Note\a.txt" becomes "Sync/Note/a.txt" in the temporary
// folder.
QString SoakWorld::diskPath(const QString& path) const {
    return folder_.filePath(QStringLiteral("Sync/") + QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

// Leaves out entries directly in the sync folder, the roots among them, and filtered names;
// cloudTree does the same, so the two can be compared.
Tree SoakWorld::localTree() const {
    Tree tree;
    const Tree all = treeBelow(folder_.filePath(QStringLiteral("Sync")), true);
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (!it.key().contains(QLatin1Char('\\')) || file_sync::isFilter(it.key())) continue;
        tree.insert(it.key(), it.value());
    }
    return tree;
}

// Looks in the model first and in the object store second. Bytes found in neither give an empty
// array, so a lost object looks like an empty file.
QByteArray SoakWorld::cloudBytes(const CloudModel& model, const DriveEntry& entry) const {
    const auto stored = model.objects.find(entry.objectKey);
    if (stored != model.objects.end()) return QByteArray::fromStdString(stored->second);
    std::optional<QByteArray> bytes = ossStore_ ? ossStore_->object("test-bucket", entry.objectKey) : s3Peer_->object(entry.objectKey);
    return bytes.value_or(QByteArray());
}

Tree SoakWorld::cloudTree() {
    Tree tree;
    cloud_.withModel([&](CloudModel& model) {
        for (const DriveEntry& entry : model.entries) {
            const QString cloudPath = QString::fromStdString(model.pathOf(entry));
            QString path;
            try {
                path = file_sync::cloud_paths::cloudPath2PlatformPath(cloudPath);
            } catch (const IwError&) {
                path = cloudPath;  // an unsafe name shows as the cloud has it
            }
            if (!path.contains(QLatin1Char('\\')) || file_sync::localRoots().contains(path) || file_sync::isFilter(path)) continue;
            tree.insert(path, entry.isFolder ? folderMark : cloudBytes(model, entry));
        }
    });
    return tree;
}

// Contents from the local trash and the cloud's recycle bin, without paths. Equal contents appear
// once for each copy. Local deletions by the generator are not here, as they bypass the trash.
std::vector<QByteArray> SoakWorld::trashed() {
    std::vector<QByteArray> found;
    const Tree local = treeBelow(folder_.filePath(QStringLiteral("data/Trash/files")), false);
    for (const QByteArray& bytes : local) found.push_back(bytes);
    cloud_.withModel([&](CloudModel& model) {
        for (const DriveEntry& entry : model.recycleBin)
            if (!entry.isFolder) found.push_back(cloudBytes(model, entry));
    });
    return found;
}

std::vector<RecordRow> SoakWorld::records() const {
    const QByteArray text = readFile(folder_.filePath(QStringLiteral("records.json")));
    // Parsing without exceptions makes a missing or broken file a discarded value, which is not an
    // array, so the result is an empty list.
    const nlohmann::json rows = nlohmann::json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    std::vector<RecordRow> found;
    if (!rows.is_array()) return found;
    const auto field = [](const nlohmann::json& row, const char* key) {
        const auto it = row.find(key);
        return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    for (const nlohmann::json& row : rows) {
        const QString path = field(row, "path");
        if (path.isEmpty()) continue;
        const auto isFile = row.find("isFile");
        // A row without a boolean isFile counts as a file.
        found.push_back({path, field(row, "serverId"), field(row, "lastMd5"), isFile == row.end() || !isFile->is_boolean() || isFile->get<bool>()});
    }
    return found;
}

// Arms the faults, runs the child once and clears up. A nonzero exit code is returned in the
// outcome, while a child that doesn't start or doesn't end in time throws.
RunOutcome SoakWorld::run(const RunFault& fault, const RunExtras& extras) {
    const bool kills = isKill(fault.kind);
    // Both work through held requests: the kill would strike at the request that is held for the
    // step.
    if (kills && extras.hold) throw std::logic_error("a run with a kill holds no request for a step");
    // armedOf can only express faults of requests; none or a stalled part would come out as a
    // hold.
    if (extras.also && !isCloudFault(extras.also->kind)) throw std::logic_error("the second fault of a run is a request's");
    // The holds first: where a hold and the fault meet one request, the hold takes it.
    if (extras.hold)
        for (const fake_cloud::NumberedFault& at : extras.hold->at) cloud_.setNumberedFault(at);
    const bool cloudFault = isCloudFault(fault.kind);
    if (cloudFault) cloud_.setNumberedFault(armedOf(fault));
    if (extras.also) cloud_.setNumberedFault(armedOf(*extras.also));
    // The cloud's count of fired faults goes on from run to run, so it is read before the child
    // starts and compared after it ends.
    const auto fired = [&](const std::optional<RunFault>& armed) {
        return armed && isCloudFault(armed->kind) ? cloud_.firedNumbered(armedOf(*armed).kind) : 0;
    };
    const std::optional<RunFault> own = cloudFault ? std::optional(fault) : std::nullopt;
    const int ownFiredBefore = fired(own);
    const int alsoFiredBefore = fired(extras.also);
    // The part is stalled by the relay before the S3 peer, or by the OSS store itself.
    if (fault.kind == FaultKind::killS3Part && relay_) relay_->stallPart(fault.part, 1024 * 1024);
    if (fault.kind == FaultKind::killS3Part && ossStore_) ossStore_->stallPart(fault.part, 256 * 1024);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("INKWARDEN_CONFIG"), folder_.filePath(QStringLiteral("config.json")));
    environment.insert(QStringLiteral("LSAN_OPTIONS"), leakRules_);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{folder_.path()};
    // With S3 this argument is left out, as the cloud model already carries the relay's origin.
    if (ossStore_) arguments << ossStore_->origin();
    RunOutcome outcome;
    const auto keepOutput = [&] {
        outcome.output += child.readAll();
        if (outcome.output.size() > outputKept) outcome.output = outcome.output.right(outputKept);
    };
    child.start(runner_, arguments);
    if (!child.waitForStarted(30000)) throw std::runtime_error("the runner did not start");

    // The signal to kill the child. In a run with a hold for a step, kills is false, so the held
    // request doesn't end the child.
    const auto held = [&] {
        if (fault.kind == FaultKind::killS3Part) return relay_ ? relay_->isStalled() : ossStore_->isStalled();
        return kills && cloud_.heldNumbered() > 0;
    };
    bool stepDone = false;
    const auto holdStep = [&] {
        if (!extras.hold || cloud_.heldNumbered() == 0) return;
        outcome.held = true;
        // Asked again on each poll until it returns true. From then on stepDone stays set, and
        // later requests that are held are released at once.
        if (!stepDone) stepDone = extras.hold->whileHeld();
        if (stepDone) cloud_.releaseNumbered(true);
    };
    // The result is not used: if the time runs out, the wait for the end below kills the child and
    // throws.
    waitUntil([&] {
        keepOutput();
        if (duringRun_ && child.state() != QProcess::NotRunning) duringRun_();
        holdStep();
        return child.state() == QProcess::NotRunning || held();
    }, underLoad(runBound));
    if (held()) {
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        outcome.killed = true;
        outcome.faultMet = true;
    }
    if (!waitUntil([&] {
            keepOutput();
            return child.state() == QProcess::NotRunning;
        }, underLoad(endBound))) {
        child.kill();
        child.waitForFinished(10000);
        throw std::runtime_error("the runner did not end: " + outcome.output.toStdString());
    }
    // Picks up what the child wrote between the last poll and its end.
    keepOutput();
    // A killed or crashed child has no exit code of its own, so the outcome keeps its default.
    if (!outcome.killed && child.exitStatus() == QProcess::NormalExit) outcome.exitCode = child.exitCode();
    // A held request goes on: one held before the model never reaches it, one after was applied.
    if (cloudFault || extras.also || extras.hold) {
        if (!outcome.faultMet) outcome.faultMet = fired(own) > ownFiredBefore;
        outcome.alsoMet = fired(extras.also) > alsoFiredBefore;
        cloud_.releaseNumbered(fault.kind != FaultKind::killHoldBefore);
        // Faults that no request met are dropped too, or they would strike in the next run.
        cloud_.clearNumbered();
    }
    if (relay_) {
        relay_->clearHolds();
        relay_->releaseStalled();
    }
    if (ossStore_) ossStore_->stallPart(0, 0);  // a stall no part met is not left for the next run
    return outcome;
}

}  // namespace iw::test::soak
