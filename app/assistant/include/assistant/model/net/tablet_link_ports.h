#pragma once
// The fixed ports of the tablet link, in one value so that tests can point every exchange at
// peers of their own on 127.0.0.1. UI thread.

#include <QtGlobal>

namespace iw::assistant {

struct TabletLinkPorts {
    quint16 discovery = 8100;        // the tablet's discovery port
    quint16 discoveryListen = 8100;  // the port a device page's discovery socket binds
    quint16 transfer = 60002;        // pairing, file transfer and the port check
    quint16 keyboard = 12345;        // the tablet's keyboard and clipboard datagrams
    quint16 clipboard = 12346;       // long clipboard texts, fetches and probes
};

// The ports in use; tests assign a replacement and restore the default afterwards.
TabletLinkPorts& tabletLinkPorts();

}  // namespace iw::assistant
