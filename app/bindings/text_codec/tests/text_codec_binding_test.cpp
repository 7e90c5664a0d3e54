// The binding over the real libtext_codec.so: loading and its refusals, the synchronous calls
// of simple::*, Collator and ChardetWrapper.

#include "text_codec_binding/chardet_wrapper.h"
#include "text_codec_binding/collator.h"
#include "text_codec_binding/simple.h"
#include "text_codec_binding/text_codec_errors.h"
#include "text_codec_binding/text_codec_lib.h"

#include "decode_vectors.h"
#include "native_library/native_library.h"
#include "native_library/thread_library.h"
#include "test_support/run_task.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <unicode/ucnv.h>

namespace {

using testing::HasSubstr;
using text_codec::TextCodecLib;

// The binding is one object per process, so it is reset before and after each test; otherwise a
// test would inherit the library loaded by the one before it.
class TextCodecBinding : public testing::Test {
protected:
    void SetUp() override {
        TextCodecLib::instance().resetForTests();
        iw::setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
    }
    void TearDown() override {
        TextCodecLib::instance().resetForTests();
        iw::setNativeLibraryFolder({});
    }
    // Runs the coroutine to its end and lets its exception out, so tests can expect errors from it
    // directly.
    static void initialise() { iw::test::runTask(TextCodecLib::instance().init()); }
};

// Takes ints because a braced list of char would reject constants such as 0xFF as narrowing where
// char is signed.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray data;
    for (const int v : values) data.append(char(v));
    return data;
}

TEST_F(TextCodecBinding, CallsAreRefusedUntilTheSetUpCompletedAndInitRunsOnce) {
    EXPECT_THROW(text_codec::simple::isDigit('7'), text_codec::TextCodecStateError);
    initialise();
    EXPECT_TRUE(text_codec::simple::isDigit('7'));
    // The second call throws at the exports_ check, before it opens or replaces anything, which
    // the next line confirms.
    EXPECT_THROW(initialise(), text_codec::TextCodecStateError);
    EXPECT_TRUE(text_codec::simple::isLetter('a')) << "the first initialisation is intact";
}

// Makes three failing attempts on the same binding with no reset between them. This works because
// init() stores its exports only after the lookups and the hash check have passed.
TEST_F(TextCodecBinding, RefusesAMissingLibraryAnotherInterfaceAndAMissingExport) {
    iw::setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR "/no-such-folder"));
    try {
        initialise();
        FAIL() << "loaded a missing library";
    } catch (const iw::NativeLibraryError& error) {
        EXPECT_THAT(error.what(), HasSubstr(IW_BIN_DIR "/no-such-folder/libtext_codec.so"));
    }

    iw::setNativeLibraryFolder(QStringLiteral(TEXT_CODEC_OTHER_HASH_DIR));
    try {
        initialise();
        FAIL() << "accepted another interface";
    } catch (const text_codec::TextCodecStateError& error) {
        // This library reports the application's hash with its lowest bit flipped, as 6 becomes 7,
        // and the message must name both numbers.
        EXPECT_THAT(error.what(), HasSubstr(std::to_string(TextCodecLib::contentHash() ^ 1)));
        EXPECT_THAT(error.what(), HasSubstr(std::to_string(TextCodecLib::contentHash())));
    }
    // A refused library must leave nothing behind that later calls could use.
    EXPECT_FALSE(TextCodecLib::instance().isInitialised());

    iw::setNativeLibraryFolder(QStringLiteral(TEXT_CODEC_WITHOUT_HASH_DIR));
    try {
        initialise();
        FAIL() << "accepted a library without its hash";
    } catch (const iw::NativeLibraryError& error) {
        // The three checks cover the parts joined by lookUpExplained: the original error with the
        // symbol's name, the hint and the path.
        EXPECT_THAT(error.what(), HasSubstr("tc_content_hash"));
        EXPECT_THAT(error.what(), HasSubstr("often not loaded correctly"));
        EXPECT_THAT(error.what(), HasSubstr(TEXT_CODEC_WITHOUT_HASH_DIR "/libtext_codec.so"));
    }
}

TEST_F(TextCodecBinding, CarriesTheLibrarysAnswersAndErrors) {
    initialise();
    using namespace text_codec::simple;
    // 7E 7B switches HZ to two-byte mode and 7E 7D switches back. The pair 30 21 with its high
    // bits set is B0 A1, the GB2312 code of U+554A.
    EXPECT_EQ(decodeWithEncoding(bytes({0x7E, 0x7B, 0x30, 0x21, 0x7E, 0x7D}), QStringLiteral("HZ")), QStringLiteral(u"\u554A"));
    // The lowest four-byte sequence of GB18030 stands for U+0080, the first code point after
    // ASCII.
    EXPECT_EQ(decodeWithEncoding(bytes({0x81, 0x30, 0x81, 0x30}), QStringLiteral("GB18030")), QStringLiteral(u"\u0080"));
    EXPECT_EQ(decodeWithEncoding({}, QStringLiteral("utf-8")), QString());
    try {
        // C3 opens a two-byte sequence and needs a byte from 80 to BF next; 28 is outside that
        // range.
        decodeWithEncoding(bytes({0xC3, 0x28}), QStringLiteral("UTF-8"));
        FAIL();
    } catch (const text_codec::TextCodecLibraryError& error) {
        // The cast is needed where u8 literals have the type char8_t, as in C++20, because the
        // macro compares plain char strings.
        EXPECT_STREQ(error.what(), reinterpret_cast<const char*>(u8"UTF-8解码失败"));
    }
    try {
        // Empty input is an error for the detector, whereas decoding empty input above gives an
        // empty text.
        detectEncodingOnly({});
        FAIL();
    } catch (const text_codec::TextCodecLibraryError& error) {
        EXPECT_STREQ(error.what(), reinterpret_cast<const char*>(u8"无法检测到有效的字符编码"));
    }
    // Handle 0 names no collator, and the library must answer with an error instead of a
    // comparison.
    EXPECT_THROW(compareStrings(QStringLiteral("a"), QStringLiteral("b"), 0), text_codec::TextCodecLibraryError);
    // U+00B2 is a superscript two: a number character, but not a decimal digit.
    EXPECT_FALSE(isDigit(0x00B2));
    // D800 is a surrogate, so it is a code point but not a character that can stand alone.
    EXPECT_THROW(isLetter(0xD800), text_codec::TextCodecLibraryError);
}

// Each vector holds one text with two uses: the expected decoding, or the expected error message
// when failed is set.
TEST_F(TextCodecBinding, EveryDecodingVectorPassesThroughSimple) {
    initialise();
    for (const auto& c : text_codec::test::decodeCases()) {
        SCOPED_TRACE(c.label);
        const QByteArray data(reinterpret_cast<const char*>(c.data.data()), qsizetype(c.data.size()));
        try {
            // The expected text is converted with the same flag as in fromLibrary, or vectors that
            // begin with a byte-order mark would differ.
            EXPECT_EQ(text_codec::simple::decodeWithEncoding(data, QString::fromStdString(c.label)),
                      QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(c.text));
            // Reached only when decoding did not throw, so it catches a vector that should have
            // failed.
            EXPECT_FALSE(c.failed);
        } catch (const text_codec::TextCodecLibraryError& error) {
            EXPECT_TRUE(c.failed);
            EXPECT_EQ(error.what(), c.text);
        }
    }
}

// Needs no fixture, because chosenEncoding works on the given values alone and never calls the
// library.
TEST(ChardetWrapperRule, ChoosesTheEncodingFromTheDetection) {
    struct Case {
        text_codec::EncodingDetectionInfo info;
        QString encoding;
    };
    // The last two rows sit on either side of the bound: 0.8f widens to about 0.80000001 and keeps
    // SHIFT_JIS, while 0.8 is not above 0.8 and gives utf-8. The GB2312 row shows that the Chinese
    // rule wins over a low confidence.
    const Case cases[] = {
        {{QStringLiteral("windows-1252"), 0.5, {}}, QStringLiteral("utf-8")},
        {{QStringLiteral("GB2312"), 0.3, QStringLiteral("Chinese")}, QStringLiteral("GB18030")},
        {{QStringLiteral("Big5"), 0.9, QStringLiteral("Chinese")}, QStringLiteral("Big5")},
        {{QStringLiteral("SHIFT_JIS"), double(0.8f), QStringLiteral("Japanese")}, QStringLiteral("SHIFT_JIS")},
        {{QStringLiteral("SHIFT_JIS"), 0.8, QStringLiteral("Japanese")}, QStringLiteral("utf-8")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info.encoding.toStdString());
        const QVariantMap chosen = text_codec::ChardetWrapper::chosenEncoding(c.info);
        EXPECT_EQ(chosen.value(QStringLiteral("encoding")).toString(), c.encoding);
        // The reported confidence stays that of the detection, even when the encoding was
        // replaced.
        EXPECT_EQ(chosen.value(QStringLiteral("confidence")).toDouble(), c.info.confidence);
        EXPECT_EQ(chosen.size(), 2);
    }
}

TEST_F(TextCodecBinding, CollatorSortsNamesAndIsDisposedOnce) {
    initialise();
    text_codec::Collator collator = text_codec::Collator::forLocale(QStringLiteral("en"));
    QStringList names{QStringLiteral("file10"), QStringLiteral("File2"), QStringLiteral("a b"), QStringLiteral("ab")};
    // A stable sort keeps names that compare equal in their input order, so the expected list does
    // not depend on the sort's internals.
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    // File2 precedes file10 because 2 is less than 10 as a number and case does not count;
    // comparing character by character would put "1" before "2".
    EXPECT_EQ(names, (QStringList{QStringLiteral("a b"), QStringLiteral("ab"), QStringLiteral("File2"),
                                  QStringLiteral("file10")}));
    // U+0663 is the Arabic-Indic digit three, so digits outside ASCII count too; the superscript
    // U+00B2 does not.
    for (const auto& [codePoint, digits] : {std::pair{int('7'), true}, {int('a'), false}, {0x0663, true}, {0x00B2, false}})
        EXPECT_EQ(collator.isDigits(codePoint), digits) << codePoint;
    collator.dispose();
    // The second call returns at the disposed_ check and does not free the handle again.
    collator.dispose();
    try {
        // Refused by checkLive(), so the freed handle never reaches the library.
        collator.compare(QStringLiteral("a"), QStringLiteral("b"));
        FAIL();
    } catch (const text_codec::TextCodecStateError& error) {
        EXPECT_STREQ(error.what(), "Collator already disposed");
    }
}

TEST_F(TextCodecBinding, ChardetWrapperFallsBackAndWrapsDecodingErrors) {
    initialise();
    // The error is thrown on the worker, stored in the outcome and rethrown by takeOutcome with
    // its type intact.
    EXPECT_THROW(iw::test::runTask(text_codec::ChardetWrapper::detectEncoding({})), text_codec::TextCodecLibraryError)
        << "the library's error passes unchanged";
    // FF FE is the little-endian byte-order mark, followed by "a" and "b" as two bytes each.
    const QByteArray utf16 = bytes({0xFF, 0xFE, 0x61, 0x00, 0x62, 0x00});
    const QVariantMap detected = iw::test::runTask(text_codec::ChardetWrapper::detectEncoding(utf16));
    EXPECT_EQ(detected.value(QStringLiteral("encoding")).toString(), QStringLiteral("UTF-16LE"));
    try {
        // The byte itself is plain ASCII; the label is what the library refuses. The expected text
        // is the wrapper's prefix followed by the library's own message.
        iw::test::runTask(text_codec::ChardetWrapper::decodeWithSpecificEncoding(bytes({0x61}), QStringLiteral("CP936")));
        FAIL();
    } catch (const text_codec::TextCodecDecodeError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral(u"使用编码 CP936 解码失败: whatwg 不支持的编码: CP936"));
    }
}

TEST_F(TextCodecBinding, StreamDecoderJoinsCharactersCutBetweenBlocksAndWrapsErrors) {
    initialise();
    // 中 (D6 D0) cut after its lead, U+0080 (81 30 81 30) cut after its third byte.
    text_codec::StreamDecoder gb = text_codec::ChardetWrapper::openStreamDecoder(QStringLiteral("GB18030"));
    // Returns "a" and keeps D6 inside the decoder until its second byte arrives.
    QString text = gb.decode(bytes({0x61, 0xD6}));
    // D0 completes U+4E2D, then 81 30 81 waits for a fourth byte.
    text += gb.decode(bytes({0xD0, 0x81, 0x30, 0x81}));
    text += gb.finish(bytes({0x30}));
    EXPECT_EQ(text, QStringLiteral(u"a\u4E2D\u0080"));

    text_codec::StreamDecoder utf16 = text_codec::ChardetWrapper::openStreamDecoder(QStringLiteral("utf-16le"));
    // The mark outranks the little-endian label. D8 is half a code unit and is held for the next
    // block.
    text = utf16.decode(bytes({0xFE, 0xFF, 0xD8}));  // the mark chooses big-endian for the rest
    // 3D completes D83D, the high surrogate, and DE 00 is the low one: 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600.
    text += utf16.finish(bytes({0x3D, 0xDE, 0x00}));
    EXPECT_EQ(text, QStringLiteral(u"\U0001F600"));

    try {
        text_codec::StreamDecoder utf8 = text_codec::ChardetWrapper::openStreamDecoder(QStringLiteral("utf-8"));
        // E4 opens a three-byte sequence, which can still be completed while more blocks may
        // follow. finish() ends the input, so the missing bytes become an error.
        utf8.decode(bytes({0x61, 0x62, 0xE4}));
        utf8.finish();
        FAIL();
    } catch (const text_codec::TextCodecDecodeError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral(u"使用编码 utf-8 解码失败: whatwg 解码失败，编码: utf-8"));
    }
    // An unknown label already fails when the decoder is opened, and forEncoding wraps that error
    // as well.
    EXPECT_THROW(text_codec::ChardetWrapper::openStreamDecoder(QStringLiteral("CP936")), text_codec::TextCodecDecodeError);
}

// 64 MB of Russian prose in windows-1251, written to a file and read back as the import reads it.
QByteArray russianFile(const QString& path) {
    const char* paragraph = reinterpret_cast<const char*>(
        u8"Сегодня очень хорошая погода. Мы пошли гулять в парк и долго сидели у реки.\n");
    // Large enough, since windows-1251 needs one byte for each character and the paragraph has
    // fewer than 100.
    char encoded[512];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_convert("windows-1251", "UTF-8", encoded, sizeof encoded, paragraph,
                                        int32_t(std::strlen(paragraph)), &status);
    // Uses EXPECT because ASSERT returns without a value, which a function returning QByteArray
    // does not allow.
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    QByteArray text;
    // Whole paragraphs are appended, so the text can pass 64 MB by up to one paragraph; the extra
    // length avoids a late reallocation.
    text.reserve(64 * 1024 * 1024 + length);
    while (text.size() < 64 * 1024 * 1024) text.append(encoded, length);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(text) == text.size());
    // Closing flushes the buffered data before the file is opened again for reading.
    out.close();
    QFile in(path);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return in.readAll();
}

TEST_F(TextCodecBinding, DetectionOfAWholeFileKeepsTheCallersEventsRunning) {
    initialise();
    QTemporaryDir folder;
    const QByteArray file = russianFile(folder.filePath(QStringLiteral("russian.txt")));
    // Stops here if writing or reading fell short, as a small file could be answered too quickly
    // to show that events keep running.
    ASSERT_GE(file.size(), 64 * 1024 * 1024);
    int ticks = 0;
    QTimer timer;
    // With an interval of 0 the timer fires whenever the event loop gets its turn, so ticks counts
    // how often the caller's thread was free.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    // Stays at -1 if the coroutine never gets past its await, which fails the final check.
    int ticksBeforeTheAnswer = -1;
    // The lambda is kept in a variable because its coroutine reads the captures through the lambda
    // object, which must outlive the task.
    auto detect = [&]() -> QCoro::Task<QVariantMap> {
        QVariantMap chosen = co_await text_codec::ChardetWrapper::detectEncoding(file);
        // Copied right after the await resumes, so later ticks during runTask do not count.
        ticksBeforeTheAnswer = ticks;
        co_return chosen;
    };
    const QVariantMap detected = iw::test::runTask(detect());
    EXPECT_EQ(detected.value(QStringLiteral("encoding")).toString(), QStringLiteral("windows-1251"));
    // If detection ran on the caller's thread, the loop would be blocked and the timer could not
    // fire before the answer.
    EXPECT_GE(ticksBeforeTheAnswer, 2) << "the caller's timer fired while the detector read";
}

}  // namespace
