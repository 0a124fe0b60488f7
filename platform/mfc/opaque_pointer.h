// Hides a pointer from the optimiser, so that a check of `this` against null
// (GetSafeHwnd, GetSafeHandle and their kind called through a null pointer)
// is kept.
#pragma once

namespace qx {

template <class T> T* Opaque(T* p) {
    asm("" : "+r"(p));
    return p;
}

} // namespace qx
