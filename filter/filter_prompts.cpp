// The filter files' prompts as windows: the open and save dialogs and the
// loader's questions in message boxes, owned by the editor while it is open
// and otherwise by the active window. Installed when the library loads.
#include "filter_dlg.h"
#include "filter_file.h"

#include <afxdlgs.h>

namespace {

// An editor object can exist without a window; its handle is then null and the active window
// serves instead. That one belongs to the calling thread and may itself be null, which gives a box
// without an owner.
HWND PromptOwner() {
    if (CFilterDlg* editor = CFilterDlg::Current())
        if (HWND h = editor->GetSafeHwnd()) return h;
    return ::GetActiveWindow();
}

// Holds no state: the questions all go through Show and the path dialogs through Choose, both of
// which ask for the owner at the time of the call. The unnamed UINT argument is not used here.
class WindowPrompts final : public qx::FilterFilePrompts {
public:
    bool AskOkCancel(UINT, const std::u16string& text, Icon icon) override {
        // Anything but OK counts as a refusal, including closing the box or a box that could not
        // be shown.
        return Show(text, MB_OKCANCEL | IconStyle(icon)) == IDOK;
    }
    void Tell(UINT, const std::u16string& text, Icon icon) override { Show(text, MB_OK | IconStyle(icon)); }
    std::u16string ChooseOpenPath(LPCWSTR folder) override {
        return Choose(TRUE, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, folder);
    }
    std::u16string ChooseSavePath(LPCWSTR folder) override {
        // The dialog itself asks before an existing file is chosen and turns down read-only files,
        // so a returned path has already passed both checks.
        return Choose(
            FALSE, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_HIDEREADONLY, folder);
    }

private:
    static UINT IconStyle(Icon icon) {
        switch (icon) {
        case kInformation:
            return MB_ICONINFORMATION;
        case kQuestion:
            return MB_ICONQUESTION;
        case kExclamation:
            return MB_ICONEXCLAMATION;
        case kError:
            return MB_ICONERROR;
        }
        // A value outside the four cases adds no style bits, so the box appears without an icon.
        return 0;
    }
    static int Show(const std::u16string& text, UINT style) {
        CString caption = AfxGetAppName() ? CString(AfxGetAppName()) : CString(u"Filter");
        return ::MessageBoxW(PromptOwner(), text.c_str(), caption, style);
    }
    // TRUE for open makes an open dialog, FALSE a save dialog; the flags must suit that choice.
    static std::u16string Choose(BOOL open, DWORD flags, LPCWSTR folder) {
        CFileDialog dialog(open, qx::kFilterFileExtension, nullptr, flags, qx::kFilterFileFilter,
                           CWnd::FromHandle(PromptOwner()));
        // Must be set before DoModal. Only the pointer is stored, so the caller's folder text has
        // to live until the dialog closes.
        dialog.m_ofn.lpstrInitialDir = folder;
        // Cancel and a dialog that fails to open both give an empty path, so callers cannot tell
        // them apart.
        if (dialog.DoModal() != IDOK) return {};
        CString path = dialog.GetPathName();
        return std::u16string(LPCWSTR(path), size_t(path.GetLength()));
    }
};

// Static storage, because InstallWindowPrompts hands out its address and not a copy.
WindowPrompts g_windowPrompts;

} // namespace

namespace qx::filter {

void InstallWindowPrompts() {
    SetFilterFilePrompts(&g_windowPrompts);
}

// Replaces the pointer to g_windowPrompts with null, so it does not stay registered after removal.
void RemoveWindowPrompts() {
    SetFilterFilePrompts(nullptr);
}

} // namespace qx::filter
