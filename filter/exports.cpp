// The exports of the filter library.
#include "filter_file.h"
#include "filter_settings.h"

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
