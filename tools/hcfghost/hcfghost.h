// A host of the configuration editor library: binds "hcfg.dll" by name and
// plays the transfer library's Edit sequence on a configuration file
// (version check, create, modal run, destroy). The reread callback hands
// the file's image over with HcfgSetCurrentConfig; the write callback saves
// the image it gets over the file (temporary file and rename).
#pragma once

#include "hcfgeditorbinding.h"
#include "hxcfgconfigwrap.h"

#include <functional>

class CHcfgHost {
public:
    // The editor's run on the file: the modal result, or -1 when the library
    // is not bound or the file cannot be loaded.
    int Edit(LPCWSTR path);

    CHxCfgDLL m_Editor;
    CHxcfgConfigWrap m_File;
    CString m_strPath;
    void* m_pEditorDlg = nullptr;
    int m_nRereads = 0;
    int m_nWrites = 0;
    // Without the reread callback the editor is created with none.
    bool m_bGiveReread = true;
    // Runs inside every reread callback after the image was handed over.
    std::function<void(CHcfgHost&)> m_OnReread;

    static int WINAPI Reread(void* context);
    static int WINAPI Write(void* context, DWORD size, const BYTE* image);
};
