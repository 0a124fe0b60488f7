// The export set of QXSerial: the port list, the instance table and the
// exports with their ordinals.
#include "devlink.h"
#include "serialwrapper.h"

#include "kits/enum_serial_ports.h"
#include "mfc/module_state.h"
#include "ui/res_api.h"
#include "win/module_exports.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

// The bitmap of the device class (resources.cpp).
#define IDB_DEVICE_CLASS 5005

namespace {

// One slot per COM number; an instance stays until CloseDevice deletes it.
// While an instance exists its threads run this library's code: FreeLibrary
// runs CloseAllInstances (QX_MODULE_DETACH below) before the library is
// unmapped, and the table's destruction at the end of the process deletes
// what is left then.
//
// The exports run on any thread, the instance's own reader and timer threads
// among them (a callback answering a record with SndSignal). One lock guards
// the slots and, per slot, the count of calls under way into its instance:
// an export counts itself in while it finds the instance and out when done,
// and CloseDevice empties the slot, then waits until that count is zero
// before it closes and deletes the instance. CreateDevice takes the slot
// before the instance's threads start, counting its own setup as a call, so
// that a callback's first answer finds its instance.
class CInstanceArray {
public:
    // The slot's instance for the length of one call; empty when there is
    // none.
    class CCall {
    public:
        CCall(CInstanceArray& table, BYTE vDev) : m_table(table), m_vDev(vDev), m_p(table.Enter(vDev)) {}
        ~CCall() {
            if (m_p) m_table.Leave(m_vDev);
        }
        CCall(const CCall&) = delete;
        CCall& operator=(const CCall&) = delete;
        CSerialWrapper* Get() const { return m_p; }

    private:
        CInstanceArray& m_table;
        BYTE m_vDev;
        CSerialWrapper* m_p;
    };

    ~CInstanceArray() {
        for (Slot& slot : m_slots) {
            delete slot.p;
            slot.p = nullptr;
        }
    }

    // Puts a new instance into an empty slot and counts the caller's setup
    // as a call into it (Leave ends it); false when the slot is taken.
    bool Reserve(BYTE vDev, CSerialWrapper* p) {
        std::lock_guard<std::mutex> lock(m_lock);
        Slot& slot = m_slots[vDev];
        if (slot.p) return false;
        slot.p = p;
        ++slot.calls;
        return true;
    }
    void Leave(BYTE vDev) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (--m_slots[vDev].calls == 0) m_idle.notify_all();
    }
    // Empties the slot when it holds p (any instance when p is null) and
    // returns what it held once no call into the slot is under way; null
    // when there was nothing to take.
    CSerialWrapper* Remove(BYTE vDev, CSerialWrapper* p = nullptr) {
        std::unique_lock<std::mutex> lock(m_lock);
        Slot& slot = m_slots[vDev];
        CSerialWrapper* taken = slot.p;
        if (!taken || (p && taken != p)) return nullptr;
        slot.p = nullptr;
        m_idle.wait(lock, [&slot] { return slot.calls == 0; });
        return taken;
    }
    // Closes and deletes the slot's instance; false when the slot is empty.
    bool CloseAndDelete(BYTE vDev) {
        CSerialWrapper* p = Remove(vDev);
        if (!p) return false;
        p->CloseInstance();
        p->Exit();
        delete p;
        return true;
    }

private:
    CSerialWrapper* Enter(BYTE vDev) {
        std::lock_guard<std::mutex> lock(m_lock);
        Slot& slot = m_slots[vDev];
        if (slot.p) ++slot.calls;
        return slot.p;
    }

    struct Slot {
        CSerialWrapper* p = nullptr;
        int calls = 0; // exports under way in the slot's instance
    };
    std::mutex m_lock;
    std::condition_variable m_idle;
    Slot m_slots[256];
};

CInstanceArray g_instances;
CArray<SSerInfo, SSerInfo&> g_ports;

// The enumeration may fail as a whole (it throws then): the list is empty.
void RefillPorts() {
    try {
        EnumSerialPorts(g_ports, TRUE);
    } catch (...) {
        g_ports.RemoveAll();
    }
}

// Every instance closed and deleted (link released, callbacks cleared,
// threads ended, port closed), so that a later CreateDevice opens its port
// again.
void CloseAllInstances() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    for (int v = 0; v < 256; ++v)
        g_instances.CloseAndDelete(BYTE(v));
}

BOOL IsAllDevices(DWORD devId) {
    return (devId & 0xFF00FFFFu) == 0xFF00FFFFu;
}

void LogLine(CSerialLogFile& log, const char* text) {
    log.Write(text, strlen(text));
}

} // namespace

extern "C" {

QX_EXPORT DWORD WINAPI Version() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return DEVLINK_VERSION;
}

QX_EXPORT BOOL WINAPI QxDllInit(const DWORD*, DWORD) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return TRUE;
}

QX_EXPORT BOOL WINAPI GetNameOfClass(WCHAR* buf, DWORD size) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    static const WCHAR kName[] = u"Serial Interface";
    if (!buf || size < sizeof kName) return FALSE;
    memcpy(buf, kName, sizeof kName);
    return TRUE;
}

QX_EXPORT HBITMAP WINAPI GetBitmap() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_DEVICE_CLASS));
}

QX_EXPORT DWORD WINAPI GetDevices(DEVICE_ENTRY* list, DWORD max) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CSerialLogFile log;
    log.Create("Quorix.log");
    LogLine(log, "QXSerial::GetDevices Start\n");
    LogLine(log, "QXSerial::GetDevices Starting EnumSerialPorts\n");
    RefillPorts();
    LogLine(log, "QXSerial::GetDevices EnumSerialPorts end\n");
    DWORD n = 0;
    for (INT_PTR i = 0; i < g_ports.GetSize() && i < 256 && n < max && list; ++i) {
        const CString& name = g_ports[i].strFriendlyName;
        int at = name.Find(u"(COM");
        if (at < 0 || name.Find(u"ZODOV Kelvane") >= 0) continue;
        DWORD number = 0;
        for (int k = at + 4; k < name.GetLength() && name[k] >= u'0' && name[k] <= u'9'; ++k)
            number = number * 10 + DWORD(name[k] - u'0');
        list[n++].dwDevId = 0x11u | (number & 0xFF) << 8 | 0x01u << 24;
    }
    log.Close();
    return n;
}

QX_EXPORT BOOL WINAPI GetDevName(DWORD devId, WCHAR* buf, DWORD len) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (g_ports.GetSize() == 0) RefillPorts();
    if (!buf || len < 12) return FALSE;
    CString name;
    name.Format(u"COM%d", int(DeviceIdByte(devId, 1)));
    const SSerInfo* found = nullptr;
    for (INT_PTR i = 0; i < g_ports.GetSize() && !found; ++i)
        if (g_ports[i].strFriendlyName.Find(name) >= 0) found = &g_ports[i];
    if (found) {
        name += u" [";
        int L = name.GetLength(), D = found->strPortDesc.GetLength();
        if (int(len) >= L + D + 7) {
            name += found->strPortDesc + u"]";
        } else {
            int fit = int(len) - L - 8;
            if (fit > 0) name += found->strPortDesc.Left(fit);
            name += u".]";
        }
    }
    memcpy(buf, name.GetString(), (size_t(name.GetLength()) + 1) * sizeof(WCHAR));
    return TRUE;
}

QX_EXPORT int WINAPI CreateDevice(DWORD devId, DWORD_PTR ctx, TraceSignalCallback cbTrace,
                                  MeasProtSignalCallback cbMeasProt) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    BYTE vDev = DeviceIdByte(devId, 1);
    {
        CInstanceArray::CCall open(g_instances, vDev);
        if (open.Get()) return vDev; // open already: the first caller's callbacks stay
    }
    CSerialWrapper* p = new CSerialWrapper;
    if (!g_instances.Reserve(vDev, p)) {
        delete p;
        return vDev;
    }
    BOOL created = p->Create(devId, ctx, cbTrace, cbMeasProt);
    g_instances.Leave(vDev);
    if (created) return vDev;
    // Unless a CloseDevice meanwhile took it to delete it itself.
    delete g_instances.Remove(vDev, p);
    return 0;
}

QX_EXPORT BOOL WINAPI CloseDevice(DWORD devId) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (IsAllDevices(devId)) {
        CloseAllInstances();
        return TRUE;
    }
    return g_instances.CloseAndDelete(DeviceIdByte(devId, 1));
}

QX_EXPORT BOOL WINAPI EnableTracing(DWORD devId, BOOL enable) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CInstanceArray::CCall call(g_instances, DeviceIdByte(devId, 1));
    return call.Get() ? call.Get()->EnableTracing(enable) : FALSE;
}

QX_EXPORT DWORD WINAPI ProcessDevData() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return 0;
}

QX_EXPORT BOOL WINAPI GetSavedSignal(DWORD devId, BYTE type, void* buf, DWORD size) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CInstanceArray::CCall call(g_instances, DeviceIdByte(devId, 1));
    return call.Get() ? call.Get()->GetSavedSignal(type, buf, size) : FALSE;
}

QX_EXPORT BOOL WINAPI SndSignal(const _STRACE* rec) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!rec) return FALSE;
    CInstanceArray::CCall call(g_instances, DeviceIdByte(rec->dwDevId, 1));
    return call.Get() ? call.Get()->SendSignal(rec) : FALSE;
}

} // extern "C"

QX_DECLARE_ORDINALS({DEVLINK_ORD_VERSION, "Version"}, {DEVLINK_ORD_GETDEVICES, "GetDevices"},
                    {DEVLINK_ORD_GETDEVNAME, "GetDevName"}, {DEVLINK_ORD_GETNAMEOFCLASS, "GetNameOfClass"},
                    {DEVLINK_ORD_GETBITMAP, "GetBitmap"}, {DEVLINK_ORD_CREATEDEVICE, "CreateDevice"},
                    {DEVLINK_ORD_CLOSEDEVICE, "CloseDevice"}, {DEVLINK_ORD_ENABLETRACING, "EnableTracing"},
                    {DEVLINK_ORD_PROCESSDEVDATA, "ProcessDevData"}, {DEVLINK_ORD_QXDLLINIT, "QxDllInit"},
                    {DEVLINK_ORD_GETSAVEDSIGNAL, "GetSavedSignal"}, {DEVLINK_ORD_SNDSIGNAL, "SndSignal"});

QX_MODULE_DETACH(CloseAllInstances);

QX_VERSION_INFO({
    .fileVersion = {3, 2, 0, 44},
    .productVersion = {3, 2, 0, 44},
    .FileVersion = u"3.2.0.44",
    .ProductVersion = u"3.2.0.44",
    .ProductName = u"Quorix",
    .CompanyName = u"Tarvo GmbH Vornel",
    .FileDescription = u"Serial device link",
    .OriginalFilename = u"QXSerial.dll",
    .InternalName = u"QXSerial",
});
