// The C library's time zone inside the layer. tzset rewrites process state
// that every zone-dependent conversion reads, so the layer's conversions run
// one at a time under one lock, each after a tzset: a changed zone is
// followed as the system's own calls follow it, and no conversion reads the
// zone while another thread's tzset rewrites it. Code that sets TZ while
// other threads run does so under the lock too.
#pragma once
#pragma GCC visibility push(default)

#include <ctime>
#include <mutex>

namespace qx {

// Held around tzset and the conversions that read the zone.
std::mutex& TimeZoneLock();

// localtime_r after tzset, under the lock.
struct tm LocalTimeOf(time_t t);

// mktime (which reads the zone itself), under the lock.
time_t MakeLocalTime(struct tm* tm);

} // namespace qx

#pragma GCC visibility pop
