// A virtual-line page edited inside hcfg.so loaded by name: the tree's node
// chosen with the mouse, a value typed into the page's grid, the file saved
// by the toolbar's command.
#include "hcfg_config_builder.h"
#include "hcfghost.h"

#include "grid/GridCtrl.h"
#include "testkit/testkit.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace hcfg_vlpage_test {

namespace tk = qx::testkit;
namespace fs = std::filesystem;
namespace {

// The tree is looked up in the dialog itself, the grid inside the placeholder window, so finding
// the grid takes two lookups.
constexpr int kTree = 1000, kPlaceHolder = 1009, kGrid = 1021;
constexpr UINT kSave = 32797;

// A file that can't be opened gives an empty vector, not an error.
std::vector<BYTE> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The zeroed buffer makes the result an empty string when the tree writes no text.
std::u16string ItemText(HWND tree, HTREEITEM item) {
    WCHAR text[300] = {};
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = 300;
    ::SendMessageW(tree, TVM_GETITEMW, 0, (LPARAM)&tv);
    return text;
}

// The steps run one per idle turn of the editor's modal loop.
using Step = std::function<void(HWND dlg)>;
// Runs one step, then queues the rest for the next idle turn. The posted WM_NULL gives the loop a
// message to wake on, so that turn comes without user input. The steps are captured by value
// because the caller's vector is gone by then. A failed ASSERT leaves only its own step: later
// ones still run, so the closing IDCANCEL is still posted.
void RunSteps(std::vector<Step> steps, size_t first = 0) {
    if (first >= steps.size()) return;
    tk::OnNextModal([steps, first](HWND dlg) {
        steps[first](dlg);
        RunSteps(steps, first + 1);
        ::PostMessageW(dlg, WM_NULL, 0, 0);
    });
}

} // namespace

TEST(HcfgVirtualLinePage, EditedInTheLibraryReachesTheFile) {
    tk::Reset();
    const fs::path current = fs::current_path();
    CHcfgHost host;
    ASSERT_TRUE(host.m_Editor.Load());
    // The process id keeps test runs side by side out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("hcfg-vlpage-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "line.hcn";
    HcfgConfigBuilder b;
    std::vector<BYTE> name = {'O', 'f', 'f', 'i', 'c', 'e'};
    name.resize(24, ' ');
    // Both sub-blocks carry 0xF9 and number 0, so the address belongs to the profile named
    // "Office".
    b.SubBlock(0xF9, 0, 0x11, name).SubBlock(0xF9, 0, 0x05, {1, 2, 3, 4});
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    // Read before the edit, so everything but the four patched bytes must come back unchanged.
    std::vector<BYTE> expected = ReadAll(file);

    std::u16string shown;
    // Queued before Edit, which returns only after its modal loop has ended.
    RunSteps({
        [](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kTree);
            ASSERT_NE(tree, nullptr);
            // The profile's PPTP node: root, "Virtual line profiles", "Office", "PPTP".
            HTREEITEM item = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
            // Each pass goes down one level and then along the siblings; running out of siblings
            // leaves item null and fails the step.
            for (const std::u16string& text : {u"Virtual line profiles", u"Office", u"PPTP"}) {
                item = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)item);
                while (item && ItemText(tree, item) != text)
                    item = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)item);
                ASSERT_NE(item, nullptr);
            }
            ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
        },
        [&](HWND dlg) {
            // A missing window object and one of another class both end as null, so one check
            // covers them.
            auto* grid = dynamic_cast<CGridCtrl*>(
                CWnd::FromHandlePermanent(tk::FindControl(tk::FindControl(dlg, kPlaceHolder), kGrid)));
            ASSERT_NE(grid, nullptr);
            const CString value = grid->GetItemText(1, 1);
            shown.assign(static_cast<LPCWSTR>(value), size_t(value.GetLength()));
            grid->SetFocus();
            grid->SetFocusCell(1, 1);
            tk::TypeText(u"192.168.1.10");
            tk::PressKey(VK_RETURN);
        },
        [](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, kSave, 0); },
        [](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0); },
    });
    // Edit reports IDOK although the last step closes the dialog with IDCANCEL.
    EXPECT_EQ(host.Edit(CString(file.u16string().c_str())), IDOK);
    EXPECT_EQ(shown, u"4.3.2.1");
    // The PPTP block is the last one: its four address bytes end the file.
    const std::vector<BYTE> saved = ReadAll(file);
    ASSERT_EQ(saved.size(), expected.size());
    std::copy_n(std::vector<BYTE>{10, 1, 168, 192}.begin(), 4, expected.end() - 4);
    EXPECT_EQ(saved, expected);

    // The old working directory is restored before the temporary one is deleted.
    fs::current_path(current);
    fs::remove_all(dir);
    tk::DestroyThreadWindows();
    EXPECT_TRUE(tk::TakeProblems().empty());
}

} // namespace hcfg_vlpage_test
