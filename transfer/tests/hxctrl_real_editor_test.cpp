// The transfer library with the real editor: build/bin/hcfg.so bound by
// name (the converter is still the stand-in), and Edit opening a file in it.
#include "config_records.h"
#include "hxctrl_host.h"
#include "hxctrlconfigs_ids.h"

#include "simremote.h"

namespace hxctrl_real_editor_test {
namespace {

using namespace xfertest;

class RealEditorTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        if (HasFatalFailure()) return;
        // Only the converter's stand-in folder: the editor comes from build/bin.
        UseStandIns(StandIn("converter"));
    }
};

std::u16string ItemText(HWND tree, HTREEITEM item) {
    WCHAR text[512] = {};
    TVITEMW data{};
    data.mask = TVIF_TEXT | TVIF_HANDLE;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = 512;
    SendMessageW(tree, TVM_GETITEMW, 0, LPARAM(&data));
    return text;
}

TEST_F(RealEditorTest, EditOpensTheFileInTheBuiltEditor) {
    OpenDialog();
    const CHxCfgDLL* editor = dlg.load()->GetEditor();
    ASSERT_NE(editor, nullptr);
    char16_t path[4096] = {};
    ASSERT_GT(::GetModuleFileNameW(editor->GetModule(), path, 4096), 0u);
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::path(QX_TEST_BIN_DIR) / "hcfg.so");

    // A file of the simulated tester: its device information and two blocks.
    CHxcfgConfigWrap file;
    const Bytes info = testersim::MakeIdentity(remote.identity);
    file.SetData(info.data(), int(info.size()));
    Fill(file, {Record(0x61, 0, 20), Record(0xc1, 0, 12)});
    ASSERT_TRUE(file.Save(File("e.hcn").c_str()));
    const std::vector<BYTE> before = file.BuildFileImage();

    std::u16string rootText;
    int topItems = 0;
    bool rootHasChildren = false;
    qx::testkit::OnNextModal([&](HWND modal) {
        HWND tree = GetDlgItem(modal, 1000);
        for (HTREEITEM item = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); item;
             item = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(item)))) {
            if (!topItems) {
                rootText = ItemText(tree, item);
                rootHasChildren = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(item)) != 0;
            }
            ++topItems;
        }
        PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(dlg.load()->EditFile(File("e.hcn").c_str()));
    EXPECT_EQ(qx::testkit::PendingAnswers(), 0u);
    // The file is the editor's configuration: one root, named after it,
    // with the blocks below.
    EXPECT_EQ(topItems, 1);
    EXPECT_NE(rootText.find(u"e.hcn"), std::u16string::npos) << std::string(rootText.begin(), rootText.end());
    EXPECT_TRUE(rootHasChildren);
    // Closed without a change: the file stays as it was.
    CHxcfgConfigWrap reread;
    ASSERT_EQ(reread.LoadFile(File("e.hcn").c_str()), 1);
    EXPECT_EQ(reread.BuildFileImage(), before);
}

} // namespace
} // namespace hxctrl_real_editor_test
