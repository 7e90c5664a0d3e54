// The bridge byte for byte: requests in, responses out, fatal errors answered without ending the
// process, the asynchronous set-up posted to its port.

#include "bridge_calls.h"

#include "text_codec_content_hash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

using text_codec::test::Bytes;
using text_codec::test::callSync;
using text_codec::test::payloadOf;
using testing::ElementsAre;
using testing::HasSubstr;

// Builds the expected response: the action byte, the text's length as four bytes with the lowest
// first, then its bytes. Action 0 with abc gives 00 03 00 00 00 61 62 63.
Bytes withText(std::uint8_t action, const std::string& text) {
    Bytes bytes{action};
    const std::uint32_t length = std::uint32_t(text.size());
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(std::uint8_t(length >> shift));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

TEST(TextCodecBridge, AnswersEachCallWithItsActionAndPayload) {
    EXPECT_EQ(callSync(TC_FUNCTION_greet, std::string("abc")), withText(0, "Hello, abc!"));
    // An operation without a payload answers its action byte alone, and freeing handle 0 is a
    // success.
    EXPECT_THAT(callSync(TC_FUNCTION_free_collator, std::uint64_t{0}), ElementsAre(0));
    const auto labels = payloadOf<text_codec::wire::TextList>(callSync(TC_FUNCTION_get_supported_encodings));
    ASSERT_EQ(labels.size(), 61u);
    EXPECT_EQ(labels.front(), "UTF-8");
    EXPECT_EQ(labels.back(), "EUC-TW");
    EXPECT_EQ(payloadOf<std::string>(callSync(TC_FUNCTION_decode_with_encoding, text_codec::wire::Bytes{0x61},
                                              std::string("UTF-32LE")),
                                     TC_ACTION_ERROR),
              "whatwg 不支持的编码: UTF-32LE");
}

TEST(TextCodecBridge, ATruncatedRequestIsAFatalAnswerAndTheLibraryGoesOn) {
    const Bytes truncated = callSync(TC_FUNCTION_compare_strings, std::uint32_t{7});  // 4 of 8 handle bytes
    ASSERT_FALSE(truncated.empty());
    EXPECT_EQ(truncated[0], TC_ACTION_FATAL);
    EXPECT_FALSE(payloadOf<std::string>(truncated, TC_ACTION_FATAL).empty());
    EXPECT_EQ(callSync(TC_FUNCTION_greet, std::string("x")), withText(0, "Hello, x!"));
}

TEST(TextCodecBridge, NumbersOutsideAnEntrysTableAreUnreachableCodeAnswers) {
    // None of these numbers has a synchronous entry; the request is empty, so the answer depends
    // on the number alone.
    for (const std::int32_t function : {0, 8, 15}) {
        SCOPED_TRACE(function);
        EXPECT_EQ(callSync(function), withText(3, "internal error: entered unreachable code"));
    }
}

TEST(TextCodecBridge, ContentHashIsTheBuildsConstant) {
    EXPECT_EQ(tc_content_hash(), TEXT_CODEC_CONTENT_HASH);
    EXPECT_EQ(tc_content_hash(), tc_content_hash());
}

TEST(TextCodecBridge, TheHostTableMustBeOfTheKnownMajorVersion) {
    // A table that holds nothing but this entry is accepted, so the answer hangs on the major
    // version alone; a null table is refused like a wrong version.
    const TcHostApiEntry end{nullptr, nullptr};
    const TcHostApi known{TC_HOST_API_MAJOR, 0, &end}, other{TC_HOST_API_MAJOR + 1, 0, &end};
    EXPECT_EQ(tc_init_port_api(&known), 0);
    EXPECT_EQ(tc_init_port_api(&other), -1);
    EXPECT_EQ(tc_init_port_api(nullptr), -1);
}

// What the stored posting function received.
struct PostedMessages {
    // Guards messages and postingThread, which recordPost writes on another thread.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<std::int64_t, Bytes>> messages;
    std::thread::id postingThread;

    // Waits until count messages have come in since the last clear, or answers false after ten
    // seconds. It takes the mutex itself, so the caller must not hold it.
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(10), [&] { return messages.size() >= count; });
    }
};
// recordPost has no argument through which a test could pass its own record, so this one is shared
// and must be cleared before a dispatch that is to be counted.
PostedMessages posted;

bool recordPost(std::int64_t port, const std::uint8_t* bytes, std::int32_t length) {
    std::lock_guard lock(posted.mutex);
    posted.messages.emplace_back(port, Bytes(bytes, bytes + length));
    posted.postingThread = std::this_thread::get_id();
    posted.arrived.notify_all();
    return true;
}

void dispatchAsync(std::int32_t function, std::int64_t port) {
    tc_dispatch_async(function, port, tc_buffer_new(8), 8, 0);
}

TEST(TextCodecBridge, SetUpRunsOnThePoolAndPostsItsAnswerToThePort) {
    {
        // The block ends the lock before the dispatch, as recordPost needs the same mutex.
        std::lock_guard lock(posted.mutex);
        posted.messages.clear();
    }
    tc_store_post_function(recordPost);
    dispatchAsync(TC_FUNCTION_init_app, 41);
    // Waiting for the first answer before the second dispatch fixes the order in messages; two
    // calls on a pool could finish either way round.
    ASSERT_TRUE(posted.waitFor(1));
    dispatchAsync(TC_FUNCTION_greet, 42);  // served only by the synchronous entry
    ASSERT_TRUE(posted.waitFor(2));
    std::lock_guard lock(posted.mutex);
    EXPECT_EQ(posted.messages[0], std::make_pair(std::int64_t{41}, Bytes{0}));
    EXPECT_EQ(posted.messages[1], std::make_pair(std::int64_t{42}, withText(3, "internal error: entered unreachable code")));
    EXPECT_NE(posted.postingThread, std::this_thread::get_id());
    tc_store_post_function(nullptr);
}

std::vector<std::string> environmentNow() {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) variables.emplace_back(*entry);
    return variables;
}

// Runs the set-up with the trace switch set to the value and answers the fatal-error line of
// a truncated call made after it.
std::string fatalLineAfterSetUp(const char* traceSwitch) {
    EXPECT_EQ(setenv("TEXT_CODEC_BACKTRACE", traceSwitch, 1), 0);
    // Taken after the setenv above, so that the test's own write does not show up as a difference.
    const std::vector<std::string> before = environmentNow();
    {
        std::lock_guard lock(posted.mutex);
        posted.messages.clear();
    }
    tc_store_post_function(recordPost);
    dispatchAsync(TC_FUNCTION_init_app, 7);
    // The set-up must have answered before the environment is compared and the truncated call
    // made.
    EXPECT_TRUE(posted.waitFor(1));
    tc_store_post_function(nullptr);
    EXPECT_EQ(environmentNow(), before) << "the set-up writes no variable";
    testing::internal::CaptureStderr();
    // Without arguments the request is empty, so reading the handle already fails.
    callSync(TC_FUNCTION_compare_strings);
    return testing::internal::GetCapturedStderr();
}

TEST(TextCodecBridge, SetUpReadsTheTraceSwitchWithoutWritingTheEnvironment) {
    // The order matters: the second set-up must also turn off the trace that the first turned on
    // in the same process.
    const std::string withTrace = fatalLineAfterSetUp("1");
    const std::string withoutTrace = fatalLineAfterSetUp("0");

    const std::string line = "text_codec fatal error: message ended before all of its values were read";
    EXPECT_EQ(withoutTrace, line + "\n");
    // rfind from position 0 tests for a prefix: the trace follows as lines indented by four
    // spaces, and its content is left open.
    EXPECT_EQ(withTrace.rfind(line + "\n    ", 0), 0u) << withTrace;
}

}  // namespace
