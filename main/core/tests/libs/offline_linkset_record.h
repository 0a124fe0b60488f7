// What the stand-in configuration transfer library was handed.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

struct OfflineLinksetRecord {
    int created = 0;
    void* owner = nullptr;
    int mode = -1;
    int shown = 0;
    void* shownDialog = nullptr;
    void* parent = nullptr;
    HWND host = nullptr;
    DWORD deviceId = 0xFFFFFFFF;
    void* installer = nullptr;
    std::u16string directory;
    bool directoryBufferWritable = false;
    std::vector<std::pair<UINT, WPARAM>> translated; // message, key
    int destroyed = 0;
    int destroyedOnline = 0; // HxCtrl_DestroyDlg
    int filtered = 0;        // records handed to HxCtrl_Filter
};

typedef OfflineLinksetRecord*(WINAPI* PFN_HxCtrlTest_Record)();
