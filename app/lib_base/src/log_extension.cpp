#include "lib_base/log_extension.h"

#include <QRegularExpression>

#include <algorithm>

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <mutex>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The scan of UTF-8 looks at 32 positions at a time where the processor has AVX2 (asked once).
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define IW_LOG_SCAN_AVX2 1
#endif

namespace iw {
namespace {

const QString kMask = QStringLiteral("*****");

// The masking patterns, compiled once per thread: the log writer's thread masks every line, and
// callers may mask texts of their own.
struct MaskPatterns {
    static constexpr auto insensitive = QRegularExpression::CaseInsensitiveOption;

    // x-access-token=abc; in cookie-style text.
    QRegularExpression cookiePair{QStringLiteral(R"re(((?:x-access-token|api-key)=)([^;\s"]+))re"), insensitive};
    // A whole header line, as the HTTP exchange log prints it (possibly indented). CR, LF and CRLF
    // all end a line.
    QRegularExpression httpHeader{
        QStringLiteral(R"re((*ANYCRLF)^(\s*(?:x-access-token|api-key|x-signature|signature|authorization|channel|cookie)re"
                       R"re(|set-cookie|x-oss-security-token|x-amz-security-token)\s*:\s*)(.+)$)re"),
        insensitive | QRegularExpression::MultilineOption};
    // "token": "abc" in JSON text; the value may span lines.
    QRegularExpression jsonField{
        QStringLiteral(R"re(("(?:token|access_token|accessToken|refresh_token|refreshToken|password|secret)re"
                       R"re(|accessKeyId|accessKeySecret|securityToken|sessionToken|postAuthorization2?)re"
                       R"re(|randomCode|validCodeKey|validCode)re"
                       R"re(|putAuthorization2?|s3Authorization|authorization)"\s*:\s*)"(.*?)")re"),
        insensitive | QRegularExpression::DotMatchesEverythingOption};
    // token: abc in a printed map.
    QRegularExpression mapField{
        QStringLiteral(R"re((\b(?:password|accessKeyId|accessKeySecret|securityToken|sessionToken|token)re"
                       R"re(|refreshToken|secret)\s*:\s*)([^,}\s"]+))re"),
        insensitive};
    // A JSON web token wherever it stands; the "eyJ" prefix is case-sensitive.
    QRegularExpression jwt{QStringLiteral(R"re(eyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+)re")};
    QRegularExpression hmacLog{QStringLiteral(R"re((hmacSha256Hex\s+)(\S+))re"), insensitive};
    // An address, and the signing parameters inside one (whole names: after ? or &, before =).
    QRegularExpression url{QStringLiteral(R"re((?:https?|wss?)://[^\s"]+)re"), insensitive};
    QRegularExpression urlSignatureParam{
        QStringLiteral(R"re(([?&])((?:Signature|X-Amz-Signature|Security-Token|X-Amz-Security-Token)re"
                       R"re(|X-Amz-Credential|OSSAccessKeyId|token|sign)=)([^&\s"]+))re"),
        insensitive};
};

const MaskPatterns& patterns() {
    thread_local const MaskPatterns compiled;
    return compiled;
}

// The test seam, set on a test's thread while the log writer's thread masks. Objects of the
// namespace, so they outlive the log writer, which masks its last lines while the program ends.
std::mutex probeMutex;
std::function<void()> failureProbe;
std::atomic<bool> hasFailureProbe{false};

void runFailureProbe() {
    if (!hasFailureProbe.load(std::memory_order_acquire)) return;
    std::function<void()> probe;
    {
        std::lock_guard lock(probeMutex);
        probe = failureProbe;
    }
    if (probe) probe();
}

// Group 1 kept, the rest of the match masked.
void maskAfterPrefix(QString& text, const QRegularExpression& pattern) {
    text.replace(pattern, QStringLiteral("\\1") + kMask);
}

// Masks the signing parameters of every address in one pass over the text. Replacing each
// address at its own position gives what replacing its first occurrence one address after the
// other gives, without rescanning the text for every address.
QString maskUrlSignatures(const QString& text) {
    const MaskPatterns& p = patterns();
    QString result;
    qsizetype copiedUpTo = 0;
    bool changed = false;
    for (auto matches = p.url.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch address = matches.next();
        QString masked = address.captured();
        masked.replace(p.urlSignatureParam, QStringLiteral("\\1\\2") + kMask);
        if (masked == address.capturedView()) continue;
        if (!changed) result.reserve(text.size() + 64);
        changed = true;
        result.append(QStringView(text).sliced(copiedUpTo, address.capturedStart() - copiedUpTo));
        result.append(masked);
        copiedUpTo = address.capturedEnd();
    }
    if (!changed) return text;
    result.append(QStringView(text).sliced(copiedUpTo));
    return result;
}

// Every match of a masking pattern holds one of these words, compared without case as the
// patterns compare ("token" stands for every *token name, "secret" for accessKeySecret,
// "authorization" for the JSON authorisation fields, "cookie" for set-cookie, "://" for an
// address). A JSON web token ("eyJ", with case) is looked for apart.
constexpr std::string_view kSecretWords[] = {"token",  "api-key",     "signature",     "authorization",
                                             "channel", "cookie",     "password",      "secret",
                                             "accesskeyid", "hmacsha256hex", "://",   "randomcode",
                                             "validcode"};

// A character as the patterns' caseless matching sees it, folded to lower-case ASCII: the two
// characters outside ASCII that match an ASCII letter without case (U+017F long s, U+212A Kelvin
// sign) become that letter, every other one a byte no word holds.
char foldedAt(QStringView text, qsizetype at) {
    const char16_t c = text[at].unicode();
    if (c < 0x80) return static_cast<char>(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
    if (c == 0x017F) return 's';
    if (c == 0x212A) return 'k';
    return '\x7f';
}

// The same for a byte of UTF-8: a byte outside ASCII is none of a word's.
char foldedAt(std::string_view utf8, qsizetype at) {
    const auto c = static_cast<unsigned char>(utf8[static_cast<std::size_t>(at)]);
    if (c >= 0x80) return '\x7f';
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
}

// The text forms the scan reads: QStringView, or std::string_view of UTF-8.
template <class Text>
qsizetype sizeOf(Text text) {
    return static_cast<qsizetype>(text.size());
}

template <class Text>
bool wordAt(Text text, qsizetype at, std::string_view word) {
    if (sizeOf(text) - at < static_cast<qsizetype>(word.size())) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (foldedAt(text, at + static_cast<qsizetype>(k)) != word[k]) return false;
    }
    return true;
}

// For each folded character, the words of kSecretWords that start with it (bit w: word w).
constexpr auto kWordsByFirstLetter = [] {
    std::array<std::uint16_t, 128> words{};
    for (std::size_t w = 0; w < std::size(kSecretWords); ++w) {
        words[static_cast<unsigned char>(kSecretWords[w].front())] |= static_cast<std::uint16_t>(1u << w);
    }
    return words;
}();
static_assert(std::size(kSecretWords) <= 16);

// Where the scan looks for each word of kSecretWords: the offset in it of two letters that
// ordinary log text seldom holds side by side ("ke" of token, api-key and accesskeyid, "gn" of
// signature, "iz" of authorization), so that a word is compared in full at few places. A JSON
// web token is looked for at its "yJ".
constexpr std::size_t kAnchorOffsets[] = {2, 4, 2, 8, 3, 2, 3, 2, 6, 0, 0, 5, 4};
static_assert(std::size(kAnchorOffsets) == std::size(kSecretWords));
constexpr std::size_t kTokenAnchorOffset = 1;
constexpr qsizetype kMaxAnchorOffset = 8;

constexpr std::uint16_t foldedPair(char first, char second) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(first) | static_cast<unsigned char>(second) << 8);
}
constexpr std::uint16_t anchorPairOf(std::size_t w) {
    return foldedPair(kSecretWords[w][kAnchorOffsets[w]], kSecretWords[w][kAnchorOffsets[w] + 1]);
}
constexpr std::uint16_t kTokenAnchorPair = foldedPair('y', 'j');

// The anchor pairs, each once, first | second << 8: four chains of three (see pairsAtAnchors).
constexpr auto kAnchorPairs = [] {
    std::array<std::uint16_t, 12> pairs{};
    std::size_t count = 0;
    const auto add = [&](std::uint16_t pair) {
        for (std::size_t k = 0; k < count; ++k) {
            if (pairs[k] == pair) return;
        }
        pairs.at(count++) = pair;  // more pairs than room fail the compilation
    };
    for (std::size_t w = 0; w < std::size(kSecretWords); ++w) add(anchorPairOf(w));
    add(kTokenAnchorPair);
    if (count != pairs.size()) throw "the anchor pairs fill the chains";
    return pairs;
}();
static_assert([] {
    for (std::size_t w = 0; w < std::size(kSecretWords); ++w) {
        if (kAnchorOffsets[w] + 2 > kSecretWords[w].size() || kAnchorOffsets[w] > kMaxAnchorOffset) return false;
    }
    return true;
}());

// Whether a JSON web token's "eyJ" (with case) starts at the position.
bool tokenStartAt(QStringView text, qsizetype at) { return text[at] == u'e' && text.sliced(at).startsWith(u"eyJ"); }
bool tokenStartAt(std::string_view utf8, qsizetype at) { return utf8.substr(static_cast<std::size_t>(at)).starts_with("eyJ"); }

// Whether a secret word (or a JSON web token) starts at the position.
template <class Text>
bool secretWordAt(Text text, qsizetype at) {
    if (tokenStartAt(text, at)) return true;
    for (unsigned words = kWordsByFirstLetter[static_cast<unsigned char>(foldedAt(text, at))]; words != 0; words &= words - 1) {
        if (wordAt(text, at, kSecretWords[std::countr_zero(words)])) return true;
    }
    return false;
}

// Looks for a secret word starting in [from, to), one character after the other.
template <class Text>
bool secretWordIn(Text text, qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to; ++i) {
        const auto first = static_cast<unsigned char>(foldedAt(text, i));
        if ((kWordsByFirstLetter[first] != 0 || first == 'e') && secretWordAt(text, i)) return true;
    }
    return false;
}

// Whether a secret word (or a JSON web token) has its anchor at the position.
template <class Text>
bool secretWordAnchoredAt(Text text, qsizetype at) {
    if (at + 1 >= sizeOf(text)) return false;
    const std::uint16_t pair = foldedPair(foldedAt(text, at), foldedAt(text, at + 1));
    for (std::size_t w = 0; w < std::size(kSecretWords); ++w) {
        const auto offset = static_cast<qsizetype>(kAnchorOffsets[w]);
        if (anchorPairOf(w) == pair && at >= offset && wordAt(text, at - offset, kSecretWords[w])) return true;
    }
    const auto offset = static_cast<qsizetype>(kTokenAnchorOffset);
    return pair == kTokenAnchorPair && at >= offset && tokenStartAt(text, at - offset);
}

#if defined(__SSE2__)
// The pairs of kAnchorPairs in every 16-bit lane.
struct AnchorLanes {
    __m128i pairs[kAnchorPairs.size()];
    AnchorLanes() {
        for (std::size_t k = 0; k < kAnchorPairs.size(); ++k) pairs[k] = _mm_set1_epi16(static_cast<short>(kAnchorPairs[k]));
    }
};

// The lanes of pairs (a character in the low byte, its neighbour in the high one, case folded)
// that are a word's anchor: bit 2k for lane k. Case is folded by setting bit 5, which yields the
// lower-case letter for every letter and leaves '-', ':' and '/'; a position found is only a
// candidate, compared in full by secretWordAnchoredAt.
inline unsigned pairsAtAnchors(const AnchorLanes& anchors, __m128i pairs) {
    // Three short chains of comparisons rather than one long one.
    __m128i a = _mm_setzero_si128(), b = _mm_setzero_si128(), c = _mm_setzero_si128();
    for (std::size_t k = 0; k + 2 < kAnchorPairs.size(); k += 3) {
        a = _mm_or_si128(a, _mm_cmpeq_epi16(pairs, anchors.pairs[k]));
        b = _mm_or_si128(b, _mm_cmpeq_epi16(pairs, anchors.pairs[k + 1]));
        c = _mm_or_si128(c, _mm_cmpeq_epi16(pairs, anchors.pairs[k + 2]));
    }
    static_assert(kAnchorPairs.size() % 3 == 0);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), c))) & 0x5555u;
}

// The positions of here (eight characters, next the same moved on by one) at which the folded
// character and its neighbour are an anchor: bit 2k for position k.
inline unsigned anchorsIn(const AnchorLanes& anchors, __m128i here, __m128i next) {
    const __m128i caseBit = _mm_set1_epi16(0x20);
    return pairsAtAnchors(anchors, _mm_or_si128(_mm_or_si128(here, caseBit), _mm_slli_epi16(_mm_or_si128(next, caseBit), 8)));
}

// The positions of sixteen bytes of UTF-8 (at, with at least one more after them) at which an
// anchor stands, bit k for position k; outside is set when one of them lies outside ASCII. The
// pairs at even positions are the 16-bit lanes of the bytes from at, those at odd positions the
// lanes from at + 1.
inline unsigned utf8AnchorsIn(const AnchorLanes& anchors, const char* at, bool& outside) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    outside = _mm_movemask_epi8(bytes) != 0;
    const __m128i caseBits = _mm_set1_epi16(0x2020);
    const __m128i even = _mm_or_si128(bytes, caseBits);
    const __m128i odd = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1)), caseBits);
    return pairsAtAnchors(anchors, even) | pairsAtAnchors(anchors, odd) << 1;
}

const AnchorLanes& anchorLanes() {
    static const AnchorLanes anchors;
    return anchors;
}

inline bool outsideAscii(__m128i here, __m128i next) {
    const __m128i wide = _mm_and_si128(_mm_or_si128(here, next), _mm_set1_epi16(static_cast<short>(0xFF80)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(wide, _mm_setzero_si128())) != 0xFFFF;
}
#endif

// False when no masking pattern can match: most log lines hold no secret, and they skip the
// patterns. One pass; a word is compared only where its anchor stands. Runs of ASCII are looked
// at eight positions at a time (the last few copied into room padded with zeros, which are no
// anchor's); eight that hold a character outside ASCII go through the plain loop, from as far
// back as a word whose anchor lies among them may start.
bool utf16MayHoldSecret(QStringView text) {
    const qsizetype size = text.size();
#if defined(__SSE2__)
    const AnchorLanes& anchors = anchorLanes();
    const char16_t* units = text.utf16();
    qsizetype i = 0;
    const auto anyWordAnchoredIn = [&](unsigned lanes) {
        for (; lanes != 0; lanes &= lanes - 1) {
            if (secretWordAnchoredAt(text, i + std::countr_zero(lanes) / 2)) return true;
        }
        return false;
    };
    for (; i + 9 <= size; i += 8) {  // positions i..i+7 with their neighbours up to i+8
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 1));
        if (outsideAscii(here, next)) {
            if (secretWordIn(text, std::max<qsizetype>(0, i - kMaxAnchorOffset), i + 8)) return true;
            continue;
        }
        if (anyWordAnchoredIn(anchorsIn(anchors, here, next))) return true;
    }
    if (i + 1 >= size) return false;
    char16_t last[17] = {};
    std::copy(units + i, units + size, last);
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last + 1));
    if (outsideAscii(here, next)) return secretWordIn(text, std::max<qsizetype>(0, i - kMaxAnchorOffset), size - 1);
    return anyWordAnchoredIn(anchorsIn(anchors, here, next));
#else
    return secretWordIn(text, 0, size - 1);
#endif
}

// Whether a secret word has its anchor at one of the positions (bit k: position from + k).
template <class Positions>
bool anyWordAnchoredAt(std::string_view utf8, qsizetype from, Positions positions) {
    for (; positions != 0; positions &= positions - 1) {
        if (secretWordAnchoredAt(utf8, from + std::countr_zero(positions))) return true;
    }
    return false;
}

#if defined(IW_LOG_SCAN_AVX2)
// utf8AnchorsIn for 32 positions; bit 2k of a half's mask for its lane k.
__attribute__((target("avx2"))) inline std::uint32_t pairsAtAnchorsAvx2(__m256i pairs) {
    __m256i a = _mm256_setzero_si256(), b = _mm256_setzero_si256(), c = _mm256_setzero_si256();
    for (std::size_t k = 0; k + 2 < kAnchorPairs.size(); k += 3) {
        a = _mm256_or_si256(a, _mm256_cmpeq_epi16(pairs, _mm256_set1_epi16(static_cast<short>(kAnchorPairs[k]))));
        b = _mm256_or_si256(b, _mm256_cmpeq_epi16(pairs, _mm256_set1_epi16(static_cast<short>(kAnchorPairs[k + 1]))));
        c = _mm256_or_si256(c, _mm256_cmpeq_epi16(pairs, _mm256_set1_epi16(static_cast<short>(kAnchorPairs[k + 2]))));
    }
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(a, b), c))) & 0x55555555u;
}

// Scans the blocks of 32 positions from the start that have a neighbour after them, as
// utf8MayHoldSecret does with 16; at: where the scan stopped, for the rest.
__attribute__((target("avx2"))) bool utf8MayHoldSecretAvx2(std::string_view utf8, qsizetype& at) {
    const auto size = static_cast<qsizetype>(utf8.size());
    const __m256i caseBits = _mm256_set1_epi16(0x2020);
    for (; at + 33 <= size; at += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(utf8.data() + at));
        if (_mm256_movemask_epi8(bytes) != 0) return true;  // outside ASCII
        const __m256i odd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(utf8.data() + at + 1));
        const std::uint32_t positions = pairsAtAnchorsAvx2(_mm256_or_si256(bytes, caseBits)) |
                                        pairsAtAnchorsAvx2(_mm256_or_si256(odd, caseBits)) << 1;
        if (anyWordAnchoredAt(utf8, at, positions)) return true;
    }
    return false;
}
#endif

// utf16MayHoldSecret for UTF-8, sixteen positions at a time; text outside ASCII, which may hold
// the two characters that fold to an ASCII letter, is left to the full check (true).
bool utf8MayHoldSecret(std::string_view utf8) {
    const auto size = static_cast<qsizetype>(utf8.size());
#if defined(__SSE2__)
    const AnchorLanes& anchors = anchorLanes();
    qsizetype i = 0;
#if defined(IW_LOG_SCAN_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && utf8MayHoldSecretAvx2(utf8, i)) return true;
#endif
    // Whether the block at i holds a byte outside ASCII or the anchor of a secret word.
    const auto blockMayHoldSecret = [&](const char* block) {
        bool outside = false;
        const unsigned positions = utf8AnchorsIn(anchors, block, outside);
        return outside || anyWordAnchoredAt(utf8, i, positions);
    };
    for (; i + 17 <= size; i += 16) {  // positions i..i+15 with their neighbours up to i+16
        if (blockMayHoldSecret(utf8.data() + i)) return true;
    }
    if (i >= size) return false;
    char last[17] = {};  // the last few, padded with zeros, which are no anchor's
    std::copy(utf8.begin() + i, utf8.end(), last);
    return blockMayHoldSecret(last);
#else
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return secretWordIn(utf8, 0, size - 1);
#endif
}

bool mayHoldAddress(const QString& text) { return text.contains(QLatin1String("://")); }

}  // namespace

void LogExtension::setFailureProbeForTests(std::function<void()> probe) {
    std::lock_guard lock(probeMutex);
    hasFailureProbe.store(static_cast<bool>(probe), std::memory_order_release);
    failureProbe = std::move(probe);
}

bool LogExtension::mayHoldSecret(std::string_view utf8) { return utf8MayHoldSecret(utf8); }

QString LogExtension::obfuscateSignature(const QString& text) {
    try {
        runFailureProbe();
        if (!utf16MayHoldSecret(text)) return text;
        const MaskPatterns& p = patterns();
        QString masked = text;
        maskAfterPrefix(masked, p.cookiePair);
        maskAfterPrefix(masked, p.httpHeader);
        masked.replace(p.jsonField, QStringLiteral("\\1\"") + kMask + QLatin1Char('"'));
        maskAfterPrefix(masked, p.mapField);
        masked.replace(p.jwt, kMask);
        maskAfterPrefix(masked, p.hmacLog);
        if (mayHoldAddress(masked)) masked = maskUrlSignatures(masked);
        return masked;
    } catch (...) {
        return kMask;
    }
}

}  // namespace iw
