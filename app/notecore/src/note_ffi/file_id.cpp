// fetchFileId: the library answers on a thread of its own through a receive port of ours.

#include "host_api_state.h"
#include "lib_base/alog.h"
#include "native_ports/receive_port.h"
#include "note_ffi/note_errors.h"
#include "note_ffi/note_ffi.h"
#include "note_ffi/note_ffi_bindings.h"

#include <qcoro/qcorosignal.h>

#include <atomic>
#include <memory>

namespace iw::note_ffi {
namespace {

std::atomic<bool> hostApiReady = false;

}  // namespace

void markHostApiReady() { hostApiReady = true; }
bool isHostApiReady() { return hostApiReady; }

QCoro::Task<QString> fetchFileId(QString path) {
    if (!isHostApiReady()) throw NoteHostApiUnsetError();
    auto port = std::make_unique<ReceivePort>();
    // The library copies the path before it returns; its answer is queued to this thread's
    // loop, so it cannot arrive before the wait below begins.
    NoteFFIBindings::current().fetchFileIdAsync(port->id(), path.toUtf8().constData());
    const QVariant message = co_await qCoro(port.get(), &ReceivePort::messageReceived);
    port->close();
    const bool isBool = message.typeId() == QMetaType::Bool;
    ALog(QStringLiteral("fetchFileId ReveivePort, message=%1, type=%2")
             .arg(message.toString(), isBool ? QStringLiteral("bool") : QStringLiteral("String")));
    co_return message.toString();
}

}  // namespace iw::note_ffi
