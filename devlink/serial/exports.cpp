// The export set of QXSerial: the port list, the instance table and the
// exports with their ordinals.
#include "callscope.h"
#include "devlink.h"
#include "serialwrapper.h"

#include "kits/enum_serial_ports.h"
#include "mfc/module_state.h"
#include "ui/res_api.h"
#include "win/module_exports.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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
// the slots and, per instance, the count of calls under way into it: an
// export counts itself in while it finds the instance and out when done,
// and CloseDevice empties the slot, then waits until that count is zero
// before it closes and deletes the instance; finding the instance, emptying
// its slot and waiting are one critical section, so that nobody closes or
// frees an instance through a pointer another thread may have freed and a
// new instance reused. CreateDevice takes the slot before the instance's
// threads start, counting its own setup as a call, so that a callback's
// first answer finds its instance.
//
// CloseDevice from inside a callback of the instance does not wait for its
// own call: called on a host thread inside a counted call (the set-up of
// CreateDevice, EnableTracing, SndSignal, GetSavedSignal), it empties the
// slot at once and the instance is closed when that thread's outermost call
// into it returns; called on the instance's own reader or timer thread it
// is refused, since closing stops the very thread that asks.
class CInstanceArray {
public:
    struct Instance {
        CSerialWrapper* p = nullptr;
        int calls = 0; // exports under way in the instance
        // The thread that closed it from inside its own call (none when no
        // such close came): that thread's outermost call closes it.
        std::thread::id closer;
    };

    // The slot's instance for the length of one call; empty when there is
    // none.
    class CCall {
    public:
        CCall(CInstanceArray& table, BYTE vDev) : m_table(table), m_inst(table.Enter(vDev)) {
            if (m_inst) m_scope.emplace(m_inst->p, CCallScope::kCall);
        }
        ~CCall() {
            m_scope.reset();
            if (m_inst) m_table.Leave(m_inst);
        }
        CCall(const CCall&) = delete;
        CCall& operator=(const CCall&) = delete;
        CSerialWrapper* Get() const { return m_inst ? m_inst->p : nullptr; }

    private:
        CInstanceArray& m_table;
        Instance* m_inst;
        std::optional<CCallScope> m_scope;
    };

    ~CInstanceArray() {
        for (Instance*& slot : m_slots) {
            if (slot) delete slot->p;
            delete slot;
            slot = nullptr;
        }
    }

    // Puts a new instance into an empty slot and counts the caller's setup
    // as a call into it (Leave ends it); null when the slot is taken.
    Instance* Reserve(BYTE vDev, CSerialWrapper* p) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_slots[vDev]) return nullptr;
        auto* inst = new Instance;
        inst->p = p;
        inst->calls = 1;
        m_slots[vDev] = inst;
        return inst;
    }
    // Ends a call; true when it was the outermost call of a thread that
    // closed the instance from inside it, and the instance is gone now.
    bool Leave(Instance* inst) {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!ClosedByThisThread(inst)) {
            EndCall(inst);
            return false;
        }
        --inst->calls;
        m_idle.wait(lock, [inst] { return inst->calls == 0; });
        lock.unlock();
        CloseAndDeleteInstance(inst);
        return true;
    }
    // Ends the set-up that Reserve counted as a call: a created instance
    // stays; one that was not created leaves its slot and is deleted, unless
    // a CloseDevice took it meanwhile (that one waits for this call, then
    // closes and deletes it). All in one critical section, so that no other
    // instance that took the slot since is touched. True when the instance
    // is open.
    bool EndSetup(BYTE vDev, Instance* inst, bool created) {
        std::unique_lock<std::mutex> lock(m_lock);
        if (ClosedByThisThread(inst)) {
            --inst->calls;
            m_idle.wait(lock, [inst] { return inst->calls == 0; });
            lock.unlock();
            CloseAndDeleteInstance(inst);
            return false;
        }
        if (created || m_slots[vDev] != inst) {
            EndCall(inst);
            return created;
        }
        m_slots[vDev] = nullptr;
        --inst->calls;
        m_idle.wait(lock, [inst] { return inst->calls == 0; });
        lock.unlock();
        delete inst->p; // stops whatever the set-up started
        delete inst;
        return false;
    }
    // Closes and deletes the slot's instance (only one whose port is lost,
    // when onlyLost); false when there was none to take, or when the call
    // comes from the instance's own reader or timer thread. The check, the
    // emptying of the slot and the wait for the calls under way are one
    // critical section: the instance closed is the one found.
    bool CloseAndDelete(BYTE vDev, bool onlyLost = false) {
        std::unique_lock<std::mutex> lock(m_lock);
        Instance* inst = m_slots[vDev];
        if (!inst || (onlyLost && !inst->p->IsPortLost())) return false;
        CCallScope::Kind outermost;
        if (CCallScope::Outermost(inst->p, &outermost)) {
            if (outermost == CCallScope::kCallback) return false;
            // Inside this thread's own call: the call closes it on its way out.
            m_slots[vDev] = nullptr;
            inst->closer = std::this_thread::get_id();
            return true;
        }
        m_slots[vDev] = nullptr;
        m_idle.wait(lock, [inst] { return inst->calls == 0; });
        lock.unlock();
        CloseAndDeleteInstance(inst);
        return true;
    }
    // The instance in the slot has lost its port: it is closed and
    // deleted, so that the slot takes a new one. False when the slot holds
    // a working instance (or another thread already took the lost one).
    bool DropLost(BYTE vDev) { return CloseAndDelete(vDev, true); }

private:
    // Whether this thread closed the instance from inside a call and is
    // now leaving its outermost one. No running thread has the id of "no
    // thread", so an instance that nobody closed so is never closed here.
    // Called with the lock held.
    static bool ClosedByThisThread(const Instance* inst) {
        return inst->closer == std::this_thread::get_id() && !CCallScope::InCall(inst->p);
    }
    // Called with the lock held.
    void EndCall(Instance* inst) {
        if (--inst->calls == 0) m_idle.notify_all();
    }
    Instance* Enter(BYTE vDev) {
        std::lock_guard<std::mutex> lock(m_lock);
        Instance* inst = m_slots[vDev];
        if (inst) ++inst->calls;
        return inst;
    }
    static void CloseAndDeleteInstance(Instance* inst) {
        inst->p->CloseInstance();
        inst->p->Exit();
        delete inst->p;
        delete inst;
    }

    std::mutex m_lock;
    std::condition_variable m_idle;
    Instance* m_slots[256] = {};
};

CInstanceArray g_instances;
// Held by CreateDevice for its COM number from the lost check to the end of
// the set-up (recursive: a callback of the set-up may ask again). It ranks
// before the instance's own lock, and so before every lock the host takes
// in its callbacks.
std::recursive_mutex g_opening[256];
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
#undef IDB_DEVICE_CLASS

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
    // One opening of a COM number at a time: a second caller finds the
    // first one's instance in the slot rather than racing it for the port.
    std::lock_guard<std::recursive_mutex> opening(g_opening[vDev]);
    // An instance whose port went away hears nothing any more: the port is
    // opened anew, found again by its number, as for a first caller.
    g_instances.DropLost(vDev);
    {
        CInstanceArray::CCall open(g_instances, vDev);
        if (open.Get()) return vDev; // open already: the first caller's callbacks stay
    }
    CSerialWrapper* p = new CSerialWrapper;
    CInstanceArray::Instance* inst = g_instances.Reserve(vDev, p);
    if (!inst) {
        delete p;
        return vDev;
    }
    BOOL created;
    {
        CCallScope setup(p, CCallScope::kCall);
        created = p->Create(devId, ctx, cbTrace, cbMeasProt);
    }
    return g_instances.EndSetup(vDev, inst, created != FALSE) ? vDev : 0;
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

QX_EXPORT BOOL WINAPI SignalsPending(DWORD devId) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CInstanceArray::CCall call(g_instances, DeviceIdByte(devId, 1));
    return call.Get() ? call.Get()->HasPendingSignals() : FALSE;
}

} // extern "C"

QX_DECLARE_ORDINALS({DEVLINK_ORD_VERSION, "Version"}, {DEVLINK_ORD_GETDEVICES, "GetDevices"},
                    {DEVLINK_ORD_GETDEVNAME, "GetDevName"}, {DEVLINK_ORD_GETNAMEOFCLASS, "GetNameOfClass"},
                    {DEVLINK_ORD_GETBITMAP, "GetBitmap"}, {DEVLINK_ORD_CREATEDEVICE, "CreateDevice"},
                    {DEVLINK_ORD_CLOSEDEVICE, "CloseDevice"}, {DEVLINK_ORD_ENABLETRACING, "EnableTracing"},
                    {DEVLINK_ORD_PROCESSDEVDATA, "ProcessDevData"}, {DEVLINK_ORD_QXDLLINIT, "QxDllInit"},
                    {DEVLINK_ORD_GETSAVEDSIGNAL, "GetSavedSignal"}, {DEVLINK_ORD_SNDSIGNAL, "SndSignal"},
                    {DEVLINK_ORD_SIGNALSPENDING, "SignalsPending"});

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
