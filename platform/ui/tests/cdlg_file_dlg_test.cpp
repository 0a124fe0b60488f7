// The open and save dialogs answered through the test kit: listing by file
// type, default extension, the checks on OK with their message boxes,
// several files, folders, and an explorer hook with a child panel.
#include "cdlg_test_support.h"
#include "win/shown_path.h"

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace dlgtest;
using namespace cdlgtest;
namespace kit = qx::testkit;

namespace {

// The record points into members of this fixture (file, folder), so those must stay alive and in
// place until the dialog call returns. Tests change ofn freely, because SetUp builds it anew for
// each one.
struct FileDialogTest : DialogTest {
    TempTree tree;
    WCHAR file[1024] = {};
    OPENFILENAMEW ofn{};
    // Keeps alive the text that lpstrInitialDir points to. Assigning to it after SetUp could leave
    // the record with a dangling pointer.
    std::u16string folder;
    void SetUp() override {
        DialogTest::SetUp();
        // The mixed case matters for the list order: by plain character codes "B.hmp" would come
        // before "a.hmp", while the tests expect "a.hmp" first.
        tree.File("a.hmp");
        tree.File("B.hmp");
        tree.File("notes.txt");
        tree.Folder("sub");
        tree.File("sub/deep.hmp");
        folder = tree.Win();
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = MakeFrame();
        // Pairs of name and pattern, each ended by a NUL. The literal's own terminator supplies
        // the second NUL that ends the whole list. nFilterIndex below counts these pairs from 1,
        // while the type combo counts from 0.
        ofn.lpstrFilter = u"Hmp Files (*.hmp)\0*.hmp\0Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = 1024;
        ofn.lpstrInitialDir = folder.c_str();
        ofn.lpstrDefExt = u"hmp";
        ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
    }
};

// An answer that types a name and presses OK.
kit::Answer TypeAndOk(std::u16string name) {
    // The name is captured by copy, because the answer runs only when the dialog is up, after this
    // function has returned.
    return [name](HWND dlg) {
        SetDlgItemTextW(dlg, edt1, name.c_str());
        kit::Click(GetDlgItem(dlg, IDOK));
    };
}

} // namespace

TEST_F(FileDialogTest, OpenListsByTypeAndReturnsTheFile) {
    // The answer fills these locals by reference while the dialog is open; they are checked after
    // the call has returned.
    std::vector<std::u16string> listed, listedText;
    std::u16string caption;
    bool ownerDisabled = false;
    kit::OnNextModal([&](HWND dlg) {
        caption = kit::Text(dlg);
        // Can only be seen from inside the answer, since the owner is enabled again once the modal
        // dialog ends.
        ownerDisabled = !IsWindowEnabled(ofn.hwndOwner);
        listed = ListItems(GetDlgItem(dlg, lst1));
        // Another type lists other files.
        SendDlgItemMessageW(dlg, cmb1, 0x014E /* CB_SETCURSEL */, 1, 0);
        // CB_SETCURSEL sends no notification of its own, so the one a user's choice would cause is
        // sent by hand. Without it the dialog would not learn of the new type and would keep the
        // old list.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(cmb1, 1 /* CBN_SELCHANGE */), (LPARAM)GetDlgItem(dlg, cmb1));
        listedText = ListItems(GetDlgItem(dlg, lst1));
        // Back to the first type before typing, so that "a" becomes "a.hmp" and nFilterIndex comes
        // back as 1.
        SendDlgItemMessageW(dlg, cmb1, 0x014E, 0, 0);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(cmb1, 1), (LPARAM)GetDlgItem(dlg, cmb1));
        // The click puts the focus into the edit, where the typed text has to go.
        kit::Click(GetDlgItem(dlg, edt1));
        kit::TypeText(u"a"); // no extension: the type's extension is added
        kit::Click(GetDlgItem(dlg, IDOK));
    });
    // With OFN_FILEMUSTEXIST the call succeeds only if the extension is added before the check:
    // "a.hmp" exists, "a" does not.
    ofn.Flags |= OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    ASSERT_TRUE(GetOpenFileNameW(&ofn)) << CommDlgExtendedError();
    EXPECT_EQ(caption, u"Open");
    EXPECT_TRUE(ownerDisabled);
    // Folders come first in brackets, then the files of the type. "sub/deep.hmp" is absent because
    // only the folder itself is listed.
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"[..]", u"[sub]", u"a.hmp", u"B.hmp"}));
    EXPECT_EQ(listedText, (std::vector<std::u16string>{u"[..]", u"[sub]", u"notes.txt"}));
    EXPECT_EQ(std::u16string(file), folder + u"\\a.hmp");
    // The name starts after the folder and one backslash: with a folder of 20 characters the
    // backslash is at 20 and the name at 21.
    EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);
    EXPECT_EQ(std::u16string(file + ofn.nFileExtension), u"hmp");
    EXPECT_EQ(ofn.nFilterIndex, 1u);
}

TEST_F(FileDialogTest, ChecksOnOkAskAndRefuse) {
    // Open: a missing file is refused with a message; then Cancel.
    kit::MessageBoxSeen missing;
    // Answers are queued in the order the windows are expected: the dialog, the message box, then
    // the dialog again. The refusal leaves the dialog open, so without the last answer nothing
    // would close it.
    kit::OnNextModal(TypeAndOk(u"nothere.hmp"));
    kit::AnswerMessageBox(IDOK, &missing);
    kit::AnswerDialog(IDCANCEL);
    ofn.Flags |= OFN_FILEMUSTEXIST;
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    // The call returns FALSE for Cancel and for a failure alike; only the extended error tells
    // them apart.
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "Cancel is no error";
    EXPECT_EQ(missing.text, u"nothere.hmp\nFile not found.\nCheck the file name and try again.");
    // The mask keeps the icon bits of the style and drops the buttons and other options.
    EXPECT_EQ(missing.style & 0xF0u, (UINT)MB_ICONEXCLAMATION);

    // Save: an existing file asks before it is replaced; No keeps the dialog open.
    kit::MessageBoxSeen ask1, ask2;
    std::u16string caption;
    kit::OnNextModal([&](HWND dlg) {
        caption = kit::Text(dlg);
        // Typed without an extension, yet the question below names "a.hmp": the default extension
        // is added before the check for an existing file.
        SetDlgItemTextW(dlg, edt1, u"a");
        kit::Click(GetDlgItem(dlg, IDOK));
    });
    kit::AnswerMessageBox(IDNO, &ask1);
    // After No the same dialog takes another answer. This time the question gets Yes and the call
    // returns the file.
    kit::OnNextModal(TypeAndOk(u"a.hmp"));
    kit::AnswerMessageBox(IDYES, &ask2);
    // Assigned, not added, so that OFN_FILEMUSTEXIST from the open part does not carry over into
    // saving.
    ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    ofn.lpstrTitle = u"Save LOG file (no network) as...";
    ASSERT_TRUE(GetSaveFileNameW(&ofn));
    EXPECT_EQ(caption, u"Save LOG file (no network) as...");
    EXPECT_EQ(ask1.text, u"a.hmp already exists.\nDo you want to replace it?");
    EXPECT_TRUE(ask2.seen);
    EXPECT_EQ(std::u16string(file), folder + u"\\a.hmp");

    // Save into a folder that does not exist.
    kit::MessageBoxSeen noPath;
    // A relative path is taken from the folder shown. OFN_PATHMUSTEXIST is still set from the save
    // above, and the message names only the last part, "x.hmp".
    kit::OnNextModal(TypeAndOk(u"nofolder\\x.hmp"));
    kit::AnswerMessageBox(IDOK, &noPath);
    kit::AnswerDialog(IDCANCEL);
    EXPECT_FALSE(GetSaveFileNameW(&ofn));
    EXPECT_EQ(noPath.text, u"x.hmp\nPath does not exist.\nCheck the path and try again.");
}

// The overwrite question is asked on the name the dialog returns: typed
// with the extension or without it (the default extension, or the chosen
// type's, is added first), as a name or a full path. No keeps the file as it
// was and the dialog open for another name.
TEST_F(FileDialogTest, TheReplaceQuestionIsAskedOnTheNameReturned) {
    // Its content differs from the "x" that the check below expects in "a.hmp", so the final
    // comparison shows that the right file was read and left alone.
    tree.File("a.txt", "text kept");
    const struct {
        const char* what;
        std::u16string typed;
        // The zero-based position in the type combo, one less than the matching nFilterIndex.
        int type; // 0 Hmp, 1 Text, 2 All
        // The last part of the path only, even when a full path was typed. It also names the file
        // that is read back afterwards.
        std::u16string asked;
    } cases[] = {
        {"name without extension", u"a", 0, u"a.hmp"},
        {"name with extension", u"a.hmp", 0, u"a.hmp"},
        {"full path without extension", tree.Win("a"), 0, u"a.hmp"},
        {"the chosen type's extension", u"a", 1, u"a.txt"},
        {"all files: the default extension", u"a", 2, u"a.hmp"},
    };
    ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // lpstrFile is input as well as output, so text left in the buffer would be offered as the
        // name in the next round.
        file[0] = 0;
        kit::MessageBoxSeen question;
        kit::OnNextModal([&](HWND dlg) {
            SendDlgItemMessageW(dlg, cmb1, 0x014E /* CB_SETCURSEL */, c.type, 0);
            SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(cmb1, 1 /* CBN_SELCHANGE */),
                         (LPARAM)GetDlgItem(dlg, cmb1));
            // Both follow-up answers are queued before OK is pressed, because that click is what
            // brings up the question. After No the dialog is still open, and the second answer
            // cancels it, which is why the call returns FALSE.
            kit::AnswerMessageBox(IDNO, &question);
            kit::OnNextModal([](HWND again) { kit::Click(GetDlgItem(again, IDCANCEL)); });
            // Builds the answer and runs it at once on this dialog instead of queueing it.
            TypeAndOk(c.typed)(dlg);
        });
        EXPECT_FALSE(GetSaveFileNameW(&ofn));
        EXPECT_EQ(question.text, c.asked + u" already exists.\nDo you want to replace it?");
        // Copies character by character from 16 to 8 bits, which is right only because the names
        // in the table are plain ASCII.
        std::ifstream in(tree.path / fs::path(std::string(c.asked.begin(), c.asked.end())));
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, c.asked == u"a.txt" ? "text kept" : "x");
    }
}

TEST_F(FileDialogTest, FoldersPatternsAndSeveralFiles) {
    std::vector<std::u16string> inSub, byPattern, lookIn;
    // Four answers serve one call: enter "sub", go back through "Look in", filter by pattern, pick
    // two files. Each of the first three leaves the dialog open, and each step relies on the
    // folder or list the one before it left.
    kit::OnNextModal(TypeAndOk(u"sub")); // a folder's name enters it
    kit::OnNextModal([&](HWND dlg) {
        inSub = ListItems(GetDlgItem(dlg, lst1));
        // "Look in" names the folder and its parents with "/"; choosing the
        // parent there goes back to it.
        HWND combo = GetDlgItem(dlg, cmb2);
        const int n = (int)SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            WCHAR text[1024] = {};
            SendMessageW(combo, CB_GETLBTEXT, i, (LPARAM)text);
            lookIn.push_back(text);
        }
        // The last entry is the current folder and the one before it its parent. With "/", "/tmp",
        // "/tmp/t" and "/tmp/t/sub", n is 4 and index 2 selects "/tmp/t".
        SendMessageW(combo, CB_SETCURSEL, n - 2, 0);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(cmb2, CBN_SELCHANGE), (LPARAM)combo);
    });
    // The typed pattern takes the place of the chosen type's "*.hmp": "notes.txt" is listed and
    // the .hmp files are not. Folders stay in the list whatever the pattern.
    kit::OnNextModal(TypeAndOk(u"*.t?t")); // a wildcard filters the list
    kit::OnNextModal([&](HWND dlg) {
        byPattern = ListItems(GetDlgItem(dlg, lst1));
        // Several names are typed each in double quotes with a space between them.
        SetDlgItemTextW(dlg, edt1, u"\"a.hmp\" \"B.hmp\"");
        kit::Click(GetDlgItem(dlg, IDOK));
    });
    ofn.Flags |= OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
    ASSERT_TRUE(GetOpenFileNameW(&ofn)) << CommDlgExtendedError();
    EXPECT_EQ(inSub, (std::vector<std::u16string>{u"[..]", u"deep.hmp"}));
    // Stops the test here if the list is short, since size() - 2 below would otherwise wrap
    // around.
    ASSERT_GE(lookIn.size(), 3u);
    EXPECT_EQ(lookIn.front(), u"/");
    EXPECT_EQ(lookIn.back(), qx::ShownPath(folder) + u"/sub");
    EXPECT_EQ(lookIn[lookIn.size() - 2], qx::ShownPath(folder));
    EXPECT_EQ(byPattern, (std::vector<std::u16string>{u"[..]", u"[sub]", u"notes.txt"}));
    // The layout is folder, NUL, "a.hmp", NUL, "B.hmp", NUL, NUL. The NULs are added as counted
    // strings, because a literal would end at the first one.
    std::u16string expect =
        folder + std::u16string(1, 0) + u"a.hmp" + std::u16string(1, 0) + u"B.hmp" + std::u16string(2, 0);
    // Compared by length; without it the string built from the buffer would stop after the folder.
    EXPECT_EQ(std::u16string(file, expect.size()), expect);
    // A NUL stands where a single file has its backslash, so the offset of the first name follows
    // the same rule.
    EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);

    // A buffer too small for the answer.
    WCHAR small[8];
    ofn.lpstrFile = small;
    ofn.nMaxFile = 8;
    ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
    kit::OnNextModal(TypeAndOk(u"a.hmp"));
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)FNERR_BUFFERTOOSMALL);
    // The first WORD holds the size needed: the folder, a backslash, 5 characters for "a.hmp" and
    // the terminator. A folder of 20 characters gives 27.
    EXPECT_EQ((WORD)small[0], folder.size() + 7);
}

namespace {

// What Hook saw during one dialog. The hook writes it while the dialog runs, and the test reads it
// from its answers and after the call.
struct HookLog {
    std::vector<UINT> codes;
    LPARAM initParam = 0;
    std::u16string pathAtFileOk, folderAtFileOk;
    // Counts down at each refusal: with 1 the first OK is turned down and the second goes through.
    int refuse = 1; // CDN_FILEOK refusals left
    HWND child = nullptr;
};
// Must point to a live log while a dialog using Hook is open, as Hook uses it without a null
// check.
HookLog* gHook = nullptr;

// The window passed in is the child panel, not the dialog; the dialog is its parent. Notifications
// are logged in the order they arrive.
UINT_PTR CALLBACK Hook(HWND child, UINT msg, WPARAM, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        gHook->initParam = lp;
        gHook->child = child;
        return TRUE;
    }
    if (msg == WM_NOTIFY) {
        auto* n = (OFNOTIFYW*)lp;
        gHook->codes.push_back(n->hdr.code);
        if (n->hdr.code == CDN_FILEOK) {
            // The CDM_ queries are answered by the dialog itself, so they go to the parent.
            HWND dlg = GetParent(child);
            WCHAR buf[1024];
            LRESULT len = SendMessageW(dlg, CDM_GETFILEPATH, 1024, (LPARAM)buf);
            // A length of zero or less means no path was delivered; buf is then unset and must not
            // be read.
            if (len > 0) gHook->pathAtFileOk = buf;
            len = SendMessageW(dlg, CDM_GETFOLDERPATH, 1024, (LPARAM)buf);
            if (len > 0) gHook->folderAtFileOk = buf;
            if (gHook->refuse > 0) {
                --gHook->refuse;
                // The return value of a dialog procedure only says that the message was handled.
                // The real result goes into DWLP_MSGRESULT, where a nonzero value for CDN_FILEOK
                // keeps the dialog open.
                SetWindowLongPtrW(child, DWLP_MSGRESULT, 1);
                return TRUE;
            }
        }
        return TRUE;
    }
    return FALSE;
}

// Has to stand above kPanel, whose initialiser uses it; objects in one file are initialised in the
// order they are defined.
const qx::DialogItem kPanelItems[] = {
    qx::AutoCheckBox(u"Export the filter", 3001, 4, 4, 120, 10),
};
const qx::DialogTemplate kPanel = [] {
    qx::DialogTemplate t;
    // WS_CHILD with DS_CONTROL makes the template a panel inside another dialog, and the user can
    // tab between its controls and the dialog's own.
    t.style = DS_CONTROL | DS_SETFONT | WS_CHILD | WS_CLIPSIBLINGS;
    t.cx = 400; // wider than the dialog
    t.cy = 30;
    t.items = kPanelItems;
    return t;
}();

} // namespace

TEST_F(FileDialogTest, HookAndChildPanel) {
    HookLog log;
    gHook = &log;
    // Screen rectangles taken while the dialogs are open. The plain one has to be measured before
    // the hook and template flags are set, to give the size for comparison.
    RECT plain{}, withPanel{}, panel{}, edit{};
    // The plain dialog's size first.
    kit::OnNextModal([&](HWND dlg) {
        GetWindowRect(dlg, &plain);
        kit::Click(GetDlgItem(dlg, IDCANCEL));
    });
    EXPECT_FALSE(GetOpenFileNameW(&ofn));

    ofn.Flags |= OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE;
    ofn.lpfnHook = Hook;
    // OFN_ENABLETEMPLATEHANDLE makes hInstance carry the template itself instead of a module,
    // hence the cast.
    ofn.hInstance = (HINSTANCE)&kPanel;
    ofn.lCustData = 77;
    bool boxChecked = false;
    kit::OnNextModal([&](HWND dlg) {
        GetWindowRect(dlg, &withPanel);
        // log.child is already set here, because the hook gets WM_INITDIALOG before this answer
        // runs.
        GetWindowRect(log.child, &panel);
        GetWindowRect(GetDlgItem(dlg, edt1), &edit);
        kit::Click(GetDlgItem(log.child, 3001));
        SetDlgItemTextW(dlg, edt1, u"a.hmp");
        kit::Click(GetDlgItem(dlg, IDOK)); // refused once by the hook
    });
    // The same dialog after the refusal: the edit still holds "a.hmp" and the box must still be
    // checked, so pressing OK again is enough.
    kit::OnNextModal([&](HWND dlg) {
        boxChecked = IsDlgButtonChecked(log.child, 3001) == BST_CHECKED;
        kit::Click(GetDlgItem(dlg, IDOK));
    });
    ASSERT_TRUE(GetOpenFileNameW(&ofn)) << CommDlgExtendedError();
    // log is a local of this test, so the global must not go on pointing to it.
    gHook = nullptr;
    EXPECT_EQ(log.initParam, (LPARAM)&ofn);
    EXPECT_TRUE(boxChecked);
    // The two opening notifications and one CDN_FILEOK for each press of OK make at least four. It
    // also guards the indexing below.
    ASSERT_GE(log.codes.size(), 4u);
    EXPECT_EQ(log.codes[0], CDN_INITDONE);
    EXPECT_EQ(log.codes[1], CDN_FOLDERCHANGE);
    EXPECT_EQ(std::count(log.codes.begin(), log.codes.end(), CDN_FILEOK), 2);
    EXPECT_EQ(log.pathAtFileOk, folder + u"\\a.hmp");
    EXPECT_EQ(log.folderAtFileOk, folder);
    EXPECT_EQ(std::u16string(file), folder + u"\\a.hmp");
    // The panel sits below the standard controls; the dialog grew to hold it.
    EXPECT_GE(panel.top, edit.bottom);
    EXPECT_GT(withPanel.bottom - withPanel.top, plain.bottom - plain.top);
    EXPECT_GE(withPanel.right - withPanel.left, panel.right - panel.left);
    EXPECT_LE(panel.bottom, withPanel.bottom);
}

// No fixture and no queued answers: each call has to fail on the record before a dialog opens.
// Each step mends the fault of the one before, so that the next check is reached.
TEST(FileDialogRecord, Errors) {
    OPENFILENAMEW ofn{};
    ofn.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_STRUCTSIZE);
    ofn.lStructSize = sizeof ofn;
    // The flag asks for a hook while lpfnHook is still null.
    ofn.Flags = OFN_ENABLEHOOK;
    EXPECT_FALSE(GetSaveFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_NOHOOK);
    ofn.Flags = 0;
    EXPECT_FALSE(GetSaveFileNameW(&ofn)) << "no file buffer";
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)FNERR_INVALIDFILENAME);
}
