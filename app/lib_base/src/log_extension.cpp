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

bool wordAt(QStringView text, qsizetype at, std::string_view word) {
    if (text.size() - at < static_cast<qsizetype>(word.size())) return false;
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

// The folded first two letters of each word of kSecretWords, then "ey" (of "eyJ") as often as it
// takes to fill whole chains of three (see wordStartsIn): first | second << 8.
constexpr std::size_t kWordStartCount = (std::size(kSecretWords) + 1 + 2) / 3 * 3;
constexpr auto kWordStarts = [] {
    std::array<std::uint16_t, kWordStartCount> pairs{};
    for (std::size_t w = 0; w < std::size(kSecretWords); ++w) {
        pairs[w] = static_cast<std::uint16_t>(static_cast<unsigned char>(kSecretWords[w][0]) |
                                              static_cast<unsigned char>(kSecretWords[w][1]) << 8);
    }
    for (std::size_t k = std::size(kSecretWords); k < pairs.size(); ++k) pairs[k] = 'e' | 'y' << 8;
    return pairs;
}();

// Whether a secret word (or a JSON web token) starts at the position.
bool secretWordAt(QStringView text, qsizetype at) {
    if (text[at] == u'e' && text.sliced(at).startsWith(u"eyJ")) return true;
    for (unsigned words = kWordsByFirstLetter[static_cast<unsigned char>(foldedAt(text, at))]; words != 0; words &= words - 1) {
        if (wordAt(text, at, kSecretWords[std::countr_zero(words)])) return true;
    }
    return false;
}

// Looks for a secret word starting in [from, to), one character after the other.
bool secretWordIn(QStringView text, qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to; ++i) {
        const auto first = static_cast<unsigned char>(foldedAt(text, i));
        if (kWordsByFirstLetter[first] == 0 && first != 'e') continue;
        const std::uint16_t pair = static_cast<std::uint16_t>(first | static_cast<unsigned char>(foldedAt(text, i + 1)) << 8);
        if (std::find(kWordStarts.begin(), kWordStarts.end(), pair) != kWordStarts.end() && secretWordAt(text, i)) return true;
    }
    return false;
}

#if defined(__SSE2__)
// The pairs of kWordStarts in every 16-bit lane.
struct WordStartLanes {
    __m128i pairs[kWordStarts.size()];
    WordStartLanes() {
        for (std::size_t k = 0; k < kWordStarts.size(); ++k) pairs[k] = _mm_set1_epi16(static_cast<short>(kWordStarts[k]));
    }
};

// The positions of here (eight characters, next the same moved on by one) at which the folded
// character and its neighbour begin a word: bit 2k for position k. Case is folded by setting
// bit 5, which yields the lower-case letter for every letter and leaves ':' and '/'; a position
// found is only a candidate, compared in full by secretWordAt.
inline unsigned wordStartsIn(const WordStartLanes& starts, __m128i here, __m128i next) {
    const __m128i caseBit = _mm_set1_epi16(0x20);
    const __m128i pairs = _mm_or_si128(_mm_or_si128(here, caseBit), _mm_slli_epi16(_mm_or_si128(next, caseBit), 8));
    // Three short chains of comparisons rather than one long one.
    __m128i a = _mm_setzero_si128(), b = _mm_setzero_si128(), c = _mm_setzero_si128();
    for (std::size_t k = 0; k + 2 < kWordStarts.size(); k += 3) {
        a = _mm_or_si128(a, _mm_cmpeq_epi16(pairs, starts.pairs[k]));
        b = _mm_or_si128(b, _mm_cmpeq_epi16(pairs, starts.pairs[k + 1]));
        c = _mm_or_si128(c, _mm_cmpeq_epi16(pairs, starts.pairs[k + 2]));
    }
    static_assert(kWordStarts.size() % 3 == 0);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), c))) & 0x5555u;
}

inline bool outsideAscii(__m128i here, __m128i next) {
    const __m128i wide = _mm_and_si128(_mm_or_si128(here, next), _mm_set1_epi16(static_cast<short>(0xFF80)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(wide, _mm_setzero_si128())) != 0xFFFF;
}
#endif

// False when no masking pattern can match: most log lines hold no secret, and they skip the
// patterns. One pass; a word is compared only where its first two letters stand. Runs of ASCII
// are looked at eight positions at a time (the last few copied into room padded with zeros,
// which begin no word); eight that hold a character outside ASCII go through the plain loop.
bool mayHoldSecret(QStringView text) {
    const qsizetype size = text.size();
#if defined(__SSE2__)
    static const WordStartLanes starts;
    const char16_t* units = text.utf16();
    qsizetype i = 0;
    for (; i + 9 <= size; i += 8) {  // positions i..i+7 with their neighbours up to i+8
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 1));
        if (outsideAscii(here, next)) {
            if (secretWordIn(text, i, i + 8)) return true;
            continue;
        }
        for (unsigned lanes = wordStartsIn(starts, here, next); lanes != 0; lanes &= lanes - 1) {
            if (secretWordAt(text, i + std::countr_zero(lanes) / 2)) return true;
        }
    }
    if (i + 1 >= size) return false;
    char16_t last[17] = {};
    std::copy(units + i, units + size, last);
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last + 1));
    if (outsideAscii(here, next)) return secretWordIn(text, i, size - 1);
    for (unsigned lanes = wordStartsIn(starts, here, next); lanes != 0; lanes &= lanes - 1) {
        if (secretWordAt(text, i + std::countr_zero(lanes) / 2)) return true;
    }
    return false;
#else
    return secretWordIn(text, 0, size - 1);
#endif
}

bool mayHoldAddress(const QString& text) { return text.contains(QLatin1String("://")); }

}  // namespace

void LogExtension::setFailureProbeForTests(std::function<void()> probe) {
    std::lock_guard lock(probeMutex);
    hasFailureProbe.store(static_cast<bool>(probe), std::memory_order_release);
    failureProbe = std::move(probe);
}

QString LogExtension::obfuscateSignature(const QString& text) {
    try {
        runFailureProbe();
        if (!mayHoldSecret(text)) return text;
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
