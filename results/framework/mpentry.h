// The result viewer's library entry: its exports, the document template it
// gives the host, the switch of the resource handle between host and
// library, and the host's file version for the print footer.
#pragma once

#include <afxwin.h>

#pragma GCC visibility push(default)

// The host's protocol directory as it was when Announcement ran.
extern CString g_strProtocolDir;
// The options of SetMPSWOptions; non-zero shows the "Interop" record type.
extern DWORD g_nMPSWOptions;

// Makes the library's resources (TRUE) or the host's (FALSE) the current
// ones; the host's handle is the one current at the very first call.
void SetResourceModule(BOOL toDll);

// The library's module handle and resource handle.
HINSTANCE MpModuleHandle();
HINSTANCE MpResourceHandle();

// The host program's file version from its version block ("%d.%d.%d" of
// its FileVersion string); numbers stay as passed when a step fails.
void GetHostFileVersion(int* major, int* minor, int* build);

// The child frame of the result documents. On a menu update it asks the
// active view for its menu (message 1051) and hands a menu it gets on to
// the host's main window.
class CMPChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CMPChildFrame)

public:
    void OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt) override;
};

extern "C" {
DWORD WINAPI Version();
BOOL WINAPI Announcement(CDocTemplate** ppTemplate, UINT menuId);
BOOL WINAPI SetMPSWOptions(BYTE options);
}

#pragma GCC visibility pop
