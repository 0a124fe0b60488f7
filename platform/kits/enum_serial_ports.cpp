// EnumSerialPorts over the device-installation calls, with the busy-port
// trials on threads of their own.
#include "kits/enum_serial_ports.h"

#include "win/files.h"
#include "win/setupapi.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Atomic because the limit may be changed on one thread while another is enumerating.
std::atomic<DWORD> g_trialLimitMs{20000};

[[noreturn]] void Fail(const char16_t* what) {
    CString message;
    // Puts the thread's last error into the text in hexadecimal, so code 31 reads as err=1f.
    message.Format(u"%s failed. (err=%lx)", what, GetLastError());
    throw CEnumSerialPortsError(message);
}

// Gives an empty string when the property is missing or does not fit. The buffer starts zeroed and
// its last character is withheld from the call, so the text is always terminated.
CString Property(HDEVINFO set, SP_DEVINFO_DATA& data, DWORD property) {
    WCHAR buf[512] = {};
    DWORD type = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(set, &data, property, &type, reinterpret_cast<BYTE*>(buf),
                                           sizeof buf - sizeof(WCHAR), nullptr))
        return CString();
    return CString(buf); // the first string of a multi-string
}

CString PortName(HDEVINFO set, SP_DEVINFO_DATA& data) {
    HKEY key = SetupDiOpenDevRegKey(set, &data, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    // This call reports failure as INVALID_HANDLE_VALUE, not as null. The empty name then makes
    // the caller skip the device.
    if (key == static_cast<HKEY>(INVALID_HANDLE_VALUE)) return CString();
    WCHAR buf[64] = {};
    DWORD type = 0, cb = sizeof buf - sizeof(WCHAR);
    CString name;
    if (RegQueryValueExW(key, u"PortName", nullptr, &type, reinterpret_cast<BYTE*>(buf), &cb) ==
            ERROR_SUCCESS &&
        type == REG_SZ)
        name = buf;
    RegCloseKey(key);
    return name;
}

// The state the trial threads share with the caller, who may stop waiting
// before they end.
struct Trials {
    // Guards pending and busy.
    std::mutex m;
    std::condition_variable cv;
    size_t pending = 0;
    std::vector<char> busy;
};

// Leaves out the ports that cannot be opened, unless the trials take too long.
void DropBusyPorts(CArray<SSerInfo, SSerInfo&>& asi) {
    // Shared ownership lets a thread that finishes after the caller has given up still write to
    // valid memory.
    auto trials = std::make_shared<Trials>();
    size_t n = size_t(asi.GetSize());
    trials->busy.assign(n, 0);
    // Set in full before the first thread starts, so an early finisher cannot bring the count to
    // zero too soon.
    trials->pending = n;
    for (size_t i = 0; i < n; ++i) {
        // The device prefix is required for ports above COM9.
        CString device = CString(u"\\\\.\\") + asi[INT_PTR(i)].strPortName;
        try {
            std::thread([trials, i, device] {
                // Opens without sharing. A failure for whatever reason counts as busy, and a
                // successful open is closed at once.
                HANDLE h = CreateFileW(device.GetString(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
                bool busy = h == INVALID_HANDLE_VALUE;
                if (!busy) CloseHandle(h);
                std::lock_guard<std::mutex> g(trials->m);
                trials->busy[i] = busy;
                --trials->pending;
                trials->cv.notify_all();
            }).detach();
        } catch (const std::exception&) {
            std::lock_guard<std::mutex> g(trials->m); // no thread: the port stays
            --trials->pending;
        }
    }
    std::unique_lock<std::mutex> lk(trials->m);
    // On timeout the list stays whole, even for ports already found busy.
    if (!trials->cv.wait_for(lk, std::chrono::milliseconds(g_trialLimitMs.load()),
                             [&] { return trials->pending == 0; }))
        return;
    // Runs backwards so that a removal does not shift the indexes still to be visited.
    for (size_t i = n; i-- > 0;)
        if (trials->busy[i]) asi.RemoveAt(INT_PTR(i));
}

} // namespace

CEnumSerialPortsError::CEnumSerialPortsError(const CString& message)
    : std::runtime_error(qx::ToUtf8(message.GetString())), text(message) {}

void EnumSerialPorts(CArray<SSerInfo, SSerInfo&>& asi, BOOL bIgnoreBusyPorts) {
    // Emptied first, so after an exception the list holds only ports found by this call.
    asi.RemoveAll();
    HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) Fail(u"SetupDiGetClassDevs");
    for (DWORD i = 0;; ++i) {
        SP_DEVINFO_DATA data{};
        data.cbSize = sizeof data;
        if (!SetupDiEnumDeviceInfo(set, i, &data)) {
            if (GetLastError() == ERROR_NO_MORE_ITEMS) break;
            SetupDiDestroyDeviceInfoList(set);
            Fail(u"SetupDiEnumDeviceInfo");
        }
        SSerInfo si;
        si.strPortName = PortName(set, data);
        // The comparison ignores case. It also drops devices whose port name could not be read.
        if (si.strPortName.Left(3).CompareNoCase(u"COM") != 0) continue; // the class holds printer ports too
        si.strDevPath = Property(set, data, SPDRP_PHYSICAL_DEVICE_OBJECT_NAME);
        si.strFriendlyName = Property(set, data, SPDRP_FRIENDLYNAME);
        si.strPortDesc = Property(set, data, SPDRP_DEVICEDESC);
        si.bUsbDevice = Property(set, data, SPDRP_HARDWAREID).Left(4).CompareNoCase(u"USB\\") == 0;
        // The friendly name is settled first because the description falls back on it.
        if (si.strFriendlyName.IsEmpty()) si.strFriendlyName = si.strPortName;
        if (si.strPortDesc.IsEmpty()) {
            si.strPortDesc = si.strFriendlyName;
            int close = si.strFriendlyName.Find(u')');
            int open = si.strFriendlyName.Find(u" (");
            // Strips a closing port suffix: "Serial Port (COM3)" becomes "Serial Port". The first
            // closing bracket must also be the last character; otherwise the whole name is kept.
            if (close >= 0 && close == si.strFriendlyName.GetLength() - 1 && open >= 0)
                si.strPortDesc = si.strFriendlyName.Left(open);
        }
        asi.Add(si);
    }
    SetupDiDestroyDeviceInfoList(set);
    if (bIgnoreBusyPorts && asi.GetSize()) DropBusyPorts(asi);
}

namespace qx {
DWORD SetSerialPortTrialLimit(DWORD ms) {
    // Returns the previous limit so that a caller can restore it. A wait already running keeps the
    // value it started with.
    return g_trialLimitMs.exchange(ms);
}
} // namespace qx
