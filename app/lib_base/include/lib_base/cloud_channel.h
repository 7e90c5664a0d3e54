#pragma once
// The "channel" header of the cloud's sync APIs: the sign-in token (empty when signed out), "_",
// the platform word, the installation's client id, "_" and the push client's random code. The
// file sync and the knowledge sync compose it here; each client computes it at its first
// request and keeps it. UI thread only (the stores come from the dependency registry).

#include <QString>

namespace iw {

QString cloudChannel(const QString& randomCode);

}  // namespace iw
