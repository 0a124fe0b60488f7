// Keys X holds down for the program, and which of them the focus left.
#include "display/sdl_x11_held_keys.h"

namespace qx::display {

HeldXKeys::Pressed HeldXKeys::Press(unsigned keycode, unsigned vk) {
    auto it = held_.find(keycode);
    // Nothing clears the stale flag of a held key: only once Release or KeysHeldNow erases the
    // entry can Press return New for it.
    if (it != held_.end()) return it->second.stale ? Pressed::Stale : Pressed::Repeat;
    held_[keycode] = Held{vk, false};
    return Pressed::New;
}

unsigned HeldXKeys::Release(unsigned keycode, bool* stale) {
    auto it = held_.find(keycode);
    *stale = false;
    if (it == held_.end()) return 0;
    const Held h = it->second;
    held_.erase(it);
    *stale = h.stale;
    return h.vk;
}

void HeldXKeys::FocusMoved() {
    for (auto& [keycode, h] : held_)
        h.stale = true;
}

void HeldXKeys::KeysHeldNow(const char (&keys)[32]) {
    std::erase_if(held_, [&keys](const auto& entry) {
        // Key code 38 is bit 6 of byte 4 (38 / 8 and 38 % 8). Codes from 256 up are dropped before
        // keys is indexed.
        const unsigned code = entry.first;
        return code >= 256 || !((static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1u);
    });
}

} // namespace qx::display
