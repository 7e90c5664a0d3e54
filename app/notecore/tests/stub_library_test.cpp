// The binding's loading, lookup, context and release rules against a stand-in library that
// counts calls per thread and lacks compareStyles.

#include "fresh_thread.h"
#include "native_library/thread_library.h"
#include "note_ffi/note_errors.h"
#include "note_ffi/note_ffi.h"
#include "note_ffi/utils/image_utils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator: whether a pointer is a live allocation (freed ones are not).
extern "C" int __sanitizer_get_ownership(const volatile void* pointer);
#endif

namespace iw {
namespace {

const QString kStubFolder = QStringLiteral(IW_NOTECORE_STUB_DIR);
const QString kPath = QStringLiteral("a.note");

// The stub's own controls, in the copy this thread's binding loaded.
class Stub {
public:
    // RTLD_NOLOAD yields a handle only when the library is already in memory, so a binding call
    // must have loaded it from the same folder before a Stub is made. Without the flag this line
    // could load the library itself and hide that the binding had not.
    explicit Stub(const QString& folder = kStubFolder)
        : handle_(dlopen(QFile::encodeName(folder + QStringLiteral("/libnotecore.so")).constData(), RTLD_NOW | RTLD_NOLOAD)) {
        EXPECT_NE(handle_, nullptr) << "the binding has not loaded the stub";
    }
    // Gives back only the reference that the constructor's dlopen added; the binding's own handle
    // keeps the library loaded.
    ~Stub() {
        if (handle_) dlclose(handle_);
    }
    int calls(const char* name) const { return control<int (*)(const char*)>("stub_calls")(name); }
    std::vector<std::int32_t> lastPages() const {
        std::int32_t pages[8] = {};
        const int count = control<int (*)(std::int32_t*, int)>("stub_lastPages")(pages, 8);
        // The count is capped at the array's 8 slots, so a larger answer cannot run the range past
        // its end. A count of 2 returns {1, 3} without the six zeros behind them.
        return {pages, pages + std::min(count, 8)};
    }
    // For comparing or querying the address only: the binding may have released the buffer by now,
    // so it must not be read through.
    const void* lastPagesBuffer() const { return control<const void* (*)()>("stub_lastPagesBuffer")(); }
    void setStyleMode(int mode) const { control<void (*)(int)>("stub_setStyleMode")(mode); }

private:
    // Function must match the stub's signature exactly, since neither dlsym nor the cast checks
    // it.
    template <typename Function>
    Function control(const char* name) const {
        return reinterpret_cast<Function>(dlsym(handle_, name));
    }
    void* handle_;
};

// Runs the call and turns its outcome into text. The wanted type is caught first; the other two
// outcomes return texts of their own, so a failed expectation shows what happened instead.
template <typename Error>
std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& error) {
        return error.what();
    } catch (const std::exception& other) {
        return std::string("another error: ") + other.what();
    }
    return "no error";
}

class StubLibrary : public testing::Test {
protected:
    // Set on the test's thread before the body starts its fresh threads, which load from this
    // folder.
    void SetUp() override { setNativeLibraryFolder(kStubFolder); }
    void TearDown() override { setNativeLibraryFolder({}); }
};

TEST_F(StubLibrary, AThreadOpensTheLibraryOnceAndSetsTheLocaleOnce) {
    test::onFreshThread([] {
        EXPECT_EQ(note_ffi::getNoteVersion(kPath), QStringLiteral("IW_FILE_VER_STUB"));
        note_ffi::fetchPagesOrientation(kPath, {1});
        EXPECT_EQ(Stub().calls("initLocale"), 1);
    });
    // The count is 1 again, not 2, because the stub counts for each thread separately.
    test::onFreshThread([] {
        note_ffi::getNoteVersion(kPath);
        EXPECT_EQ(Stub().calls("initLocale"), 1) << "a new thread sets it for itself";
    });
}

TEST_F(StubLibrary, AMissingExportFailsOnEveryCallWhileOthersWork) {
    test::onFreshThread([] {
        // Repeated to show that a failed lookup is reported anew each time; the good call in
        // between shows that it does not spoil the loaded library.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::string error = errorOf<NativeLibraryError>([] { note_ffi::compareStyles(kPath, 1, 2); });
            EXPECT_NE(error.find("compareStyles"), std::string::npos) << error;
            EXPECT_EQ(note_ffi::getNoteVersion(kPath), QStringLiteral("IW_FILE_VER_STUB"));
        }
    });
}

TEST_F(StubLibrary, AMissingLibraryFailsNamingItsPathUntilItIsBack) {
    QTemporaryDir folder;  // a path no thread has opened
    const QString library = folder.filePath(QStringLiteral("libnotecore.so"));
    // Replaces the folder from SetUp, and must come before the thread's first binding call.
    setNativeLibraryFolder(folder.path());
    test::onFreshThread([&] {
        const std::string error = errorOf<NativeLibraryError>([] { note_ffi::getNoteVersion(kPath); });
        EXPECT_NE(error.find(library.toStdString()), std::string::npos) << error;

        // The copy arrives on the thread that has just failed, so the next call passes only if the
        // failure was not remembered. ASSERT_TRUE leaves the lambda only.
        ASSERT_TRUE(QFile::copy(kStubFolder + QStringLiteral("/libnotecore.so"), library));
        EXPECT_EQ(note_ffi::getNoteVersion(kPath), QStringLiteral("IW_FILE_VER_STUB"));
    });
}

TEST_F(StubLibrary, ContextWrappersRefuseBeforeAskingTheLibrary) {
    // No row's thread has called createInkWardenNote, so each wrapper meets an unset context. The
    // name only labels a failure.
    const std::vector<std::pair<const char*, std::function<void()>>> rows = {
        {"getUserStyle", [] { note_ffi::getUserStyle(kPath, 1); }},
        {"getStyleBySystem", [] { note_ffi::getStyleBySystem(kPath, 1, 1.0); }},
        {"fetchPageLayerinfo", [] { note_ffi::fetchPageLayerinfo(kPath, 1); }},
        {"generateNoteThumnailForPC", [] { note_ffi::generateNoteThumnailForPC(kPath, 1, kPath, 240, 320); }},
        {"fetchFileCover", [] { note_ffi::fetchFileCover(kPath, 1, kPath, 320); }},
        {"changeDrawVersion", [] { note_ffi::changeDrawVersion(); }},
        {"stopFileUpdate", [] { note_ffi::stopFileUpdate(); }},
        {"changeRecognStatus", [] { note_ffi::changeRecognStatus(true); }},
    };
    test::onFreshThread([&] {
        // One comparison covers type and text: a different exception would start with "another
        // error: ", and a call that went through would give "no error".
        for (const auto& [name, call] : rows) EXPECT_EQ(errorOf<NoteContextUnsetError>(call), NoteContextUnsetError().what()) << name;
        EXPECT_EQ(Stub().calls("getStyle"), 0);
    });
}

TEST_F(StubLibrary, PageListsAreHandedOverAndReleased) {
    test::onFreshThread([] {
        // Makes the binding load the library, which Stub() needs; the empty-list call below may
        // not reach it.
        note_ffi::getNoteVersion(kPath);
        EXPECT_TRUE(note_ffi::fetchPagesOrientation(kPath, {}).isEmpty());
        EXPECT_EQ(Stub().calls("fetchPagesOrientation"), 0) << "an empty list asks nothing";

        // The expected orientation is 1000 plus the page number, so an answer paired with the
        // wrong page would show.
        EXPECT_EQ(note_ffi::fetchPagesOrientation(kPath, {1, 3}), (QList<PageOrienInfo>{{1, 1001}, {3, 1003}}));
        const Stub stub;
        EXPECT_EQ(stub.lastPages(), (std::vector<std::int32_t>{1, 3}));
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_EQ(__sanitizer_get_ownership(stub.lastPagesBuffer()), 0) << "the page buffer is released";
#endif
    });
}

TEST_F(StubLibrary, AStyleRecordIsReleasedOnceOnEveryPath) {
    test::onFreshThread([] {
        // Creates the context without which getUserStyle refuses.
        note_ffi::createInkWardenNote();
        const Stub stub;
        stub.setStyleMode(0);
        EXPECT_FALSE(note_ffi::getUserStyle(kPath, 1).has_value());
        EXPECT_EQ(stub.calls("freeCNoteImage"), 1) << "a record without an image";

        stub.setStyleMode(1);
        EXPECT_EQ(errorOf<NoteImageError>([] { note_ffi::getUserStyle(kPath, 1); }),
                  "Pointer address must be aligned to a multiple of the element size (4).");
        // The count runs on from the 1 above: a release skipped by the exception would leave 1, a
        // double release would give 3.
        EXPECT_EQ(stub.calls("freeCNoteImage"), 2) << "a record whose conversion failed";
    });
}

TEST(NoteCallbacks, TheMeasureCallbackHandsItsRecordBackUnchanged) {
    MeasureText text;
    // Gives neighbouring bytes different values (1, 14, 27, …, wrapping at 256: byte 20 is 261 -
    // 256 = 5), so a dropped or swapped field changes the comparison.
    for (std::size_t i = 0; i < sizeof text; ++i) reinterpret_cast<unsigned char*>(&text)[i] = static_cast<unsigned char>(i * 13 + 1);
    const MeasureText answer = note_ffi::measureText(text);
    EXPECT_EQ(std::memcmp(&answer, &text, sizeof text), 0);
}

}  // namespace
}  // namespace iw
