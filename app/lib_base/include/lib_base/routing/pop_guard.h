#pragma once
// A page that answers the navigator's pop requests (Esc sends one), such as a back guard. The
// shell's navigator asks the page on top; pages of any package may implement it.

namespace iw::routing {

class PopGuard {
public:
    virtual ~PopGuard() = default;
    // False refuses the request (a page may then close itself later, after asking the user).
    virtual bool allowPop() = 0;
};

}  // namespace iw::routing
