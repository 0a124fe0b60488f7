/*
 * Fills eight bytes from getrandom, calling again only when a signal interrupts it.
 */
#include "win/random_bits.h"

#include <cerrno>
#include <sys/random.h>

namespace qx {

uint64_t UnpredictableBits() {
    uint64_t bits = 0;
    while (getrandom(&bits, sizeof bits, 0) < 0 && errno == EINTR) {
    }
    return bits;
}

} // namespace qx
