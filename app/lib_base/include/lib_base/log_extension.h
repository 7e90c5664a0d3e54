#pragma once
// Masking of secrets in log messages: credentials, authorisation headers, sensitive JSON and
// map fields, access tokens, signatures and signed URL parameters become "*****".

#include <QString>

#include <functional>
#include <string_view>

namespace iw {

class LogExtension {
public:
    // Never throws: when a masking step fails, the whole text becomes "*****".
    static QString obfuscateSignature(const QString& text);

    // False only when obfuscateSignature would hand the text back unchanged without running its
    // patterns: the UTF-8 text holds no word that every match needs. Text outside ASCII is left
    // to obfuscateSignature (true). The log writer asks this of a line it encoded straight from
    // the message's pieces, so a plain line is neither joined in UTF-16 nor scanned twice.
    static bool mayHoldSecret(std::string_view utf8);

    // Test seam: runs before the masking steps; an exception thrown here counts as a failed step.
    static void setFailureProbeForTests(std::function<void()> probe);
};

}  // namespace iw
