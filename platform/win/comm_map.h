// The COM map: which tty each COM number stands for.
//
// Kept in the registry store, as Windows keeps it:
//   HKLM\HARDWARE\DEVICEMAP\SERIALCOMM        one value per present port:
//                                             name = tty path, data = "COMn"
//   HKLM\SYSTEM\CurrentControlSet\Enum\QXTTY\<device>
//                                             one key per device ever seen, named
//                                             after its stable identity, with
//                                             "Identity", "Path", "DeviceDesc",
//                                             "Mfg", "HardwareID", "FriendlyName"
//                                             (ports added by hand), "Manual"
//     \Device Parameters                      "PortName" = "COMn"
//
// The map is filled at first use and again on every port enumeration and
// whenever a COM number is not found, from the ttys in /sys/class/tty that
// have a real device (serial ports ttyS* only when the port type is known,
// that is a real UART; USB adapters, ACM modems and the like). A device keeps
// its number across runs: it is recognised by its /dev/serial/by-id name, its
// USB identity, or its place in the device tree. A new device takes the
// lowest number that no device ever seen holds (ttySk prefers COM k+1).
//
// Folders, for tests and special set-ups: QX_SYSFS_ROOT stands for /sys,
// QX_UDEV_DATA for /run/udev/data, QX_DEV_ROOT for /dev.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

#include <string>
#include <vector>

namespace qx {

// Puts the tty at path (a pseudo-terminal's slave, a symbolic link, any
// tty) under COM<number>, 1 to 255, replacing whatever held that number.
// The port is listed by the port enumeration while path exists, with
// friendlyName as its friendly name; " (COMn)" is appended unless the text
// already holds "(COM". A null friendlyName gives "Communications Port". The
// entry is kept in the registry store until RemoveComPort. FALSE with
// ERROR_INVALID_PARAMETER for a number out of range or an empty path.
BOOL AddComPort(DWORD number, const char* path, const WCHAR* friendlyName);
// Forgets the port added by hand under COM<number>. FALSE with
// ERROR_FILE_NOT_FOUND when no such port holds it.
BOOL RemoveComPort(DWORD number);
// The tty path of COM<number>, or empty when no present port has it.
std::string ComPortPath(DWORD number);

// One present port, as the port enumeration shows it.
struct ComPortInfo {
    DWORD number = 0;
    std::string path;            // the tty
    std::u16string portName;     // "COMn"
    std::u16string friendlyName; // "description (COMn)"
    std::u16string description;
    std::u16string manufacturer;
    std::u16string enumerator; // "USB", "ACPI", "ROOT", "QX" (added by hand)
    std::vector<std::u16string> hardwareIds;
    std::u16string parametersKey; // under HKLM: the key that holds "PortName"
    bool usb = false;
};
// Rescans the ttys and returns the present ports in COM number order.
std::vector<ComPortInfo> ListComPorts();

} // namespace qx

#pragma GCC visibility pop
