#include "lib_base/log_extension.h"

namespace iw {
namespace {

std::function<void()>& failureProbe() {
    static std::function<void()> probe;
    return probe;
}

}  // namespace

void LogExtension::setFailureProbeForTests(std::function<void()> probe) { failureProbe() = std::move(probe); }

QString LogExtension::obfuscateSignature(const QString& text) {
    try {
        if (failureProbe()) failureProbe()();
        return text;
    } catch (...) {
        return QStringLiteral("*****");
    }
}

}  // namespace iw
