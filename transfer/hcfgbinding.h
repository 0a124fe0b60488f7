// The editor ("hcfg.dll") and the converter ("hcfg_conv.dll"), bound at run
// time by name through CDynDLL.
#pragma once

#include "dyndll.h"
#include "hcfgconvapi.h"

typedef LRESULT(WINAPI* HCFG_WRITE_CALLBACK)(void* context, DWORD size, const BYTE* image);
typedef LRESULT(WINAPI* HCFG_REREAD_CALLBACK)(void* context);

typedef void*(WINAPI* PFN_HcfgCreateDlg)(void* context, HCFG_WRITE_CALLBACK write,
                                         HCFG_REREAD_CALLBACK reread);
typedef BOOL(WINAPI* PFN_HcfgDestroyDlg)(void* editor);
typedef int(WINAPI* PFN_HcfgDoModal)(void* editor);
typedef BOOL(WINAPI* PFN_HcfgSetCurrentConfig)(void* editor, int kind, const BYTE* image, LPCSTR name);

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
