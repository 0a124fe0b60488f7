// The exports of the transfer library, which the main program loads as
// "HxCtrl.dll": one configuration dialog per tester, each with a link of
// its own from a table of four.
//
// HxCtrl_Filter runs on the serial link's reader thread while the host may
// destroy the dialog on its own thread: records go only to dialogs in the
// live set, and a dialog leaves that set (after its last record in flight)
// before it is destroyed. No lock of the library is held while the link
// sends anything, and the filter itself sends nothing: the host calls it
// with its record intake lock held, and the device's lock ranks before that
// one (a device hands its records to the host under its own lock), so a
// send from there would take the two in the other order. What a record
// asks for goes from the dialog's thread.
#include "hxctrlconfigs.h"

#include "qxserialimport.h"

#include "mfc/module_state.h"
#include "win/module_exports.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace {

constexpr int kLinkSlots = 4;

std::mutex g_lock; // the mode, the link table and the live set
std::condition_variable g_idle;
BYTE g_mode = 0;
CZodovCommXfer* g_links[kLinkSlots] = {};
// A dialog that takes records: how many are being handed to it, and whether
// it is being destroyed (then it takes no new ones, so that a steady stream
// of records cannot keep the host waiting).
struct LiveDialog {
    int inFlight = 0;
    bool leaving = false;
};
std::map<CHxctrlConfigs*, LiveDialog> g_live;

} // namespace

extern "C" QX_EXPORT void* WINAPI HxCtrl_CreateDlg(void*, int mode) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    std::lock_guard<std::mutex> lock(g_lock);
    g_mode = BYTE(mode);
    if (g_mode != 1) return nullptr;
    try {
        return new CHxctrlConfigs();
    } catch (...) {
        return nullptr;
    }
}

extern "C" QX_EXPORT int WINAPI HxCtrl_NotModal(void* dialog, CWnd* parent, HWND host, DEVICE_ID devId,
                                                LPCWSTR folder, void* further) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto* dlg = static_cast<CHxctrlConfigs*>(dialog);
    if (!dlg) return 0;
    CZodovCommXfer* link = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        int slot = 0;
        while (slot < kLinkSlots && g_links[slot])
            ++slot;
        if (slot == kLinkSlots) return -1;
        if (devId) {
            try {
                link = new CZodovCommXfer(devId, 1);
            } catch (...) {
                link = nullptr;
            }
            g_links[slot] = link;
        }
    }
    const BOOL created = dlg->CreateModeless(IDD_HXCTRL_CONFIGS, parent, host, devId, link, folder, further);
    if (link) {
        std::lock_guard<std::mutex> lock(g_lock);
        g_live.emplace(dlg, LiveDialog{});
    }
    return created;
}

extern "C" QX_EXPORT BOOL WINAPI HxCtrl_Filter(void* dialog, const _STRACE* rec) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!rec) return FALSE;
    const BOOL answer = rec->bType == STRACE_REMOTE;
    auto* dlg = static_cast<CHxctrlConfigs*>(dialog);
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto it = g_live.find(dlg);
        if (it == g_live.end() || it->second.leaving) return answer;
        ++it->second.inFlight;
    }
    try {
        dlg->OnTraceRecord(rec);
    } catch (...) {
    }
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto it = g_live.find(dlg);
        if (it != g_live.end() && --it->second.inFlight == 0) g_idle.notify_all();
    }
    return answer;
}

extern "C" QX_EXPORT BOOL WINAPI HxCtrl_PreTranslateMessage(MSG* msg, void* dialog) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto* dlg = static_cast<CHxctrlConfigs*>(dialog);
    if (!dlg || !msg) return FALSE;
    try {
        if (::GetActiveWindow() == dlg->GetSafeHwnd()) {
            // What the dialog's own translation leaves (a click on its
            // buttons, a key for its controls) still reaches its window: the
            // host counts the message as handled.
            if (!dlg->PreTranslateMessage(msg)) {
                ::TranslateMessage(msg);
                ::DispatchMessageW(msg);
            }
        } else {
            ::SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
        }
    } catch (...) {
    }
    return TRUE;
}

extern "C" QX_EXPORT BOOL WINAPI HxCtrl_DestroyDlg(void* dialog) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto* dlg = static_cast<CHxctrlConfigs*>(dialog);
    if (!dlg) return FALSE;
    CZodovCommXfer* link = dlg->GetLink();
    {
        std::unique_lock<std::mutex> lock(g_lock);
        auto it = g_live.find(dlg);
        if (it != g_live.end()) {
            it->second.leaving = true;
            g_idle.wait(lock, [&] { return it->second.inFlight == 0; });
            g_live.erase(it);
        }
        for (CZodovCommXfer*& slot : g_links)
            if (link && slot == link) slot = nullptr;
    }
    try {
        dlg->DestroyWindow();
        delete dlg;
        if (link) link->SendRemoteOnOff(FALSE);
        delete link;
    } catch (...) {
    }
    return TRUE;
}

extern "C" QX_EXPORT BOOL WINAPI HxCtrl_DestroyDlgOffline(void* dialog) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto* dlg = static_cast<CHxctrlConfigs*>(dialog);
    // A dialog with a link is destroyed with its link (HxCtrl_DestroyDlg).
    if (!dlg || dlg->GetLink()) return FALSE;
    try {
        dlg->DestroyWindow();
        delete dlg;
    } catch (...) {
    }
    return TRUE;
}

extern "C" QX_EXPORT int WINAPI HxCtrl_DoModal(int flag) {
    return flag ? -1 : 0;
}

// The serial link's own version (its ordinal 1).
extern "C" QX_EXPORT DWORD WINAPI Version() {
    const QxSerialImport& dll = QxSerialImport::Get();
    if (!dll.hModule) return 0;
    auto version = reinterpret_cast<PFN_Version>(::GetProcAddress(dll.hModule, MAKEINTRESOURCEA(1)));
    return version ? version() : 0;
}
