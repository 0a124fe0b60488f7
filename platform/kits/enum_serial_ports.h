// EnumSerialPorts: the serial ports of the machine as a list of SSerInfo
// records, from the device-installation calls (win/setupapi.h).
#pragma once
#pragma GCC visibility push(default)

#include "mfc/coll_array.h"
#include "mfc/cstring.h"

#include <stdexcept>

struct SSerInfo {
    SSerInfo() : bUsbDevice(FALSE) {}
    CString strDevPath;      // the tty behind the port ("/dev/ttyUSB0")
    CString strPortName;     // "COM3"
    CString strFriendlyName; // "USB Serial Port (COM3)"
    BOOL bUsbDevice;         // on a USB adapter or modem
    CString strPortDesc;     // "USB Serial Port"
};

// What EnumSerialPorts throws when the system's enumeration itself fails;
// text is the kit's message, for example "SetupDiGetClassDevs failed. (err=57)".
class CEnumSerialPortsError : public std::runtime_error {
public:
    explicit CEnumSerialPortsError(const CString& message);
    CString text;
};

// Empties asi and fills it with the COM ports in COM number order. A port
// without friendly name gets its port name as friendly name; one without
// description gets its friendly name, cut before " (" when the friendly
// name ends with its first ")". With bIgnoreBusyPorts every port is tried at
// once, each on a thread of its own, with an exclusive open for reading and
// writing, and those that cannot be opened are left out; when the trials
// have not all ended within 20 seconds no port is left out.
void EnumSerialPorts(CArray<SSerInfo, SSerInfo&>& asi, BOOL bIgnoreBusyPorts = TRUE);

namespace qx {
// The time the busy-port trials may take (20000 ms); returns the old value.
DWORD SetSerialPortTrialLimit(DWORD ms);
} // namespace qx

#pragma GCC visibility pop
