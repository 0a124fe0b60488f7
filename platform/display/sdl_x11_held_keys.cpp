// Keys X holds down for the program, and which of them the focus left.
#include "display/sdl_x11_held_keys.h"

namespace qx::display {

bool HeldXKeys::Press(unsigned keycode, unsigned vk, std::uint32_t time) {
    auto it = held_.find(keycode);
    if (it != held_.end() && it->second.stale && time - it->second.last < kRepeatGapMs) {
        it->second.last = time;
        return false;
    }
    held_[keycode] = Held{vk, false, time};
    return true;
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

} // namespace qx::display
