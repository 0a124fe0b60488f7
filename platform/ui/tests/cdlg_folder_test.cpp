// Item lists naming folders, and the folder dialog answered through the
// test kit: instruction text, start folder from the callback, going down
// and up, typing a folder.
#include "cdlg_test_support.h"
#include "win/shown_path.h"

using namespace dlgtest;
using namespace cdlgtest;
namespace kit = qx::testkit;

TEST(FolderItems, PathRoundTripAndBadLists) {
    std::u16string path = u"\\home\\user\\Documents\\Zodov config";
    LPITEMIDLIST pidl = ILCreateFromPathW(path.c_str());
    ASSERT_NE(pidl, nullptr);
    WCHAR buf[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListW(pidl, buf));
    EXPECT_EQ(std::u16string(buf), path);
    // The list belongs to the caller. These tests release lists with CoTaskMemFree as well as
    // ILFree, so both have to work on them.
    CoTaskMemFree(pidl);

    EXPECT_FALSE(SHGetPathFromIDListW(nullptr, buf));
    // On failure the buffer is emptied, so the path from the successful call above does not remain
    // in it.
    EXPECT_EQ(buf[0], 0);
    // Memory that did not come from ILCreateFromPathW; the conversion has to notice this and
    // refuse it.
    uint32_t notAList[4] = {1, 2, 3, 0};
    EXPECT_FALSE(SHGetPathFromIDListW((LPCITEMIDLIST)notAList, buf));
    // MAX_PATH characters leave no room for the terminator in a buffer of MAX_PATH, so this is the
    // shortest path that must fail.
    std::u16string tooLong(MAX_PATH, u'x');
    pidl = ILCreateFromPathW(tooLong.c_str());
    EXPECT_FALSE(SHGetPathFromIDListW(pidl, buf));
    ILFree(pidl);
    EXPECT_EQ(ILCreateFromPathW(nullptr), nullptr);
}

namespace {

// Shared between the test and BrowseCallback through bi.lParam, so it must outlive every dialog
// call that uses that record.
struct Browse {
    std::u16string start;
    std::vector<std::u16string> changes;
    bool initialized = false;
};

// The data argument is the lParam of the BROWSEINFOW record, here a Browse.
int CALLBACK BrowseCallback(HWND hwnd, UINT msg, LPARAM lp, LPARAM data) {
    auto* b = (Browse*)data;
    if (msg == BFFM_INITIALIZED) {
        b->initialized = true;
        // TRUE in wParam says that lParam is a path as text; FALSE would mean an item list.
        SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, (LPARAM)b->start.c_str());
    } else if (msg == BFFM_SELCHANGED) {
        WCHAR buf[MAX_PATH];
        // The new selection arrives as an item list; one that gives no path is not recorded.
        if (SHGetPathFromIDListW((LPCITEMIDLIST)lp, buf)) b->changes.push_back(buf);
    }
    return 0;
}

} // namespace

TEST_F(DialogTest, FolderDialogStartsWhereTheCallbackSaysAndReturnsTheChoice) {
    TempTree tree;
    tree.Folder("configs/2026");
    tree.Folder("configs/old");
    tree.File("configs/a.hcn");
    Browse b;
    b.start = tree.Win("configs");
    WCHAR display[MAX_PATH];
    BROWSEINFOW bi{};
    bi.hwndOwner = MakeFrame();
    bi.lpszTitle = u"Por favor, seleccione el directorio para los ficheros de configuración de ZODOV.";
    bi.pszDisplayName = display;
    bi.lpfn = BrowseCallback;
    bi.lParam = (LPARAM)&b;
    std::u16string instruction, shownFolder;
    std::vector<std::u16string> listed;
    kit::OnNextModal([&](HWND dlg) {
        instruction = kit::Text(GetDlgItem(dlg, 0x0440));
        shownFolder = kit::Text(GetDlgItem(dlg, edt1));
        listed = ListItems(GetDlgItem(dlg, lst1));
        // Double-click "2026" (the second item, after "..").
        SendDlgItemMessageW(dlg, lst1, 0x0186 /* LB_SETCURSEL */, 1, 0);
        // LB_SETCURSEL only moves the selection, so the double-click is reported by hand. It
        // enters "2026", and OK then returns that folder.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(lst1, 2 /* LBN_DBLCLK */), (LPARAM)GetDlgItem(dlg, lst1));
        kit::Click(GetDlgItem(dlg, IDOK));
    });
    LPITEMIDLIST pidl = SHBrowseForFolderW(&bi);
    ASSERT_NE(pidl, nullptr);
    EXPECT_TRUE(b.initialized);
    EXPECT_EQ(instruction, bi.lpszTitle);
    EXPECT_EQ(shownFolder, qx::ShownPath(tree.Win("configs"))) << "shown with the user's separator";
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"..", u"2026", u"old"})) << "folders only, sorted";
    WCHAR path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListW(pidl, path));
    EXPECT_EQ(std::u16string(path), tree.Win("configs/2026"));
    EXPECT_EQ(std::u16string(display), u"2026");
    // The first change comes from the start folder set by the callback, the second from entering
    // "2026". So a selection made by message is reported like one made by the user.
    EXPECT_EQ(b.changes, (std::vector<std::u16string>{tree.Win("configs"), tree.Win("configs/2026")}));
    CoTaskMemFree(pidl);

    // A folder typed in the edit, as the user writes it; Cancel gives no list.
    kit::OnNextModal([&](HWND dlg) {
        // The callback again starts this dialog in "configs"; the typed path must win over it. It
        // is written in the shown form, while the result comes back in the Windows form.
        SetDlgItemTextW(dlg, edt1, qx::ShownPath(tree.Win("configs/old")).c_str());
        kit::Click(GetDlgItem(dlg, IDOK));
    });
    pidl = SHBrowseForFolderW(&bi);
    ASSERT_TRUE(SHGetPathFromIDListW(pidl, path));
    EXPECT_EQ(std::u16string(path), tree.Win("configs/old"));
    ILFree(pidl);
    // With Cancel there is no list, so nothing has to be freed.
    kit::AnswerDialog(IDCANCEL);
    EXPECT_EQ(SHBrowseForFolderW(&bi), nullptr);
}
