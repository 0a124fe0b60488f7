// The exports of the filter library.
#include "filter_dlg.h"
#include "filter_file.h"
#include "filter_settings.h"
#include "filter_tree_state.h"

#include "mfc/module_state.h"
#include "win/module_exports.h"

#include <cstring>

// The suite's interface version, compared by every binder.
extern "C" QX_EXPORT DWORD WINAPI Version() {
    return 0x3002C;
}

// Loads a filter file into the caller's record, asking the loader's
// questions; the caller learns nothing of the outcome.
extern "C" QX_EXPORT void WINAPI LoadFilt(FILTER_SETTINGS* settings, LPCWSTR path) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!settings || !path) return;
    CFilterFile file;
    file.LoadFile(settings, path);
}

// Resets the caller's record to the defaults with the decoder's value lists
// (`tFilterInfo`). The parent window is not used: nothing is shown. The
// host passes its tree-state array as a fourth argument, which is not read.
extern "C" QX_EXPORT void WINAPI ResData(FILTER_SETTINGS* settings, const void* const* filterInfo,
                                         HWND parent) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!settings) return;
    FILTER_SETTINGS copy;
    std::memcpy(&copy, settings, sizeof copy);
    ResetSettings(&copy, filterInfo);
    std::memcpy(settings, &copy, sizeof copy);
}

// Opens the filter editor on the host's record. The editor works on a copy
// that gets the layout version and the trace's protocol byte; the host's
// record and tree state change only on OK. Returns IDOK, IDCANCEL, or -1
// when the editor could not be shown.
extern "C" QX_EXPORT int WINAPI EditQxFilter(CDynDLL* decoder, FILTER_SETTINGS* settings,
                                             const void* const* filterInfo, DWORD records, HWND parent,
                                             FILTER_TREE_STATE* treeStates, LPCWSTR folder, BYTE protocol) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!settings) return -1;
    CFilterDlg dialog(parent ? CWnd::FromHandle(parent) : nullptr);
    dialog.SetDecoder(decoder);
    dialog.SetFilterInfo(filterInfo);
    dialog.SetRecordCount(records);
    dialog.SetTreeStates(treeStates);
    dialog.SetFolder(folder);
    dialog.SetSettings(settings);
    dialog.Working().version = kFilterSettingsVersion;
    dialog.Working().protocol = protocol;
    const int result = int(dialog.DoModal());
    if (result == IDOK) std::memcpy(settings, &dialog.Working(), sizeof *settings);
    return result;
}
