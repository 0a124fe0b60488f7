// The configuration editor hosted by the program ("Configuration hors
// ligne...", then "Editar" in the transfer window): the keys typed into the
// editor's value grid reach the editor's own windows and accelerators before
// the program's frame, so a value typed is the value Ctrl+S saves.
#include "startup_fixture.h"

#include "hcfg_config_builder.h"
#include "resource.h"

#include <GridCtrl.h>
#include <commctrl.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace startup_test;

namespace hosted_editor_keys_test {
namespace {

namespace tk = qx::testkit;

constexpr int kConfigWindow = 273;
constexpr int kFileGrid = 1252;
constexpr int kEditButton = 1266;
constexpr int kEditorTree = 1000, kEditorPlaceHolder = 1009, kPageGrid = 1021;
constexpr BYTE kVpi = 21;

std::vector<BYTE> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

// What a user does inside the modal editor, one step per turn of its loop.
using Step = std::function<void(HWND dlg)>;
void RunSteps(std::vector<Step> steps, size_t first = 0) {
    if (first >= steps.size()) return;
    tk::OnNextModal([steps, first](HWND dlg) {
        steps[first](dlg);
        RunSteps(steps, first + 1);
        ::PostMessageW(dlg, WM_NULL, 0, 0);
    });
}

class HostedEditorKeysTest : public StartupFixture {
protected:
    // A configuration with a virtual line profile "Office" whose ATM page
    // holds VPI 21, in the program's configuration folder.
    fs::path PutConfiguration() {
        std::string shown = qx::ToUtf8(std::u16string(app_->m_strHcnDir.GetString()));
        std::replace(shown.begin(), shown.end(), '\\', '/');
        const fs::path folder = shown;
        fs::create_directories(folder);
        std::vector<BYTE> name = {'O', 'f', 'f', 'i', 'c', 'e'};
        name.resize(24, ' ');
        HcfgConfigBuilder b;
        b.SubBlock(0xF9, 0, 0x11, name).SubBlock(0xF9, 0, 0x02, {kVpi, 100, 0, 1, 0});
        const fs::path file = folder / "office.hcn";
        EXPECT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
        return file;
    }
};

// The keys a user types over the VPI: the cell clicked, then Ctrl+A,
// Backspace, "45", Return and Ctrl+S in one burst; then what the file
// held before the editor closed.
std::vector<Step> TypeOverTheVpiAndSave(const fs::path& file, std::vector<BYTE>* savedBeforeClose) {
    return {
        [](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kEditorTree);
            ASSERT_NE(tree, nullptr);
            // Down from the file's root as a user opens it.
            auto item = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
            for (const char16_t* text : {u"Virtual line profiles", u"Office", u"ATM"}) {
                item = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)item);
                while (item && ItemText(tree, item) != text)
                    item = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)item);
                ASSERT_NE(item, nullptr) << "no item " << qx::ToUtf8(text);
            }
            ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
        },
        [](HWND dlg) {
            auto* grid = dynamic_cast<CGridCtrl*>(
                CWnd::FromHandlePermanent(tk::FindControl(tk::FindControl(dlg, kEditorPlaceHolder), kPageGrid)));
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->GetItemText(1, 1), CString(u"21"));
            CRect cell;
            ASSERT_TRUE(grid->GetCellRect(1, 1, &cell));
            tk::ClickAt(grid->m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y);
        },
        [](HWND) {
            tk::PressKey('A', tk::kCtrl);
            tk::PressKey(VK_BACK);
            tk::TypeText(u"45");
            tk::PressKey(VK_RETURN);
            tk::PressKey('S', tk::kCtrl);
        },
        [file, savedBeforeClose](HWND dlg) {
            *savedBeforeClose = ReadAll(file);
            ::EndDialog(dlg, IDCANCEL);
        },
    };
}

TEST_F(HostedEditorKeysTest, ValueTypedInTheHostedEditorIsTheValueSaved) {
    ASSERT_TRUE(Start());
    const fs::path file = PutConfiguration();
    const std::vector<BYTE> before = ReadAll(file);
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(tk::ChooseMenu(Frame()->m_hWnd, ID_OFFLINE_CONFIG));
    HWND window = nullptr;
    ASSERT_TRUE(tk::RunUntil([&] { return (window = tk::FindDialog(kConfigWindow)) != nullptr; }, 10000));
    auto* files = dynamic_cast<CGridCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(window, kFileGrid)));
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(tk::RunUntil([&] { return files->GetRowCount() == 2; }, 10000)) << "the heading and office.hcn";
    files->SetFocusCell(1, 0);
    files->SetSelectedRange(1, 0, 1, files->GetColumnCount() - 1);

    std::vector<BYTE> saved;
    RunSteps(TypeOverTheVpiAndSave(file, &saved));
    tk::Click(::GetDlgItem(window, kEditButton));
    ASSERT_TRUE(tk::RunUntil([&] { return !saved.empty() && tk::ActiveModal() == nullptr; }, 20000))
        << "answers left " << tk::PendingAnswers() << " saved " << saved.size() << " modal "
        << (tk::ActiveModal() ? qx::ToUtf8(tk::Text(tk::ActiveModal())) : std::string("none"));
    EXPECT_EQ(tk::PendingAnswers(), 0u);

    // Only the VPI byte changed, to 45, and Ctrl+S wrote it.
    ASSERT_EQ(saved.size(), before.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < saved.size(); ++i)
        if (saved[i] != before[i]) changed.push_back(i);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(before[changed[0]], kVpi);
    EXPECT_EQ(saved[changed[0]], 45);
}

} // namespace
} // namespace hosted_editor_keys_test
