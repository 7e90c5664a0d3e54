#pragma once
// The folder of the node test peers' scripts and their installed modules (tests/peers).

#include <QString>

namespace iw::test {

inline QString peersFolder() { return QStringLiteral(IW_TEST_PEERS_DIR); }

}  // namespace iw::test
