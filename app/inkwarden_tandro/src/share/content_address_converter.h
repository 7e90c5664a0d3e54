#pragma once
// Turns a "content://" address that another application shared into a file path. Linux has no
// such addresses: its converter refuses every one (none), which stops the share sheet's
// resolution. Tests install their own. UI thread only.

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::shell {

class ContentAddressConverter {
public:
    virtual ~ContentAddressConverter() = default;
    virtual QCoro::Task<std::optional<QString>> toFilePath(QString address) = 0;
};

ContentAddressConverter& contentAddressConverter();
// nullptr restores the platform's converter.
void setContentAddressConverter(ContentAddressConverter* converter);

}  // namespace iw::shell
