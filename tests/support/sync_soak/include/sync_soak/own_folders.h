#pragma once
// A soak program's own stores (the soak world's sign-in) kept out of the user's folders: the
// XDG data, configuration and cache folders point into `home`, and Qt draws offscreen. Call
// before the application object is made.

#include <QTemporaryDir>

namespace iw::test::soak {

void useOwnFolders(const QTemporaryDir& home);

}  // namespace iw::test::soak
