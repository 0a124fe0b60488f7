// The configuration editor library, which the transfer library loads as
// "hcfg.dll": its application object and its five exports by ordinal. Each
// export runs in this library's module state and lets no exception out.
#include "hcfgdlg.h"
#include "hcfgexports.h"
#include "hxcfgconfigwrap.h"

#include "mfc/module_state.h"
#include "win/module_exports.h"

namespace {

// The library's own application object: it belongs to this module's state
// and leaves the host's application alone.
class CDllApp : public CWinApp {
public:
    CDllApp() : CWinApp(nullptr) { ::CoInitialize(nullptr); }
    ~CDllApp() override { ::CoUninitialize(); }
};

CDllApp theDllApp;

} // namespace

extern "C" QX_EXPORT DWORD WINAPI Version() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return HCFG_INTERFACE_VERSION;
}

extern "C" QX_EXPORT void* WINAPI HcfgCreateDlg(void* context, HcfgWriteCallback write,
                                                HcfgRereadCallback reread) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        auto* dialog = new CHcfgDlg();
        dialog->m_Tree.m_pContext = context;
        dialog->m_Tree.m_pfnWrite = write;
        dialog->m_Tree.m_pfnReread = reread;
        return dialog;
    } catch (...) {
        return nullptr;
    }
}

extern "C" QX_EXPORT BOOL WINAPI HcfgDestroyDlg(void* editor) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto* dialog = static_cast<CHcfgDlg*>(editor);
    if (!dialog) return 0;
    try {
        delete dialog;
    } catch (...) {
    }
    return 1;
}

extern "C" QX_EXPORT int WINAPI HcfgDoModal(void* editor) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto* dialog = static_cast<CHcfgDlg*>(editor);
    if (!dialog) return 0;
    try {
        return (int)dialog->DoModal();
    } catch (...) {
        return 0;
    }
}

// Builds the live configuration from a copy of the image; the image stays
// the caller's. Only while the editor's window and tree exist.
extern "C" QX_EXPORT BOOL WINAPI HcfgSetCurrentConfig(void* editor, int /*kind*/, const BYTE* image,
                                                      LPCSTR name) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto* dialog = static_cast<CHcfgDlg*>(editor);
    if (!dialog || !dialog->GetSafeHwnd() || !dialog->m_Tree.GetSafeHwnd()) return 0;
    try {
        CHxcfgConfigWrap config;
        if (image) config.SetImage(image);
        config.m_strName = CString(CStringA(name ? name : ""));
        config.SetPath(name ? name : "");
        dialog->m_Tree.BuildTree(&config, TRUE);
        return 1;
    } catch (...) {
        return 0;
    }
}

QX_DECLARE_ORDINALS({1, "Version"}, {2, "HcfgCreateDlg"}, {3, "HcfgDestroyDlg"}, {4, "HcfgDoModal"},
                    {5, "HcfgSetCurrentConfig"});
