// The snapshot's named objects over POSIX shared memory (see named_objects.h).
#include "overlay_core/named_objects.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace iw::overlay {
namespace {

std::string objectName(const char* what) {
    return "/inkwarden_tandro-" + std::to_string(getuid()) + "-InkwardenSyncOverlay" + what + "V1";
}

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

}  // namespace

struct NamedMutex::State {
    int descriptor = -1;
    SharedMutex* shared = nullptr;
    int writerLock = -1;  // the writer's, held for its life

    ~State() {
        if (shared != nullptr) munmap(shared, sizeof(SharedMutex));
        if (descriptor >= 0) close(descriptor);
        if (writerLock >= 0) close(writerLock);
    }
};

NamedMutex::NamedMutex(std::unique_ptr<State> state) : state_(std::move(state)) {}
NamedMutex::~NamedMutex() = default;

std::unique_ptr<NamedMutex> NamedMutex::Create() {
    auto state = std::make_unique<State>();
    state->writerLock = openOurs(objectName("Writer"), O_RDWR | O_CREAT);
    if (state->writerLock < 0 || flock(state->writerLock, LOCK_EX | LOCK_NB) != 0) return nullptr;
    // No writer lives: whatever bears the names was left by one that died.
    shm_unlink(objectName("Mutex").c_str());
    shm_unlink(objectName("Status").c_str());
    state->descriptor = openOurs(objectName("Mutex"), O_RDWR | O_CREAT | O_EXCL);
    if (state->descriptor < 0 || ftruncate(state->descriptor, sizeof(SharedMutex)) != 0) return nullptr;
    void* bytes = mmap(nullptr, sizeof(SharedMutex), PROT_READ | PROT_WRITE, MAP_SHARED, state->descriptor, 0);
    if (bytes == MAP_FAILED) return nullptr;
    state->shared = static_cast<SharedMutex*>(bytes);
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    const int made = pthread_mutex_init(&state->shared->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    if (made != 0) return nullptr;
    state->shared->ready.store(1, std::memory_order_release);
    return std::make_unique<NamedMutex>(std::move(state));
}

std::unique_ptr<NamedMutex> NamedMutex::Open() {
    auto state = std::make_unique<State>();
    state->descriptor = openOurs(objectName("Mutex"), O_RDWR);
    struct stat status {};
    if (state->descriptor < 0 || fstat(state->descriptor, &status) != 0 ||
        status.st_size < static_cast<off_t>(sizeof(SharedMutex))) {
        return nullptr;
    }
    void* bytes = mmap(nullptr, sizeof(SharedMutex), PROT_READ | PROT_WRITE, MAP_SHARED, state->descriptor, 0);
    if (bytes == MAP_FAILED) return nullptr;
    state->shared = static_cast<SharedMutex*>(bytes);
    if (state->shared->ready.load(std::memory_order_acquire) != 1) return nullptr;
    return std::make_unique<NamedMutex>(std::move(state));
}

LockResult NamedMutex::Lock(std::chrono::milliseconds timeout) {
    const timespec deadline = deadlineAfter(timeout);
    const int result = pthread_mutex_timedlock(&state_->shared->mutex, &deadline);
    if (result == 0) return LockResult::kAcquired;
    if (result == EOWNERDEAD) {
        pthread_mutex_consistent(&state_->shared->mutex);
        return LockResult::kAcquired;
    }
    return result == ETIMEDOUT ? LockResult::kTimedOut : LockResult::kFailed;
}

void NamedMutex::Unlock() { pthread_mutex_unlock(&state_->shared->mutex); }

void NamedMutex::Remove() {
    shm_unlink(objectName("Mutex").c_str());
    if (state_->writerLock >= 0) shm_unlink(objectName("Writer").c_str());
}

struct NamedMapping::State {
    int descriptor = -1;
    std::uint8_t* view = nullptr;
    std::size_t size = 0;

    ~State() {
        if (view != nullptr) munmap(view, size);
        if (descriptor >= 0) close(descriptor);
    }
};

NamedMapping::NamedMapping(std::unique_ptr<State> state) : state_(std::move(state)) {}
NamedMapping::~NamedMapping() = default;

std::unique_ptr<NamedMapping> NamedMapping::Create(std::uint32_t size) {
    auto state = std::make_unique<State>();
    shm_unlink(objectName("Status").c_str());
    state->descriptor = openOurs(objectName("Status"), O_RDWR | O_CREAT | O_EXCL);
    if (state->descriptor < 0 || ftruncate(state->descriptor, size) != 0) return nullptr;
    void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, state->descriptor, 0);
    if (view == MAP_FAILED) return nullptr;
    state->view = static_cast<std::uint8_t*>(view);
    state->size = size;
    return std::make_unique<NamedMapping>(std::move(state));
}

std::unique_ptr<NamedMapping> NamedMapping::OpenReadOnly() {
    // A writer holds its lock for its life: one that can be taken means there is none.
    const int writer = openOurs(objectName("Writer"), O_RDONLY);
    if (writer < 0) return nullptr;
    const bool writerLives = flock(writer, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(writer);
    if (!writerLives) return nullptr;

    auto state = std::make_unique<State>();
    state->descriptor = openOurs(objectName("Status"), O_RDONLY);
    struct stat status {};
    if (state->descriptor < 0 || fstat(state->descriptor, &status) != 0 || status.st_size <= 0) return nullptr;
    void* view = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_SHARED, state->descriptor, 0);
    if (view == MAP_FAILED) return nullptr;
    state->view = static_cast<std::uint8_t*>(view);
    state->size = static_cast<std::size_t>(status.st_size);
    return std::make_unique<NamedMapping>(std::move(state));
}

std::uint8_t* NamedMapping::data() const { return state_->view; }
std::size_t NamedMapping::size() const { return state_->size; }

void NamedMapping::Remove() { shm_unlink(objectName("Status").c_str()); }

}  // namespace iw::overlay
