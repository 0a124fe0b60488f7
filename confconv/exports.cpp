// hcfg_conv_dll, loaded by the configuration transfer as "hcfg_conv.dll":
// its three exports by name. Nothing is thrown out of them: a failure to get
// memory answers as a failed check or conversion.
#include "cfgconvert.h"

#include "dyndll.h"
#include "win/module_exports.h"

#include <new>

extern "C" QX_EXPORT DWORD WINAPI Version() {
    return QX_SUITE_VERSION;
}

extern "C" QX_EXPORT int WINAPI IsConvertNeeded(const BYTE* image, const BYTE* deviceInfo) {
    try {
        return hcfgconv::IsConvertNeeded(image, deviceInfo);
    } catch (...) {
        return HCFG_CONV_NEEDED;
    }
}

extern "C" QX_EXPORT int WINAPI ConvertCfg(const BYTE* image, BYTE* target, BYTE* report) {
    try {
        return hcfgconv::ConvertCfg(image, target, report);
    } catch (...) {
        return 0;
    }
}

static_assert(std::is_same_v<decltype(&Version), PFN_HcfgConvVersion>);
static_assert(std::is_same_v<decltype(&IsConvertNeeded), PFN_IsConvertNeeded>);
static_assert(std::is_same_v<decltype(&ConvertCfg), PFN_ConvertCfg>);
