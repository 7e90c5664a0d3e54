// Memory streams are handed out again once closed: a reused stream reads only its new bytes,
// from its start, with no end or error left over, and a stream closed some other way (std::fclose,
// another thread, after its thread ended) is ended once, without a leak or a second free.

#include "adapter/memory_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace notecore {
namespace {

// Bytes larger than a stream buffer, so a read leaves much of them buffered: fill + offset % 7.
class Pattern final : public StreamBytes {
public:
    Pattern(char fill, std::size_t size) : fill_(fill), size_(size) {}
    std::size_t size() const override { return size_; }
    bool copy(char* into, std::size_t length, std::size_t offset) const override {
        for (std::size_t at = 0; at < length; ++at) into[at] = static_cast<char>(fill_ + (offset + at) % 7);
        return true;
    }

private:
    char fill_;
    std::size_t size_;
};

std::shared_ptr<const StreamBytes> block(char fill, std::size_t size = 20000) { return std::make_shared<Pattern>(fill, size); }

std::string readAt(std::FILE* stream, long offset, std::size_t count) {
    std::string bytes(count, '\0');
    if (std::fseek(stream, offset, SEEK_SET) != 0) return "seek failed";
    bytes.resize(std::fread(bytes.data(), 1, count, stream));
    return bytes;
}

std::string expected(char fill, long offset, std::size_t count) {
    std::string bytes;
    for (std::size_t at = 0; at < count; ++at) bytes += static_cast<char>(fill + (offset + at) % 7);
    return bytes;
}

TEST(MemoryStreams, AReusedStreamReadsOnlyItsNewBytes) {
    std::FILE* first = openMemoryStream(block('a'));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(readAt(first, 100, 12), expected('a', 100, 12));
    char rest[30000];
    EXPECT_EQ(std::fread(rest, 1, sizeof rest, first), 20000U - 112);
    EXPECT_TRUE(std::feof(first));
    ASSERT_EQ(closeStream(first), 0);

    std::FILE* second = openMemoryStream(block('k', 5000));
    ASSERT_EQ(second, first) << "the closed stream is handed out again";
    EXPECT_FALSE(std::feof(second));
    EXPECT_EQ(std::ftell(second), 0);
    char start[8];
    ASSERT_EQ(std::fread(start, 1, sizeof start, second), sizeof start);
    EXPECT_EQ(std::string(start, sizeof start), expected('k', 0, 8));
    // Offsets the first stream had buffered read the new bytes, and its length is the new one.
    EXPECT_EQ(readAt(second, 100, 12), expected('k', 100, 12));
    EXPECT_EQ(readAt(second, 4990, 50), expected('k', 4990, 10));
    ASSERT_EQ(std::fseek(second, 0, SEEK_END), 0);
    EXPECT_EQ(std::ftell(second), 5000);
    EXPECT_EQ(closeStream(second), 0);
}

TEST(MemoryStreams, StreamsClosedElsewhereAreEndedOnce) {
    // With std::fclose on this thread: the next open makes or reuses another stream.
    std::FILE* closedPlainly = openMemoryStream(block('a'));
    ASSERT_NE(closedPlainly, nullptr);
    EXPECT_EQ(std::fclose(closedPlainly), 0);
    std::FILE* next = openMemoryStream(block('c'));
    EXPECT_EQ(readAt(next, 3, 4), expected('c', 3, 4));
    EXPECT_EQ(closeStream(next), 0);

    // Through closeStream on another thread, and after the thread that opened it has ended.
    std::FILE* here = openMemoryStream(block('e'));
    std::thread([here] { EXPECT_EQ(closeStream(here), 0); }).join();
    std::FILE* fromEndedThread = nullptr;
    std::thread([&fromEndedThread] { fromEndedThread = openMemoryStream(block('g')); }).join();
    ASSERT_NE(fromEndedThread, nullptr);
    EXPECT_EQ(readAt(fromEndedThread, 10, 5), expected('g', 10, 5));
    EXPECT_EQ(closeStream(fromEndedThread), 0);

    std::FILE* after = openMemoryStream(block('m'));
    EXPECT_EQ(readAt(after, 0, 6), expected('m', 0, 6));
    EXPECT_EQ(closeStream(after), 0);
}

// Bytes that cannot be had (a kept file changed under its reader) end the read with the stream's
// error set, not with bytes that were never read.
TEST(MemoryStreams, BytesThatCannotBeHadSetTheStreamsError) {
    class Unreadable final : public StreamBytes {
    public:
        std::size_t size() const override { return 100; }
        bool copy(char*, std::size_t, std::size_t) const override {
            errno = EIO;
            return false;
        }
    };
    std::FILE* stream = openMemoryStream(std::make_shared<Unreadable>());
    ASSERT_NE(stream, nullptr);
    char bytes[10];
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, stream), 0U);
    EXPECT_TRUE(std::ferror(stream));
    EXPECT_EQ(closeStream(stream), 0);

    std::FILE* next = openMemoryStream(block('r'));
    EXPECT_FALSE(std::ferror(next)) << "a stream handed out again starts without the error";
    EXPECT_EQ(closeStream(next), 0);
}

}  // namespace
}  // namespace notecore
