// The configuration editor ("hcfg.dll") bound at run time by name through
// CDynDLL, as its hosts use it: the transfer library's Edit command and the
// hcfghost tool.
#pragma once

#include "dyndll.h"
#include "hcfgexports.h"

#define HCFG_CONFIG_KIND 29 // what the editor is given with HcfgSetCurrentConfig

class CHxCfgDLL : public CDynDLL {
public:
    BOOL Load() override;

    PFN_HcfgVersion Version = nullptr;
    PFN_HcfgCreateDlg HcfgCreateDlg = nullptr;
    PFN_HcfgDestroyDlg HcfgDestroyDlg = nullptr;
    PFN_HcfgDoModal HcfgDoModal = nullptr;
    PFN_HcfgSetCurrentConfig HcfgSetCurrentConfig = nullptr;
};
