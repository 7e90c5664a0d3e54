#pragma once
// Releasing C-runtime heap buffers (from malloc) and clearing the pointer, so a second release
// of the same pointer does nothing.

#include <cstdlib>

namespace notecore {

template <typename T>
void freeAndNull(T** pointer) {
    if (!pointer || !*pointer) return;
    std::free(*pointer);
    *pointer = nullptr;
}

inline void freeBufferAndNull(unsigned char** buffer) { freeAndNull(buffer); }

template <typename A, typename B>
void freeAndNull2(A** first, B** second) {
    freeAndNull(first);
    freeAndNull(second);
}

template <typename A, typename B, typename C>
void freeAndNull3(A** first, B** second, C** third) {
    freeAndNull2(first, second);
    freeAndNull(third);
}

template <typename A, typename B, typename C, typename D>
void freeAndNull4(A** first, B** second, C** third, D** fourth) {
    freeAndNull3(first, second, third);
    freeAndNull(fourth);
}

}  // namespace notecore
