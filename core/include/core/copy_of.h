#pragma once
// QCoro's task promise moves from any non-const lvalue handed to co_return (its forwarding
// overload calls std::move), so a member, a shared object's field or a referenced value handed
// back as it stands would be left empty for the next caller. `co_return copyOf(member_);` hands
// back a copy and leaves the original as it was.

namespace iw {

template <class T>
T copyOf(const T& value) {
    return value;
}

}  // namespace iw
