// Shared by the common dialog tests: a temporary folder of files and the
// items of a list box.
#pragma once

#include "dlg_test_support.h"

#include "ui/commdlg.h"
#include "win/codepage.h"
#include "win/paths.h"

#include <filesystem>
#include <fstream>

namespace cdlgtest {

namespace fs = std::filesystem;

struct TempTree {
    fs::path path;
    TempTree() {
        char tmpl[] = "/tmp/qx_cdlgui_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempTree() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    void File(const std::string& rel, const std::string& text = "x") const { std::ofstream(path / rel) << text; }
    void Folder(const std::string& rel) const { fs::create_directories(path / rel); }
    std::u16string Win(const std::string& rel = "") const {
        return qx::WinPath(rel.empty() ? path.string() : (path / rel).string());
    }
};

// The texts of a list box's items.
inline std::vector<std::u16string> ListItems(HWND list) {
    std::vector<std::u16string> out;
    int n = (int)SendMessageW(list, 0x018B /* LB_GETCOUNT */, 0, 0);
    for (int i = 0; i < n; ++i) {
        int len = (int)SendMessageW(list, 0x018A /* LB_GETTEXTLEN */, i, 0);
        std::u16string s((size_t)len + 1, u'\0');
        SendMessageW(list, 0x0189 /* LB_GETTEXT */, i, (LPARAM)s.data());
        s.resize((size_t)len);
        out.push_back(s);
    }
    return out;
}

} // namespace cdlgtest
