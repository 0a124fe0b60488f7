// The lengths of the PC link's T1 and T3 (QX_LINK_T1_MS, QX_LINK_T3_MS, in
// milliseconds) for the devices a test process opens while the object
// lives: with the short defaults a silent tester is found within seconds,
// where the link's own lengths at the rate take many.
#pragma once

#include <cstdlib>

namespace testersim {

class LinkTimerLengths {
public:
    explicit LinkTimerLengths(const char* t1Ms = "500", const char* t3Ms = "1000") {
        setenv("QX_LINK_T1_MS", t1Ms, 1);
        setenv("QX_LINK_T3_MS", t3Ms, 1);
    }
    ~LinkTimerLengths() {
        unsetenv("QX_LINK_T1_MS");
        unsetenv("QX_LINK_T3_MS");
    }
    LinkTimerLengths(const LinkTimerLengths&) = delete;
    LinkTimerLengths& operator=(const LinkTimerLengths&) = delete;
};

} // namespace testersim
