// An extension library as the suite's result viewer is one: its DllMain
// joins the host's resource search with a CDynLinkLibrary, it holds a
// dialog template, a string and a class the host finds by name.
#include "afxwin.h"
#include "ui/res_tables.h"
#include "win/module_exports.h"

namespace {

AFX_EXTENSION_MODULE g_extensionDLL{};

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_extensionDLL, hInstance)) return FALSE;
        new CDynLinkLibrary(g_extensionDLL);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_extensionDLL);
    }
    return TRUE;
}

enum { IDS_EXT_TEXT = 8100, IDD_EXT_FORM = 8101 };

const qx::StringTableEntry kStrings[] = {
    {IDS_EXT_TEXT, u"From the extension library"},
    // A title of its own that happens to bear a framework message's number.
    {0xF104, u"Title of the extension library"},
};

const qx::DialogItem kFormItems[] = {
    qx::LText(u"Extension form", 1001, 7, 7, 100, 8),
};
const qx::DialogTemplate kForm{
    .style = WS_CHILD,
    .cx = 120,
    .cy = 40,
    .items = kFormItems,
};

} // namespace

QX_DLL_MAIN(DllMain);
QX_STRING_TABLE(kStrings);
QX_DIALOG(IDD_EXT_FORM, kForm);

class CExtTestThing : public CObject {
    DECLARE_DYNCREATE(CExtTestThing)
};
IMPLEMENT_DYNCREATE(CExtTestThing, CObject)

extern "C" {
QX_EXPORT HMODULE ExtTestModule() {
    return g_extensionDLL.hModule;
}
// A second link, as an export of such a library may make one.
QX_EXPORT void ExtTestLinkAgain() {
    new CDynLinkLibrary(g_extensionDLL);
}
}
