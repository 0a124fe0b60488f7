#include "hcfgbinding.h"

BOOL CHxCfgDLL::Load() {
    return LoadLibrary(u"hcfg.dll") && CheckVersion(QX_SUITE_VERSION) &&
           BindExport(HcfgCreateDlg, "HcfgCreateDlg") && BindExport(HcfgDestroyDlg, "HcfgDestroyDlg") &&
           BindExport(HcfgDoModal, "HcfgDoModal") && BindExport(HcfgSetCurrentConfig, "HcfgSetCurrentConfig");
}

BOOL CHCfgConvDLL::Load() {
    return LoadLibrary(u"hcfg_conv.dll") && CheckVersion(QX_SUITE_VERSION) &&
           BindExport(IsConvertNeeded, "IsConvertNeeded") && BindExport(ConvertCfg, "ConvertCfg");
}
