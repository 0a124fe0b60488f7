// The serial ttys of the machine as sysfs and udev describe them; the COM
// map (comm_map.h) numbers them.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

#include <string>
#include <vector>

namespace qx {

struct TtyDevice {
    std::string name;     // "ttyUSB0"
    std::string devnode;  // "/dev/ttyUSB0" (under QX_DEV_ROOT)
    std::string identity; // stable across runs and re-plugging
    std::u16string description;
    std::u16string manufacturer;
    std::u16string enumerator;
    std::vector<std::u16string> hardwareIds;
    bool usb = false;
    int uartIndex = -1; // k for ttySk
};

// The ttys under $QX_SYSFS_ROOT/class/tty (default /sys) that have a real
// device, ttyS* only with a known port type; serial ports first by number,
// then the others by name. Unreadable or odd entries are skipped.
std::vector<TtyDevice> ScanTtyDevices();

} // namespace qx

#pragma GCC visibility pop
