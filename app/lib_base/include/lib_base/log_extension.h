#pragma once
// Masking of secrets in log messages: credentials, authorisation headers, sensitive JSON and
// map fields, access tokens, signatures and signed URL parameters become "*****".

#include <QString>

#include <functional>

namespace iw {

class LogExtension {
public:
    // Never throws: when a masking step fails, the whole text becomes "*****".
    static QString obfuscateSignature(const QString& text);

    // Test seam: runs before the masking steps; an exception thrown here counts as a failed step.
    static void setFailureProbeForTests(std::function<void()> probe);
};

}  // namespace iw
