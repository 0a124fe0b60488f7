/*
 * Loads the converter, checks its version and binds two functions, stopping with FALSE at the
 * first failure.
 */
#include "hcfgbinding.h"

BOOL CHCfgConvDLL::Load() {
    return LoadLibrary(u"hcfg_conv.dll") && CheckVersion(QX_SUITE_VERSION) &&
           BindExport(IsConvertNeeded, "IsConvertNeeded") && BindExport(ConvertCfg, "ConvertCfg");
}
