#include "lib_base/log_extension.h"

#include <QRegularExpression>

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <mutex>
#include <string_view>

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
        QStringLiteral(R"re((*ANYCRLF)^(\s*(?:x-access-token|api-key|signature|authorization|channel|cookie)re"
                       R"re(|set-cookie|x-oss-security-token|x-amz-security-token)\s*:\s*)(.+)$)re"),
        insensitive | QRegularExpression::MultilineOption};
    // "token": "abc" in JSON text; the value may span lines.
    QRegularExpression jsonField{
        QStringLiteral(R"re(("(?:token|access_token|accessToken|refresh_token|refreshToken|password|secret)re"
                       R"re(|accessKeyId|accessKeySecret|securityToken|sessionToken|postAuthorization2?)re"
                       R"re(|putAuthorization2?|s3Authorization)"\s*:\s*)"(.*?)")re"),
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
                                             "accesskeyid", "hmacsha256hex", "://"};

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

// For each folded character, the folded characters that follow it at the start of a word of
// kSecretWords (a set of 128 bits), so most first letters are passed over after two looks.
constexpr auto kSecondLetters = [] {
    std::array<std::array<std::uint64_t, 2>, 128> follows{};
    for (const std::string_view word : kSecretWords) {
        const auto first = static_cast<unsigned char>(word[0]);
        const auto second = static_cast<unsigned char>(word[1]);
        follows[first][second >> 6] |= std::uint64_t{1} << (second & 63);
    }
    return follows;
}();

bool startsWordPair(unsigned char first, unsigned char second) {
    return (kSecondLetters[first][second >> 6] >> (second & 63) & 1) != 0;
}

// False when no masking pattern can match: most log lines hold no secret, and they skip the
// patterns. One pass; a word is compared only where its first letter stands.
bool mayHoldSecret(QStringView text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {  // every word has more than one letter
        if (text[i] == u'e' && text.sliced(i).startsWith(u"eyJ")) return true;
        const auto first = static_cast<unsigned char>(foldedAt(text, i));
        unsigned words = kWordsByFirstLetter[first];
        if (words == 0 || !startsWordPair(first, static_cast<unsigned char>(foldedAt(text, i + 1)))) continue;
        for (; words != 0; words &= words - 1) {
            if (wordAt(text, i, kSecretWords[std::countr_zero(words)])) return true;
        }
    }
    return false;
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
