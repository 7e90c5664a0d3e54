// The snapshot's named objects over POSIX shared memory (see named_objects.h).
#include "overlay_core/named_objects.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace iw::overlay {

std::string NamedObjectName(const char* what) {
    const char* space = std::getenv(kObjectNamespaceVariable);
    const std::string word = space != nullptr && space[0] != '\0' ? std::string(space) + '-' : std::string();
    return "/inkwarden_tandro-" + std::to_string(getuid()) + '-' + word + "InkwardenSyncOverlay" + what + "V1";
}

namespace {

// An object of ours: owned by this user and open to nobody else.
bool isOurs(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && status.st_uid == getuid() && (status.st_mode & 077) == 0;
}

int openOurs(const std::string& name, int flags) {
    const int descriptor = shm_open(name.c_str(), flags | O_CLOEXEC, 0600);
    if (descriptor >= 0 && !isOurs(descriptor)) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

// The mutex object's bytes: the mutex, and a flag its maker sets once it is initialised.
struct SharedMutex {
    pthread_mutex_t mutex;
    std::atomic<std::uint32_t> ready;
};

timespec deadlineAfter(std::chrono::milliseconds timeout) {
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long nanoseconds = now.tv_nsec + (timeout.count() % 1000) * 1'000'000LL;
    now.tv_sec += static_cast<time_t>(timeout.count() / 1000 + nanoseconds / 1'000'000'000LL);
    now.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000LL);
    return now;
}

// A mapped mutex object. Readers share one per process while its name still names it.
struct MappedMutex {
    int descriptor = -1;
    SharedMutex* shared = nullptr;
    dev_t device = 0;
    ino_t inode = 0;

    MappedMutex() = default;
    MappedMutex(const MappedMutex&) = delete;
    MappedMutex& operator=(const MappedMutex&) = delete;
    ~MappedMutex() {
        if (shared != nullptr) munmap(shared, sizeof(SharedMutex));
        if (descriptor >= 0) close(descriptor);
    }

    // Maps the object open at the descriptor, which it takes over (also when it fails); false when
    // there is none or it is too small to hold the mutex.
    bool map(int opened) {
        descriptor = opened;
        struct stat status {};
        if (descriptor < 0 || fstat(descriptor, &status) != 0 ||
            status.st_size < static_cast<off_t>(sizeof(SharedMutex))) {
            return false;
        }
        device = status.st_dev;
        inode = status.st_ino;
        void* bytes = mmap(nullptr, sizeof(SharedMutex), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
        if (bytes == MAP_FAILED) return false;
        shared = static_cast<SharedMutex*>(bytes);
        return true;
    }
};

// The object that the mutex's name names now, as the file system lists it (glibc keeps POSIX
// shared memory in /dev/shm): one stat, where opening and mapping it anew takes five calls.
bool namesObject(const MappedMutex& object) {
    struct stat status {};
    const std::string path = "/dev/shm" + NamedObjectName("Mutex");
    return stat(path.c_str(), &status) == 0 && status.st_dev == object.device && status.st_ino == object.inode;
}

std::mutex readersMutexLock;
std::shared_ptr<MappedMutex> readersMutex;  // guarded by readersMutexLock

}  // namespace

struct NamedMutex::State {
    std::shared_ptr<MappedMutex> object;
    int writerLock = -1;  // the writer's, held for its life

    ~State() {
        if (writerLock >= 0) close(writerLock);
    }
};

NamedMutex::NamedMutex(std::unique_ptr<State> state) : state_(std::move(state)) {}
NamedMutex::~NamedMutex() = default;

std::unique_ptr<NamedMutex> NamedMutex::Create() {
    auto state = std::make_unique<State>();
    state->writerLock = openOurs(NamedObjectName("Writer"), O_RDWR | O_CREAT);
    if (state->writerLock < 0 || flock(state->writerLock, LOCK_EX | LOCK_NB) != 0) return nullptr;
    // No writer lives: whatever bears the names was left by one that died.
    shm_unlink(NamedObjectName("Mutex").c_str());
    shm_unlink(NamedObjectName("Status").c_str());
    auto object = std::make_shared<MappedMutex>();
    const int descriptor = openOurs(NamedObjectName("Mutex"), O_RDWR | O_CREAT | O_EXCL);
    if (descriptor >= 0 && ftruncate(descriptor, sizeof(SharedMutex)) != 0) {
        close(descriptor);
        return nullptr;
    }
    if (!object->map(descriptor)) return nullptr;
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    const int made = pthread_mutex_init(&object->shared->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    if (made != 0) return nullptr;
    object->shared->ready.store(1, std::memory_order_release);
    state->object = std::move(object);
    return std::make_unique<NamedMutex>(std::move(state));
}

// A reader keeps the object mapped between questions while the name still names it, so a
// question after the first costs one stat instead of opening and mapping the object again.
std::unique_ptr<NamedMutex> NamedMutex::Open() {
    const std::lock_guard guard(readersMutexLock);
    if (!readersMutex || !namesObject(*readersMutex)) {
        readersMutex.reset();
        auto object = std::make_shared<MappedMutex>();
        if (!object->map(openOurs(NamedObjectName("Mutex"), O_RDWR))) return nullptr;
        if (object->shared->ready.load(std::memory_order_acquire) != 1) return nullptr;
        readersMutex = std::move(object);
    }
    auto state = std::make_unique<State>();
    state->object = readersMutex;
    return std::make_unique<NamedMutex>(std::move(state));
}

LockResult NamedMutex::Lock(std::chrono::milliseconds timeout) {
    const timespec deadline = deadlineAfter(timeout);
    pthread_mutex_t* const mutex = &state_->object->shared->mutex;
    const int result = pthread_mutex_timedlock(mutex, &deadline);
    if (result == 0) return LockResult::kAcquired;
    if (result == EOWNERDEAD) {
        pthread_mutex_consistent(mutex);
        return LockResult::kAcquired;
    }
    return result == ETIMEDOUT ? LockResult::kTimedOut : LockResult::kFailed;
}

void NamedMutex::Unlock() { pthread_mutex_unlock(&state_->object->shared->mutex); }

void NamedMutex::Remove() {
    shm_unlink(NamedObjectName("Mutex").c_str());
    if (state_->writerLock >= 0) shm_unlink(NamedObjectName("Writer").c_str());
}

struct NamedMapping::State {
    int descriptor = -1;
    std::uint8_t* view = nullptr;  // a reader's is mapped on first use
    std::size_t size = 0;

    ~State() {
        if (view != nullptr) munmap(view, size);
        if (descriptor >= 0) close(descriptor);
    }
};

NamedMapping::NamedMapping(std::unique_ptr<State> state) : state_(std::move(state)) {}
NamedMapping::~NamedMapping() = default;

// The writer holds the object locked (flock) for as long as it keeps it: a reader that could
// take a lock of its own knows that no writer lives.
std::unique_ptr<NamedMapping> NamedMapping::Create(std::uint32_t size) {
    auto state = std::make_unique<State>();
    shm_unlink(NamedObjectName("Status").c_str());
    state->descriptor = openOurs(NamedObjectName("Status"), O_RDWR | O_CREAT | O_EXCL);
    if (state->descriptor < 0 || flock(state->descriptor, LOCK_EX | LOCK_NB) != 0 ||
        ftruncate(state->descriptor, size) != 0) {
        return nullptr;
    }
    void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, state->descriptor, 0);
    if (view == MAP_FAILED) return nullptr;
    state->view = static_cast<std::uint8_t*>(view);
    state->size = size;
    return std::make_unique<NamedMapping>(std::move(state));
}

std::unique_ptr<NamedMapping> NamedMapping::OpenReadOnly() {
    auto state = std::make_unique<State>();
    state->descriptor = openOurs(NamedObjectName("Status"), O_RDONLY);
    if (state->descriptor < 0) return nullptr;
    const bool writerLives = flock(state->descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    struct stat status {};
    if (!writerLives || fstat(state->descriptor, &status) != 0 || status.st_size <= 0) return nullptr;
    state->size = static_cast<std::size_t>(status.st_size);
    return std::make_unique<NamedMapping>(std::move(state));
}

bool NamedMapping::copyHeader(std::uint8_t* out, std::size_t bytes) const {
    if (state_->view != nullptr) {
        if (bytes > state_->size) return false;
        std::memcpy(out, state_->view, bytes);
        return true;
    }
    return pread(state_->descriptor, out, bytes, 0) == static_cast<ssize_t>(bytes);
}

std::uint8_t* NamedMapping::data() const {
    if (state_->view == nullptr) {
        void* view = mmap(nullptr, state_->size, PROT_READ, MAP_SHARED, state_->descriptor, 0);
        if (view == MAP_FAILED) return nullptr;
        state_->view = static_cast<std::uint8_t*>(view);
    }
    return state_->view;
}

std::size_t NamedMapping::size() const { return state_->size; }

void NamedMapping::Remove() { shm_unlink(NamedObjectName("Status").c_str()); }

void RemoveNamedObjects() {
    for (const char* what : {"Mutex", "Status", "Writer"}) shm_unlink(NamedObjectName(what).c_str());
}

}  // namespace iw::overlay
