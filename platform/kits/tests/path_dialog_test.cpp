// CPathDialog answered through the test kit: caption, instruction and the
// starting folder shown; OK gives the folder, Cancel nothing.
#include "kits_test_support.h"

#include "kits/path_dialog.h"
#include "ui/commdlg.h"
#include "win/codepage.h"
#include "win/paths.h"

#include <filesystem>

namespace tk = qx::testkit;
namespace fs = std::filesystem;

namespace {

constexpr int kInstruction = 0x0440; // the folder dialog's instruction text

class PathDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qx-kits-path-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        fs::create_directory(root_ / "logs");
        tk::Reset();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
        EXPECT_TRUE(tk::TakeProblems().empty());
    }
    CString Win(const fs::path& p) { return CString(qx::WinPath(p.string()).c_str()); }

    fs::path root_;
};

struct Seen {
    std::u16string caption, instruction, folder;
};

// Notes what the dialog shows, optionally types a folder, then clicks a button.
tk::Answer Answer(Seen* seen, int button, std::u16string typed = {}) {
    return [=](HWND modal) {
        seen->caption = tk::Text(modal);
        seen->instruction = tk::Text(tk::FindControl(modal, kInstruction));
        seen->folder = tk::Text(tk::FindControl(modal, edt1));
        if (!typed.empty()) ::SetDlgItemTextW(modal, edt1, typed.c_str());
        tk::Click(tk::FindControl(modal, button));
    };
}

} // namespace

TEST_F(PathDialogTest, ShowsCaptionTitleAndStartFolderAndReturnsTheChoice) {
    CString start = Win(root_) + u"\\"; // a trailing separator as the Parts keep it
    CPathDialog dlg(u"Configuration folder", u"Please choose the folder for the files.", start);
    Seen seen;
    // The folder is shown and typed as the user writes it, with "/".
    tk::OnNextModal(Answer(&seen, IDOK, qx::FromUtf8((root_ / "logs").string())));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(seen.caption, u"Configuration folder");
    EXPECT_EQ(seen.instruction, u"Please choose the folder for the files.");
    EXPECT_EQ(seen.folder, qx::FromUtf8(root_.string()));
    EXPECT_EQ(dlg.GetPathName(), Win(root_ / "logs"));
}

TEST_F(PathDialogTest, CancelAndDefaults) {
    // Cancel: nothing chosen.
    CPathDialog cancelled(nullptr, nullptr, Win(root_));
    Seen seen;
    tk::OnNextModal(Answer(&seen, IDCANCEL));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_TRUE(cancelled.GetPathName().IsEmpty());
    EXPECT_EQ(seen.caption, u"Browse For Folder"); // no caption given: the dialog's own
    EXPECT_EQ(seen.instruction, u"");

    // A starting folder that does not exist: the current directory.
    fs::path old = fs::current_path();
    fs::current_path(root_);
    CPathDialog missing(nullptr, nullptr, Win(root_ / "gone"));
    tk::OnNextModal(Answer(&seen, IDOK));
    INT_PTR r = missing.DoModal();
    fs::current_path(old);
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(missing.GetPathName(), Win(root_));
}

// Opened from a page inside a window (the editor's options page), the
// browser is owned by that window and locks it while it is up.
TEST_F(PathDialogTest, TheWindowOfItsParentOwnsItAndIsLockedMeanwhile) {
    HWND frame = ::CreateWindowExW(0, u"STATIC", u"Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 500,
                                   400, nullptr, nullptr, nullptr, nullptr);
    HWND page = ::CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 200, 10, 250, 300, frame, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    CPathDialog dlg(nullptr, nullptr, Win(root_), CWnd::FromHandle(page));
    HWND owner = nullptr;
    bool frameEnabled = true;
    tk::OnNextModal([&](HWND modal) {
        owner = ::GetWindow(modal, GW_OWNER);
        frameEnabled = ::IsWindowEnabled(frame);
        tk::Click(tk::FindControl(modal, IDCANCEL));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(owner, frame);
    EXPECT_FALSE(frameEnabled);
    EXPECT_TRUE(::IsWindowEnabled(frame));
    ::DestroyWindow(frame);
}
