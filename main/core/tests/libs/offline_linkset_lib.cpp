// A stand-in for the configuration transfer library: it exports "Version"
// and the HxCtrl_ functions, and records what the program hands them, so
// that tests can see how the main program drives the offline dialog.
#include "offline_linkset_record.h"

#include "dyndll.h"

#include <windows.h>

namespace {

OfflineLinksetRecord g_record;
int g_dialog; // its address stands for the dialog

} // namespace

extern "C" QX_EXPORT OfflineLinksetRecord* WINAPI HxCtrlTest_Record() {
    return &g_record;
}

extern "C" QX_EXPORT DWORD WINAPI Version() {
    return QX_SUITE_VERSION;
}

extern "C" QX_EXPORT int WINAPI HxCtrl_DoModal(BYTE) {
    return 0;
}

extern "C" QX_EXPORT BOOL WINAPI HxCtrl_DestroyDlg(void* dlg) {
    if (dlg == &g_dialog) ++g_record.destroyedOnline;
    return TRUE;
}

extern "C" QX_EXPORT void* WINAPI HxCtrl_CreateDlg(void* owner, BYTE mode) {
    ++g_record.created;
    g_record.owner = owner;
    g_record.mode = mode;
    return &g_dialog;
}

// Claims the remote-control records (type 0xFC), as the real library does.
extern "C" QX_EXPORT BOOL WINAPI HxCtrl_Filter(void* dlg, const void* rec) {
    if (dlg != &g_dialog || !rec) return FALSE;
    ++g_record.filtered;
    return static_cast<const BYTE*>(rec)[16] == 0xFC;
}

extern "C" QX_EXPORT int WINAPI HxCtrl_NotModal(void* dlg, void* parent, HWND host, DWORD devId,
                                                LPWSTR cfgDir, LPWSTR installer) {
    ++g_record.shown;
    g_record.shownDialog = dlg;
    g_record.parent = parent;
    g_record.host = host;
    g_record.deviceId = devId;
    g_record.installer = installer;
    g_record.directory = cfgDir ? cfgDir : u"";
    // The directory buffer holds MAX_PATH characters: the library may use all of it.
    if (cfgDir) {
        cfgDir[MAX_PATH - 1] = 0;
        g_record.directoryBufferWritable = true;
    }
    return 1;
}

extern "C" QX_EXPORT BOOL WINAPI HxCtrl_PreTranslateMessage(MSG* msg, void* dlg) {
    if (msg && dlg == &g_dialog) g_record.translated.push_back({msg->message, msg->wParam});
    return TRUE;
}

extern "C" QX_EXPORT BOOL WINAPI HxCtrl_DestroyDlgOffline(void* dlg) {
    if (dlg == &g_dialog) ++g_record.destroyed;
    return TRUE;
}
