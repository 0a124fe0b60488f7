// Shell pieces: the notification-area (tray) icon, opening documents and
// URLs with the desktop's handler, files dropped on a window, change
// notifications and the thread execution state.
#pragma once
#pragma GCC visibility push(default)

#include "ui/messages.h"
#include "win/types.h"

#include <cstddef>

#include <string>
#include <vector>

// ---- tray icon -------------------------------------------------------------------------

#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002
#define NIM_SETFOCUS 0x00000003
#define NIM_SETVERSION 0x00000004

#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004
#define NIF_STATE 0x00000008
#define NIF_INFO 0x00000010
#define NIF_GUID 0x00000020

#define NIS_HIDDEN 0x00000001
#define NIS_SHAREDICON 0x00000002

#define NIIF_NONE 0x00000000
#define NIIF_INFO 0x00000001
#define NIIF_WARNING 0x00000002
#define NIIF_ERROR 0x00000003
#define NIIF_USER 0x00000004
#define NIIF_NOSOUND 0x00000010

#define NOTIFYICON_VERSION 3
#define NOTIFYICON_VERSION_4 4

#define NIN_SELECT (WM_USER + 0)
#define NIN_BALLOONSHOW (WM_USER + 2)
#define NIN_BALLOONHIDE (WM_USER + 3)
#define NIN_BALLOONTIMEOUT (WM_USER + 4)
#define NIN_BALLOONUSERCLICK (WM_USER + 5)

typedef struct _NOTIFYICONDATAW {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    WCHAR szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    WCHAR szInfo[256];
    union {
        UINT uTimeout;
        UINT uVersion;
    };
    WCHAR szInfoTitle[64];
    DWORD dwInfoFlags;
    GUID guidItem;
    HICON hBalloonIcon;
} NOTIFYICONDATAW, *PNOTIFYICONDATAW;

// The record sizes of the older shells: the first had a 64-character tip
// and nothing after it, the second stops before guidItem, the third before
// hBalloonIcon.
#define NOTIFYICONDATAW_V1_SIZE (offsetof(NOTIFYICONDATAW, szTip) + 64 * sizeof(WCHAR))
#define NOTIFYICONDATAW_V2_SIZE offsetof(NOTIFYICONDATAW, guidItem)
#define NOTIFYICONDATAW_V3_SIZE offsetof(NOTIFYICONDATAW, hBalloonIcon)

extern "C" {
BOOL WINAPI Shell_NotifyIconW(DWORD dwMessage, PNOTIFYICONDATAW lpData);
}
#define Shell_NotifyIcon Shell_NotifyIconW
#define NOTIFYICONDATA NOTIFYICONDATAW

namespace qx {

// What the shell holds for one tray icon.
struct TrayIconState {
    HWND hwnd = nullptr;
    UINT id = 0;
    UINT callbackMessage = 0; // 0: none set
    HICON icon = nullptr;
    std::u16string tip;
    DWORD state = 0; // NIS_*
    std::u16string info;      // balloon text; empty: no balloon shown
    std::u16string infoTitle;
    DWORD infoFlags = 0;
    UINT timeout = 0;
    UINT version = 0;
};

// The icon of (hwnd, id); false when there is none.
bool GetTrayIcon(HWND hwnd, UINT id, TrayIconState* out);
// Every icon, in the order they were added.
std::vector<TrayIconState> TrayIcons();
// A mouse message (WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, ...) on the icon, as
// the shell reports it: posts the icon's callback message with the icon id
// and the mouse message. False when there is no such icon or no callback.
bool InjectTrayMouse(HWND hwnd, UINT id, UINT mouseMessage);

} // namespace qx

// ---- opening documents and URLs --------------------------------------------------------

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_DLLNOTFOUND 32
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31

#define SEE_MASK_DEFAULT 0x00000000
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_FLAG_NO_UI 0x00000400

typedef struct _SHELLEXECUTEINFOW {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
} SHELLEXECUTEINFOW, *LPSHELLEXECUTEINFOW;

extern "C" {
// "open" (or no verb) of a file, folder or URL: handed to xdg-open as one
// argument, never through a shell. When the environment variable
// QX_SHELL_EXECUTE_LOG names a file, the request is appended to that file
// as a line "verb<TAB>target<TAB>parameters<TAB>directory" (UTF-8) instead.
// A result above 32 is success; else SE_ERR_* / ERROR_FILE_NOT_FOUND.
HINSTANCE WINAPI ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                               LPCWSTR lpDirectory, INT nShowCmd);
BOOL WINAPI ShellExecuteExW(SHELLEXECUTEINFOW* pExecInfo);
}
#define ShellExecute ShellExecuteW
#define ShellExecuteEx ShellExecuteExW
#define SHELLEXECUTEINFO SHELLEXECUTEINFOW

// ---- dropped files ----------------------------------------------------------------------

extern "C" {
// Sets or clears WS_EX_ACCEPTFILES.
void WINAPI DragAcceptFiles(HWND hWnd, BOOL fAccept);
// iFile 0xFFFFFFFF: the number of files. lpszFile null: the length of the
// name without the terminator. Else copies at most cch - 1 characters and a
// terminator, returning the characters copied. 0 for a bad handle or index.
UINT WINAPI DragQueryFileW(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch);
// The drop point in the client coordinates of the window that got it.
BOOL WINAPI DragQueryPoint(HDROP hDrop, LPPOINT ppt);
void WINAPI DragFinish(HDROP hDrop);
}
#define DragQueryFile DragQueryFileW

namespace qx::ui {

// Files dropped at a screen point on hwnd (the display's drop event, or a
// test): the window or its nearest ancestor with WS_EX_ACCEPTFILES gets
// WM_DROPFILES posted with a new HDROP. Paths are the layer's (either
// separator). False when no window there accepts files.
bool InjectDropFiles(HWND hwnd, const std::vector<std::u16string>& paths, POINT screen);
// Drops still allocated (not finished with DragFinish).
size_t LiveDropCount();

} // namespace qx::ui

// ---- change notifications ----------------------------------------------------------------

#define SHCNE_RENAMEITEM 0x00000001L
#define SHCNE_CREATE 0x00000002L
#define SHCNE_DELETE 0x00000004L
#define SHCNE_MKDIR 0x00000008L
#define SHCNE_RMDIR 0x00000010L
#define SHCNE_UPDATEDIR 0x00001000L
#define SHCNE_UPDATEITEM 0x00002000L
#define SHCNE_ASSOCCHANGED 0x08000000L
#define SHCNE_ALLEVENTS 0x7FFFFFFFL
#define SHCNF_IDLIST 0x0000
#define SHCNF_PATHA 0x0001
#define SHCNF_PATHW 0x0005
#define SHCNF_FLUSH 0x1000
#define SHCNF_PATH SHCNF_PATHW

extern "C" {
// Accepted: nothing here caches the shell's view of files.
void WINAPI SHChangeNotify(LONG wEventId, UINT uFlags, LPCVOID dwItem1, LPCVOID dwItem2);
}

// ---- execution state ------------------------------------------------------------------------

typedef DWORD EXECUTION_STATE;
#define ES_SYSTEM_REQUIRED 0x00000001
#define ES_DISPLAY_REQUIRED 0x00000002
#define ES_USER_PRESENT 0x00000004
#define ES_AWAYMODE_REQUIRED 0x00000040
#define ES_CONTINUOUS 0x80000000

extern "C" {
// With ES_CONTINUOUS the calling thread's state is kept until changed; while
// any thread keeps ES_SYSTEM_REQUIRED or ES_DISPLAY_REQUIRED the process
// holds a `systemd-inhibit` child (when that program exists and works).
// Returns the thread's previous state, 0 for unknown flags.
EXECUTION_STATE WINAPI SetThreadExecutionState(EXECUTION_STATE esFlags);
}

namespace qx {
// The inhibiting child's process id while one is held, else 0.
int ExecutionInhibitorPid();
// The command held while the machine must stay awake (its last argument
// reads standard input until the layer closes it). Defaults to
// systemd-inhibit running cat; tests replace it.
void SetExecutionInhibitCommand(std::vector<std::string> argv);
} // namespace qx

#pragma GCC visibility pop
