// Shared by the common dialogs' sources: the extended error, and the control
// messages they send from the controls' own headers.
#pragma once

#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/window.h"

#include <algorithm>
#include <string>

namespace qx::cdlg {

void SetExtendedError(DWORD code);

// A name in a folder, both in the layer's form ("\\" is the root).
inline std::u16string JoinPath(const std::u16string& folder, const std::u16string& name) {
    return folder == u"\\" ? u"\\" + name : folder + u"\\" + name;
}

// The folder that holds a path in the layer's form; the root holds itself.
inline std::u16string ParentFolder(const std::u16string& path) {
    size_t slash = path.find_last_of(u'\\');
    return slash == std::u16string::npos || slash == 0 ? std::u16string(u"\\") : path.substr(0, slash);
}

// The whole text of a dialog's control.
inline std::u16string DlgItemString(HWND dlg, int id) {
    HWND h = GetDlgItem(dlg, id);
    int n = GetWindowTextLengthW(h);
    std::u16string s((size_t)std::max(n, 0) + 1, u'\0');
    int got = GetWindowTextW(h, s.data(), n + 1);
    s.resize((size_t)std::max(got, 0));
    return s;
}

} // namespace qx::cdlg

