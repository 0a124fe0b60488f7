// The configuration editor hosted by the program ("Configuration hors
// ligne...", then "Editar" in the transfer window): the keys typed into the
// editor's value grid reach the editor's own windows and accelerators before
// the program's frame, so a value typed is the value Ctrl+S saves, as in the
// editor on its own (config/tests/hcfg_editor_test.cpp).
#include "startup_fixture.h"

#include "hcfg_editor_steps.h"
#include "resource.h"
#include "transfer_window_ids.h"

#include <GridCtrl.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace startup_test;

namespace hosted_editor_keys_test {
namespace {

namespace tk = qx::testkit;
using namespace transfer_window;


std::vector<BYTE> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using HostedEditorKeysTest = StartupFixture;

TEST_F(HostedEditorKeysTest, ValueTypedInTheHostedEditorIsTheValueSaved) {
    ASSERT_TRUE(Start());
    // The configuration in the program's configuration folder (a path the
    // program may show with back slashes).
    std::string shown = qx::ToUtf8(std::u16string(app_->m_strHcnDir.GetString()));
    std::replace(shown.begin(), shown.end(), '\\', '/');
    fs::create_directories(shown);
    const fs::path file = fs::path(shown) / "office.hcn";
    ASSERT_TRUE(hcfg_editor_steps::VirtualLineWithAVpi().SaveAs(CString(file.u16string().c_str())));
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
    hcfg_editor_steps::RunSteps(hcfg_editor_steps::TypeOverTheVpiAndSave([&] { saved = ReadAll(file); }));
    tk::Click(::GetDlgItem(window, kEditButton));
    ASSERT_TRUE(tk::RunUntil([&] { return !saved.empty() && tk::ActiveModal() == nullptr; }, 20000))
        << "answers left " << tk::PendingAnswers();
    EXPECT_EQ(tk::PendingAnswers(), 0u);

    // Only the VPI byte changed, to 45, and Ctrl+S wrote it.
    const std::vector<size_t> changed = hcfg_editor_steps::ChangedOffsets(before, saved);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(before[changed[0]], hcfg_editor_steps::kVpi);
    EXPECT_EQ(saved[changed[0]], 45);
}

} // namespace
} // namespace hosted_editor_keys_test
