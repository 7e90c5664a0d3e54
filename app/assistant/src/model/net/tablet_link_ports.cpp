/*
 * Hands out one shared, mutable TabletLinkPorts, created on first call.
 */
#include "assistant/model/net/tablet_link_ports.h"

namespace iw::assistant {

TabletLinkPorts& tabletLinkPorts() {
    static TabletLinkPorts ports;
    return ports;
}

}  // namespace iw::assistant
