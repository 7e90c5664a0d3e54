/*
 * Keeps one replaceable converter: callers get the installed one, or the refusing one while none
 * is installed.
 */
#include "share/content_address_converter.h"

namespace iw::shell {
namespace {

class RefusingConverter final : public ContentAddressConverter {
public:
    QCoro::Task<std::optional<QString>> toFilePath(QString) override { co_return std::nullopt; }
};

// Returns the pointer by reference, so reading and installing share one slot. The slot does not
// own the converter, which must outlive its installation.
ContentAddressConverter*& installed() {
    static ContentAddressConverter* converter = nullptr;
    return converter;
}

}  // namespace

ContentAddressConverter& contentAddressConverter() {
    static RefusingConverter platform;
    return installed() ? *installed() : platform;
}

void setContentAddressConverter(ContentAddressConverter* converter) { installed() = converter; }

}  // namespace iw::shell
