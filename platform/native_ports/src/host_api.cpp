#include "native_ports/host_api.h"

#include "native_ports/receive_port.h"

#include <QString>

namespace iw {

bool postHostMessage(std::int64_t port, const NotecoreHostMessage* message) {
    if (!message) return false;
    switch (message->type) {
    case NOTECORE_HOST_MESSAGE_BOOL:
        return ReceivePort::post(port, QVariant(message->value.asBool));
    case NOTECORE_HOST_MESSAGE_STRING:
        return ReceivePort::post(port, QVariant(QString::fromUtf8(message->value.asString)));
    default:
        return false;
    }
}

const NotecoreHostApi* hostApi() {
    static const NotecoreHostPostMessage post = &postHostMessage;  // the entry's declared type
    static const NotecoreHostApiEntry entries[] = {
        {NOTECORE_HOST_POST_MESSAGE, reinterpret_cast<void (*)(void)>(post)},
        {nullptr, nullptr},
    };
    static const NotecoreHostApi api{NOTECORE_HOST_API_MAJOR, 0, entries};
    return &api;
}

}  // namespace iw
