#pragma once
// Bytes that a read fills: a vector whose resize leaves the new bytes unset instead of zeroing
// them first, so a block of a few hundred kilobytes (a layer's bitmap) is written once, by the
// read.

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace notecore {

template <typename T>
struct UnsetOnResize : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UnsetOnResize<U>;
    };

    UnsetOnResize() = default;
    template <typename U>
    UnsetOnResize(const UnsetOnResize<U>&) noexcept {}

    // The value-initialising construct a resize asks for leaves the element unset.
    template <typename U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using ReadBuffer = std::vector<unsigned char, UnsetOnResize<unsigned char>>;

}  // namespace notecore
