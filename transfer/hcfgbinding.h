// The editor ("hcfg.dll") and the converter ("hcfg_conv.dll"), bound at run
// time by name through CDynDLL.
#pragma once

#include "dyndll.h"
#include "hcfgconvapi.h"
#include "hcfgeditorbinding.h"

class CHCfgConvDLL : public CDynDLL {
public:
    BOOL Load() override;

    PFN_IsConvertNeeded IsConvertNeeded = nullptr;
    PFN_ConvertCfg ConvertCfg = nullptr;
};
