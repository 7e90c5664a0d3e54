/*
 * Makes the new contents of a path in a neighbouring file and swaps them in with one rename, so
 * the path holds either the old file or the finished new one. The sibling is claimed, filled by
 * the caller's writer, synced, reopened to compare its page count with the expected one, and shown
 * to an optional hook before the rename. This order matters: nothing may touch the path until the
 * checks have passed. The hook is process-wide state, held in an atomic that each write reads
 * once.
 */
#include "sibling_write.h"

#include "export_frame.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace pdf_engine {
namespace {

std::atomic<BeforeRenameHook> beforeRename{nullptr};

// The second attempt is there for a leftover sibling: the first open meets EEXIST, the file is
// unlinked, and the next open creates it. An error other than EEXIST, such as ENOENT for a missing
// folder, gives up at once.
bool claimSibling(const std::string& sibling) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) return ::close(fd) == 0;
        if (errno != EEXIST || ::unlink(sibling.c_str()) != 0) return false;
    }
    return false;
}

bool syncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    // close comes first in the condition, so the descriptor is released even when fsync failed.
    return ::close(fd) == 0 && synced;
}

// The folder part, for the directory sync: "a.pdf" gives ".", "/a.pdf" gives "/", and "/x/a.pdf"
// gives "/x".
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Gives -1 when the file cannot be opened or counted. The document pointer lives outside the
// attempt so that it can be dropped if counting raises after the open.
int countPagesOf(fz_context* ctx, const char* path) {
    fz_document* written = nullptr;
    int pages = -1;
    EngineCall call(ctx);
    call.attempt([&] {
        written = fz_open_document(ctx, path);
        pages = fz_count_pages(ctx, written);
    });
    dropWith(ctx, written, fz_drop_document);
    return pages;
}

}  // namespace

void setBeforeRenameHook(BeforeRenameHook hook) { beforeRename = hook; }

WriteOutcome writeThroughSibling(fz_context* ctx, const std::string& path, int expectedPages, SiblingWriter writer,
                                 void* data, std::string& message) {
    const std::string sibling = path + ".update";
    if (!claimSibling(sibling)) return WriteOutcome::NotCreated;
    auto fail = [&](const char* reason) {
        // The reason is copied before unlink runs, since unlink may change errno and the text that
        // strerror returned.
        message = reason;
        ::unlink(sibling.c_str());
        return WriteOutcome::Failed;
    };
    EngineCall call(ctx);
    if (!call.attempt([&] { writer(ctx, sibling.c_str(), data); })) return fail(call.message());
    if (!syncPath(sibling, O_RDONLY)) return fail(std::strerror(errno));
    const int pages = countPagesOf(ctx, sibling.c_str());
    if (pages != expectedPages) return fail("written file does not read back");
    // One load serves both the null test and the call, so a hook cleared on another thread in
    // between cannot make this a call through null.
    const BeforeRenameHook hook = beforeRename;
    if (hook && !hook(sibling.c_str())) return fail("write stopped before the rename");
    if (::rename(sibling.c_str(), path.c_str()) != 0) return fail(std::strerror(errno));
    // The rename stands once the folder is on disk; a folder that cannot be synced loses nothing.
    syncPath(folderOf(path), O_RDONLY | O_DIRECTORY);
    return WriteOutcome::Written;
}

}  // namespace pdf_engine
