// Rates of a tty through the kernel's termios2 interface, which carries any
// rate; kept apart from <termios.h>, whose definitions collide with it.
#include <asm/ioctls.h>
#include <asm/termbits.h>

#include <cstdint>

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace testersim {

namespace {
struct RateCode {
    unsigned code;
    uint32_t baud;
};
// The B constants are codes, not rates, so each is paired with its number. B0 has no entry and
// reads back as 0, the same as a failed query.
const RateCode kRates[] = {
    {B50, 50},         {B75, 75},         {B110, 110},         {B134, 134},         {B150, 150},
    {B200, 200},       {B300, 300},       {B600, 600},         {B1200, 1200},       {B1800, 1800},
    {B2400, 2400},     {B4800, 4800},     {B9600, 9600},       {B19200, 19200},     {B38400, 38400},
    {B57600, 57600},   {B115200, 115200}, {B230400, 230400},   {B460800, 460800},   {B500000, 500000},
    {B576000, 576000}, {B921600, 921600}, {B1000000, 1000000}, {B1152000, 1152000},
};
} // namespace

uint32_t GetTtyBaud(int fd) {
    struct termios2 t;
    if (fd < 0 || ioctl(fd, TCGETS2, &t) != 0) return 0;
    unsigned code = t.c_cflag & CBAUD;
    // With BOTHER the code bits name no rate; the real one is in c_ospeed.
    if (code == BOTHER) return t.c_ospeed;
    for (const RateCode& r : kRates)
        if (r.code == code) return r.baud;
    return 0;
}

bool SetTtyBaud(int fd, uint32_t baud) {
    struct termios2 t;
    if (fd < 0 || ioctl(fd, TCGETS2, &t) != 0) return false;
    // The input rate code sits IBSHIFT bits above the output one. Both fields must be cleared
    // first, or old code bits would mix with BOTHER and select another rate.
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = t.c_ospeed = baud;
    return ioctl(fd, TCSETS2, &t) == 0;
}

} // namespace testersim
