// The open dialog's panel (window set and filter file) run from the open
// commands, and the change-direction dialog of a trace window.
#include "changetracedir.h"
#include "frame_fixture.h"
#include "listbox_lines.h"
#include "optiondlg_ids.h"
#include "resource.h"
#include "trace_files.h"

#include "ui/commdlg.h"

#include <algorithm>
#include <fstream>

using namespace frame_test;

namespace opensub_test {
namespace {

namespace tk = qx::testkit;
namespace fs = std::filesystem;
using startup_test::WinPath;

using listbox_lines::Lines;

// The panel among the file dialog's children.
HWND Panel(HWND fileDlg) {
    // The panel is known by holding both list boxes. Only direct children of the file dialog are
    // looked at, and a null result means that no panel was added.
    for (HWND child = ::GetWindow(fileDlg, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::GetDlgItem(child, IDC_OPEN_FILTERS) && ::GetDlgItem(child, IDC_OPEN_SETS)) return child;
    return nullptr;
}

// What the panel showed, copied while the dialog is up, since its windows are gone once the
// command returns. The defaults (-1, false, empty) match no expected value of a shown panel, so a
// handler that never ran does not pass for a good one.
struct PanelSeen {
    bool found = false, besideTheList = false;
    std::vector<std::u16string> sets, filters;
    int set = -1, filter = -1, setHeight = 0;
    std::u16string folder;
    fs::path cwd;
};

// Without a panel only found is set and the rest keeps its defaults; a test that needs the panel
// asserts found or compares the lists.
void Note(HWND dlg, PanelSeen* seen) {
    HWND panel = Panel(dlg);
    seen->found = panel != nullptr;
    if (!panel) return;
    RECT files, inside, outer;
    ::GetWindowRect(::GetDlgItem(dlg, lst1), &files);
    ::GetWindowRect(panel, &inside);
    ::GetWindowRect(dlg, &outer);
    // All three rectangles are in screen coordinates, so they compare directly: the panel starts
    // at or after the file list's right edge and ends within the dialog.
    seen->besideTheList = inside.left >= files.right && inside.right <= outer.right;
    HWND sets = ::GetDlgItem(panel, IDC_OPEN_SETS), filters = ::GetDlgItem(panel, IDC_OPEN_FILTERS);
    seen->sets = Lines(sets);
    seen->set = (int)::SendMessageW(sets, LB_GETCURSEL, 0, 0);
    seen->setHeight = (int)::SendMessageW(sets, LB_GETITEMHEIGHT, 0, 0);
    seen->filters = Lines(filters);
    // The first line stays where the panel put it, so a misplaced "--- no filter ---" still shows;
    // the rest is sorted to make the comparison independent of the listing order. '[' sorts before
    // lower-case letters, which gives [..], [sub], a.flt, b.flt. An empty list must not step past
    // begin().
    std::sort(seen->filters.begin() + (seen->filters.empty() ? 0 : 1), seen->filters.end());
    seen->filter = (int)::SendMessageW(filters, LB_GETCURSEL, 0, 0);
    seen->folder = tk::Text(::GetDlgItem(panel, IDC_OPEN_FOLDER));
    // Read while the dialog is open, to catch a panel that changes the process's working folder in
    // order to list the filters.
    seen->cwd = fs::current_path();
}

// Chooses a window set and a filter line by their texts.
void Choose(HWND dlg, int set, const std::u16string& filter) {
    // The set is taken by its index, only the filter by its text.
    HWND panel = Panel(dlg);
    ::SendMessageW(::GetDlgItem(panel, IDC_OPEN_SETS), LB_SETCURSEL, (WPARAM)set, 0);
    // The search starts at -1, that is from the top, and wants the whole line. A text that is not
    // there gives LB_ERR, also -1, which as a selection clears the list's choice.
    HWND filters = ::GetDlgItem(panel, IDC_OPEN_FILTERS);
    ::SendMessageW(filters, LB_SETCURSEL,
                   (WPARAM)::SendMessageW(filters, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)filter.c_str()),
                   0);
}

class OpenPanelTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        StartFrame();
        // The application's own folders are used, so the frame has to be started first.
        filters_ = fs::path(qx::ToUtf8(LinuxOf(app_->m_strFltDir)));
        fs::create_directories(filters_ / "sub");
        // notes.txt is there to be left out: the panel lists folders and .flt files only.
        for (const char* name : {"b.flt", "a.flt", "notes.txt"})
            std::ofstream(filters_ / name) << "x";
        trace_ = fs::path(qx::ToUtf8(LinuxOf(app_->m_strQtfDir))) / "t.qtf";
        ASSERT_TRUE(trace_files::Write(trace_, {{0x50, {1, 2}}}));
    }

    // Only the separators are changed; a drive letter would stay in the path.
    static std::u16string LinuxOf(const CString& win) {
        std::u16string s(win.GetString());
        std::replace(s.begin(), s.end(), u'\\', u'/');
        return s;
    }

    // Opens the trace through the command with the panel set by choose.
    // loaded: answers the box the filter library shows for the test's
    // filter files, which are not of the current format.
    void OpenTrace(const std::function<void(HWND)>& choose, PanelSeen* seen,
                   tk::MessageBoxSeen* loaded = nullptr) {
        // Set before the command is sent, because SendMessage returns only after the dialog has
        // closed. choose is copied into the handler, while seen is a pointer to the caller's
        // object, which lives until the command is done.
        tk::OnNextModal([=, this](HWND dlg) {
            Note(dlg, seen);
            choose(dlg);
            ::SetDlgItemTextW(dlg, edt1, WinPath(trace_).c_str());
            tk::Click(::GetDlgItem(dlg, IDOK));
        });
        // Queued only where a filter is to be loaded; the tests that expect no filter leave it
        // out.
        if (loaded) tk::AnswerMessageBox(IDOK, loaded);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN_TRACE);
    }

    fs::path filters_, trace_;
};

TEST_F(OpenPanelTest, ThePanelOffersSetsAndFiltersAndGivesTheChoice) {
    PanelSeen seen;
    tk::MessageBoxSeen loaded;
    OpenTrace([](HWND dlg) { Choose(dlg, 3, u"a.flt"); }, &seen, &loaded);
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(seen.besideTheList) << "the dialog is widened for the panel at its right";
    EXPECT_EQ(seen.sets.size(), 10u);
    EXPECT_EQ(seen.sets[0], u"Standard");
    EXPECT_EQ(seen.set, 0);
    EXPECT_EQ(seen.setHeight, 20);
    EXPECT_EQ(seen.filters,
              (std::vector<std::u16string>{u"--- no filter ---", u"[..]", u"[sub]", u"a.flt", u"b.flt"}));
    EXPECT_EQ(seen.filter, 0);
    EXPECT_EQ(seen.folder, std::u16string(app_->m_strFltDir));
    EXPECT_NE(seen.cwd, filters_) << "the folder is listed by its full pattern";

    EXPECT_EQ(app_->GetOpenDocumentCount(), 1);
    // The chosen file went to the opened trace's view, which loaded it.
    EXPECT_TRUE(loaded.seen);
    EXPECT_NE(loaded.text.find(u"filter"), std::u16string::npos);
    // The path is only handed from the dialog to the new view: once the view has taken it, it is
    // empty again, so the next trace does not inherit the filter. The set number, in contrast,
    // stays in the application and in the settings.
    EXPECT_EQ(std::u16string(app_->m_strOpenFilterPath), u"");
    EXPECT_EQ(app_->m_dwSetNo, 3u);
    EXPECT_EQ(Dword(startup_test::kVersionKey, u"SetNo"), 3u);
}

TEST_F(OpenPanelTest, NoFilterAndFolderLinesGiveNoFilter) {
    // Both lines can be selected but name no file: the first is the fixed entry, the second a
    // folder.
    for (const char16_t* line : {u"--- no filter ---", u"[sub]"}) {
        PanelSeen seen;
        OpenTrace([line](HWND dlg) { Choose(dlg, 1, line); }, &seen);
        EXPECT_EQ(std::u16string(app_->m_strOpenFilterPath), u"") << qx::ToUtf8(line);
        EXPECT_EQ(app_->m_dwSetNo, 1u);
    }
}

TEST_F(OpenPanelTest, AnotherFolderRefillsTheFiltersAndAMissingOneHasNone) {
    const fs::path other = root_ / "filtres";
    fs::create_directories(other);
    std::ofstream(other / "c.flt") << "x";
    PanelSeen before, after;
    // Three handlers for one command, run in this order: the open dialog clicks Browse, the folder
    // dialog takes the other folder, and the open dialog, in front again, is noted a second time
    // and closed.
    tk::OnNextModal([&](HWND dlg) {
        Note(dlg, &before);
        tk::Click(::GetDlgItem(Panel(dlg), IDC_OPEN_BROWSE));
    });
    tk::OnNextModal([&](HWND folderDlg) {
        ::SetDlgItemTextW(folderDlg, edt1, WinPath(other).c_str());
        tk::Click(::GetDlgItem(folderDlg, IDOK));
    });
    tk::OnNextModal([&](HWND dlg) {
        Note(dlg, &after);
        Choose(dlg, 0, u"c.flt");
        ::SetDlgItemTextW(dlg, edt1, WinPath(trace_).c_str());
        tk::Click(::GetDlgItem(dlg, IDOK));
    });
    tk::MessageBoxSeen loaded;
    tk::AnswerMessageBox(IDOK, &loaded);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN_TRACE);
    EXPECT_EQ(before.filters.size(), 5u);
    // Nothing of the old folder is left: [sub], a.flt and b.flt are gone, and c.flt is the one
    // file of the new folder.
    EXPECT_EQ(after.filters, (std::vector<std::u16string>{u"--- no filter ---", u"[..]", u"c.flt"}));
    EXPECT_EQ(after.folder, WinPath(other));
    EXPECT_NE(after.cwd, other);
    EXPECT_TRUE(loaded.seen) << "the chosen filter file was loaded";
    EXPECT_EQ(std::u16string(app_->m_strOpenFilterPath), u"");

    // A filter folder that does not exist: only "--- no filter ---".
    app_->m_strFltDir = WinPath(root_ / "nowhere").c_str();
    PanelSeen missing;
    tk::OnNextModal([&](HWND dlg) {
        Note(dlg, &missing);
        tk::Click(::GetDlgItem(dlg, IDCANCEL));
    });
    // Sent through the other open command, which shows the same panel.
    Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_EQ(missing.filters, std::vector<std::u16string>{u"--- no filter ---"});
}

// ---- the change-direction dialog ------------------------------------------------------------

TEST_F(FrameFixture, TheDirectionDialogShowsOneBoxPerSourceAndWritesTheFlags) {
    StartFrame();
    CChildFrame* child = NewTrace();
    ASSERT_NE(child, nullptr);
    child->FillDirectionTable(
        {{0x0101, "Zodov 1", "S0-A"}, {0x0202, "Zodov 2", "S0-B"}, {0x0303, "Zodov 3", "U"}});
    std::vector<std::u16string> captions;
    int visible = 0;
    tk::OnNextModal([&](HWND dlg) {
        EXPECT_EQ(tk::Text(dlg), u"Changer la direction de la trace");
        // Every box id is visited and the hidden ones are skipped, so the captions come out in the
        // order of the direction table.
        for (int id : CChangeTraceDir::kBoxIds) {
            HWND box = tk::FindControl(dlg, id);
            if (!::IsWindowVisible(box)) continue;
            ++visible;
            captions.push_back(tk::Text(box));
        }
        ::SendMessageW(tk::FindControl(dlg, CChangeTraceDir::kBoxIds[1]), BM_CLICK, 0, 0);
        tk::Click(tk::FindControl(dlg, IDOK));
    });
    child->SendMessage(WM_COMMAND, ID_CHANGE_DIRECTION);
    EXPECT_EQ(visible, 3) << "twelve hidden";
    EXPECT_EQ(captions,
              (std::vector<std::u16string>{u"Zodov 1 \\ S0-A", u"Zodov 2 \\ S0-B", u"Zodov 3 \\ U"}));
    const auto& table = child->DirectionTable();
    // Box i belongs to table entry i: the click on box 1 sets entry 1 and leaves its neighbours at
    // 0.
    EXPECT_EQ(table[0].dwFlags, 0u);
    EXPECT_EQ(table[1].dwFlags, 1u);
    EXPECT_EQ(table[2].dwFlags, 0u);

    // The flags come back as check states; Cancel keeps them.
    int checked = -1;
    tk::OnNextModal([&](HWND dlg) {
        // The state is read before the click. The click then clears the box, so a Cancel that
        // wrote anyway would turn the flag from 1 to 0 below.
        checked = tk::CheckState(tk::FindControl(dlg, CChangeTraceDir::kBoxIds[1]));
        ::SendMessageW(tk::FindControl(dlg, CChangeTraceDir::kBoxIds[1]), BM_CLICK, 0, 0);
        tk::Click(tk::FindControl(dlg, IDCANCEL));
    });
    child->SendMessage(WM_COMMAND, ID_CHANGE_DIRECTION);
    EXPECT_EQ(checked, BST_CHECKED);
    EXPECT_EQ(table[1].dwFlags, 1u);
}

} // namespace
} // namespace opensub_test
