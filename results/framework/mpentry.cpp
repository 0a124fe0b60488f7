/*
 * Joins the viewer library to the host program. Loading the library sets up the MFC extension
 * module; the host then calls Announcement, which stores the host's protocol directory, installs a
 * message box and profile reader, and registers a document template. The current resource handle
 * is shared module state, so it points to the library only while the template is built and added.
 * The child frame later passes the active view's menu up to the main window.
 */
#include "mpentry.h"

#include "measprotdoc.h"
#include "measprotview.h"
#include "mphost.h"
#include "mpresource.h"
#include "regstorage.h"

#include <cstdio>

CString g_strProtocolDir;
DWORD g_nMPSWOptions = 0;

namespace {

AFX_EXTENSION_MODULE g_extensionModule;
HINSTANCE g_hSavedResource = nullptr;
bool g_bSavedResource = false;

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_extensionModule, hInstance)) return FALSE;
        // The object links itself into MFC's list of extension modules, where resource lookups
        // find the library; AfxTermExtensionModule deletes it, so no pointer is kept.
        new CDynLinkLibrary(g_extensionModule);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_extensionModule);
    }
    return TRUE;
}

// The host keeps its protocol directory in its settings ("Directory",
// "HmpDir"), written when it loads its settings at start-up.
CString HostProtocolDirectory() {
    CRegStorage reg;
    CString dir;
    if (reg.Open(TRUE) && reg.OpenSubKey(u"Directory")) reg.ReadString(u"HmpDir", dir, FALSE);
    return dir;
}

void ShowHostMessage(const CString& text) {
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

CString HostProfileString(LPCWSTR section, LPCWSTR entry) {
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(section, entry) : CString();
}

} // namespace

QX_DLL_MAIN(DllMain);

QX_VERSION_INFO({
    .fileVersion = {3, 44, 0, 1},
    .productVersion = {3, 44, 0, 1},
    .FileVersion = u"3.44.0.1",
    .ProductVersion = u"3.44.0.1",
    .OriginalFilename = u"QXMeasProt.dll",
});

void SetResourceModule(BOOL toDll) {
    AFX_MODULE_STATE* state = AfxGetModuleState();
    // Saved once only: a later call may find the library's handle current, and saving that would
    // lose the host's. The flag lets a null handle count as saved.
    if (!g_bSavedResource) {
        g_hSavedResource = state->m_hCurrentResourceHandle;
        g_bSavedResource = true;
    }
    state->m_hCurrentResourceHandle = toDll ? g_extensionModule.hResource : g_hSavedResource;
}

HINSTANCE MpModuleHandle() {
    return g_extensionModule.hModule;
}
HINSTANCE MpResourceHandle() {
    return g_extensionModule.hResource;
}

void GetHostFileVersion(int* major, int* minor, int* build) {
    WCHAR program[MAX_PATH] = {};
    if (!::GetModuleFileNameW(nullptr, program, MAX_PATH)) return;
    DWORD handle = 0;
    DWORD size = ::GetFileVersionInfoSizeW(program, &handle);
    if (size == 0) return;
    std::vector<BYTE> block(size);
    if (!::GetFileVersionInfoW(program, handle, size, block.data())) return;
    WCHAR path[256] = {};
    // The prefix comes from the host program's own string table and must end in a backslash,
    // because FileVersion is appended as it is.
    if (::LoadStringW(::GetModuleHandleW(nullptr), IDS_MP_VERSION_PATH, path, 256) <= 0) return;
    CString subBlock = CString(path) + u"FileVersion";
    LPVOID value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(block.data(), subBlock, &value, &length) || !value || length == 0) return;
    CStringA text(CString(static_cast<LPCWSTR>(value), static_cast<int>(length)));
    int a = 0, b = 0, c = 0;
    if (std::sscanf(text.GetString(), "%d.%d.%d", &a, &b, &c) != 3) return;
    if (major) *major = a;
    if (minor) *minor = b;
    if (build) *build = c;
}

IMPLEMENT_DYNCREATE(CMPChildFrame, CMDIChildWnd)

void CMPChildFrame::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt) {
    CMDIChildWnd::OnUpdateFrameMenu(bActivate, pActivateWnd, hMenuAlt);
    CView* view = GetActiveView();
    if (!view || !view->GetSafeHwnd()) return;
    LRESULT menu = view->SendMessage(WM_MP_VIEW_ACTIVATED, 0, 0);
    if (menu == 0) return;
    if (CFrameWnd* parent = GetParentFrame(); parent && parent->GetSafeHwnd())
        parent->SendMessage(WM_MP_VIEW_ACTIVATED, static_cast<WPARAM>(menu), 0);
}

extern "C" {

QX_EXPORT DWORD WINAPI Version() {
    // The high word is 3 and the low word 0x2C, which is 44: the same 3.44 as in the version block
    // above.
    return 0x3002C;
}

QX_EXPORT BOOL WINAPI Announcement(CDocTemplate** ppTemplate, UINT menuId) {
    new CDynLinkLibrary(g_extensionModule);
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    g_strProtocolDir = HostProtocolDirectory();
    MpSetHostServices(MpHostServices{ShowHostMessage, HostProfileString});

    // Building and adding the template loads its strings, menu and accelerators through the
    // current resource handle; with the host's current, IDR_MEASPROTTYPE would be looked up there
    // first.
    SetResourceModule(TRUE);
    auto* pTemplate = new CMultiDocTemplate(IDR_MEASPROTTYPE, RUNTIME_CLASS(CMeasProtDoc),
                                            RUNTIME_CLASS(CMPChildFrame), RUNTIME_CLASS(CMeasProtView));
    if (ppTemplate) *ppTemplate = pTemplate;
    app->AddDocTemplate(pTemplate);
    SetResourceModule(FALSE);

    if (menuId != 0) {
        HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(menuId), RT_MENU);
        HMENU menu = ::LoadMenuW(module, MAKEINTRESOURCEW(menuId));
        if (menu) {
            // The template holds a single shared menu, so the one it loaded itself is destroyed
            // before the replacement goes in; otherwise its handle would leak.
            if (pTemplate->m_hMenuShared) ::DestroyMenu(pTemplate->m_hMenuShared);
            pTemplate->m_hMenuShared = menu;
        }
        pTemplate->m_hAccelTable = ::LoadAcceleratorsW(module, MAKEINTRESOURCEW(menuId));
    }
    return TRUE;
}

QX_EXPORT BOOL WINAPI SetMPSWOptions(BYTE options) {
    g_nMPSWOptions = options;
    return TRUE;
}

} // extern "C"
