/*
 * Offers three copies of different reach: a whole file replaced through replaceWithCopy, a
 * length-prefixed block written into an open stream, and the end of an older copy rewritten in
 * place. For the last, syncFileTail opens and measures both files and copyTail compares the
 * lengths and copies. The first two log the time they took, whether they succeed or not.
 */
#include "IwProcess/iwprocessglobal/file_copy.h"

#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/chunk_copy.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/sibling_replace.h"

namespace notecore {
namespace {

using container::kLengthWordSpan;

// The tail copy from start, once both files are open and measured.
int copyTail(IwStream& source, std::int64_t sourceLength, IwStream& destination, std::int64_t destinationLength) {
    if (sourceLength < destinationLength) {
        NOTE_LOG(ERROR) << "src fileLen is less than dest fileLen";
        return kSyncTailFailed;
    }
    // Only the lengths are compared, never the content, so equal lengths end the call before a
    // byte is written.
    if (sourceLength == destinationLength) {
        NOTE_LOG(INFO) << "same file length, return true directly";
        return kSyncTailNothingToDo;
    }
    // The last four bytes of the destination are its old footer offset, which the source has
    // rewritten.
    const std::int64_t start =
        destinationLength > kLengthWordSpan ? destinationLength - kLengthWordSpan : destinationLength;
    // For a destination of 1000 bytes and a source of 1500, start is 996 and 504 bytes are copied,
    // to the same offset they have in the source. A destination of four bytes or fewer is not
    // stepped back into: start is then its length.
    NOTE_LOG(INFO) << "sync length :" << sourceLength - start;
    if (!copyChunks(source.get(), start, destination, start, sourceLength - start, WritePosition::Anywhere))
        return kSyncTailFailed;
    // A failed close of the source must not keep the destination from being flushed and synced, so
    // its result is only kept here and decides the return value at the end.
    const bool sourceClosed = closeOrLog(source);
    if (!iwfclose(destination, kFlushSyncClose)) {
        NOTE_LOG(ERROR) << "fclose error";
        return kSyncTailFailed;
    }
    return sourceClosed ? kSyncTailCopied : kSyncTailFailed;
}

}  // namespace

bool copyFile(const char* source, const char* destination) {
    const WallTime start = noteClock().now();
    const bool copied = replaceWithCopy(source, destination, {}) == ReplaceOutcome::Replaced;
    NOTE_LOG(INFO) << log::costTime("copyFile", start);
    return copied;
}

bool copyFileToSpecifiedSite(IwStream& source, IwStream& destination, std::int64_t site) {
    const WallTime start = noteClock().now();
    // The steps run inside a lambda so that each early return still reaches the cost line below.
    const bool copied = [&] {
        if (site <= 0) {
            NOTE_LOG(ERROR) << "para iSpecifiedSite error." << site;
            return false;
        }
        if (!source) {
            NOTE_LOG(ERROR) << "rp error";
            return false;
        }
        if (!destination) {
            NOTE_LOG(ERROR) << "fp error";
            return false;
        }
        // The source is measured before the destination is touched, and the length written is also
        // the number of bytes to copy. At site 200 with a source of 300 bytes, the word takes 200
        // to 203 and the content 204 to 503.
        const auto length = streamLength(source.get());
        return length &&
               seekOrLog(destination.get(), static_cast<long>(site), SEEK_SET, "fseek failed-----errno:",
                         log::ErrmsgLabel::Plain) &&
               writeLengthWord(destination, *length, WritePosition::AfterStart) &&
               copyChunks(source.get(), 0, destination, site + kLengthWordSpan, *length, WritePosition::AfterStart);
    }();
    NOTE_LOG(INFO) << log::costTime("copyFileToSpecifiedSite", start);
    return copied;
}

int syncFileTail(const char* source, const char* destination) {
    // The mode "rb+" keeps the bytes already there, which the tail copy relies on, since it writes
    // only from near the old end.
    IwStream output = iwfopen(destination, "rb+");
    if (!output) {
        NOTE_LOG(ERROR) << "open dest file error:" << (destination ? destination : "");
        return kSyncTailFailed;
    }
    const auto destinationLength = streamLength(output.get());
    if (!destinationLength) return kSyncTailFailed;
    IwStream input = iwfopen(source, "rb");
    if (!input) {
        NOTE_LOG(ERROR) << "ERROR para srcfp is null";
        return kSyncTailFailed;
    }
    const auto sourceLength = streamLength(input.get());
    if (!sourceLength) return kSyncTailFailed;
    const int result = copyTail(input, *sourceLength, output, *destinationLength);
    // Whatever is still open after a failure is closed here, and a failed close fails the call.
    const bool closed = closeOrLog(input) && closeOrLog(output);
    return closed ? result : kSyncTailFailed;
}

}  // namespace notecore
