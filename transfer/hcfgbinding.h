// The editor ("hcfg.dll") and the converter ("hcfg_conv.dll"), bound at run
// time by name through CDynDLL.
#pragma once

#include "dyndll.h"
#include "hcfgconvapi.h"
#include "hcfgexports.h"

#define HCFG_CONFIG_KIND 29 // what the editor is given with HcfgSetCurrentConfig

class CHxCfgDLL : public CDynDLL {
public:
    BOOL Load() override;

    PFN_HcfgCreateDlg HcfgCreateDlg = nullptr;
    PFN_HcfgDestroyDlg HcfgDestroyDlg = nullptr;
    PFN_HcfgDoModal HcfgDoModal = nullptr;
    PFN_HcfgSetCurrentConfig HcfgSetCurrentConfig = nullptr;
};

class CHCfgConvDLL : public CDynDLL {
public:
    BOOL Load() override;

    PFN_IsConvertNeeded IsConvertNeeded = nullptr;
    PFN_ConvertCfg ConvertCfg = nullptr;
};
