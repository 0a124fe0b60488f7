// The window-set dialogs run from the main frame's commands: the set names
// listed, the preselection, double-click, the stored current set, the name
// edit, and export and import through files with the reload rule.
#include "frame_fixture.h"
#include "listbox_lines.h"
#include "optiondlg_ids.h"
#include "resource.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace frame_test;

namespace winsetdlgs_test {
namespace {

namespace tk = qx::testkit;
namespace fs = std::filesystem;
using startup_test::WinPath;

std::u16string SetKey(int n) {
    return startup_test::kVersionKey + u"\\" + qx::FromUtf8(std::to_string(n)) + u"\\Window";
}

// Copies of what a dialog showed. The dialog and its controls are gone when the command returns,
// so the handler fills this while they exist and the test compares afterwards.
struct ListSeen {
    std::vector<std::u16string> lines;
    int selected = -1;
    int itemHeight = 0;
    std::u16string name;
};

void Note(HWND dlg, ListSeen* seen) {
    HWND list = tk::FindControl(dlg, IDC_WINSET_LIST);
    seen->lines = listbox_lines::Lines(list);
    seen->selected = (int)::SendMessageW(list, LB_GETCURSEL, 0, 0);
    seen->itemHeight = (int)::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    // A dialog without a name edit leaves the name empty.
    if (HWND name = tk::FindControl(dlg, IDC_WINSET_NAME)) seen->name = tk::Text(name);
}

// Selects a line as a click would: the selection and its notification.
void Select(HWND dlg, int line) {
    // LB_SETCURSEL does not notify the parent by itself. Without the second message the dialog
    // would not learn of the new line and would keep the old name in its edit.
    HWND list = tk::FindControl(dlg, IDC_WINSET_LIST);
    ::SendMessageW(list, LB_SETCURSEL, (WPARAM)line, 0);
    ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDC_WINSET_LIST, LBN_SELCHANGE), (LPARAM)list);
}

class WinSetDialogTest : public FrameFixture {
protected:
    // Four sets, 0 to 3, with set 1 current and set 2 named. The values are written before the
    // tests call StartFrame(), and a test that needs another current set overwrites SetNo in
    // between. A line in the list has the same number as its set.
    void SetUp() override {
        FrameFixture::SetUp();
        PutDword(startup_test::kVersionKey, u"MaxSet", 4);
        PutDword(startup_test::kVersionKey, u"SetNo", 1);
        PutString(SetKey(2), u"SetName", u"Atelier");
    }
};

TEST_F(WinSetDialogTest, LoadListsTheSetsAndADoubleClickLoadsOne) {
    StartFrame();
    ListSeen seen;
    tk::OnNextModal([&](HWND dlg) {
        EXPECT_EQ(tk::Text(dlg), u"Charger parametres");
        Note(dlg, &seen);
        HWND list = tk::FindControl(dlg, IDC_WINSET_LIST);
        RECT line{};
        ::SendMessageW(list, LB_GETITEMRECT, 3, (LPARAM)&line);
        tk::DoubleClickAt(list, line.left + 5, (line.top + line.bottom) / 2);
    });
    // Runs the modal dialog to its end, so the locals that the handler refers to are still alive
    // when it runs.
    Frame()->SendMessage(WM_COMMAND, ID_LOAD_WINDOW_SET);
    // Only set 2 has a stored name; the others show their default names, with "Standard" for set
    // 0.
    EXPECT_EQ(seen.lines,
              (std::vector<std::u16string>{u"Standard", u"User defined 1", u"Atelier", u"User defined 3"}));
    EXPECT_EQ(seen.selected, 1) << "the current set";
    EXPECT_EQ(seen.itemHeight, 15);
    // The choice has to reach both the running program and the registry.
    EXPECT_EQ(app_->m_dwSetNo, 3u);
    EXPECT_EQ(Dword(startup_test::kVersionKey, u"SetNo"), 3u);
    EXPECT_EQ(tk::ActiveModal(), nullptr);

    // Cancel changes nothing.
    tk::AnswerDialog(IDCANCEL);
    Frame()->SendMessage(WM_COMMAND, ID_LOAD_WINDOW_SET);
    EXPECT_EQ(Dword(startup_test::kVersionKey, u"SetNo"), 3u);
}

TEST_F(WinSetDialogTest, TheActiveTracesSetIsPreselected) {
    PutDword(startup_test::kVersionKey, u"SetNo", 2);
    StartFrame();
    ASSERT_NE(NewTrace(), nullptr); // the trace remembers set 2
    app_->SetActiveWindowSet(1);
    ListSeen seen;
    tk::OnNextModal([&](HWND dlg) {
        Note(dlg, &seen);
        tk::Click(tk::FindControl(dlg, IDCANCEL));
    });
    Frame()->SendMessage(WM_COMMAND, ID_SAVE_WINDOW_SET);
    EXPECT_EQ(seen.selected, 2);
    EXPECT_EQ(seen.name, u"Atelier");
}

TEST_F(WinSetDialogTest, SaveNamesTheChosenSetAndStoresTheLayoutThere) {
    StartFrame();
    // Collects the name edit at three moments: on opening with set 1 preselected, after choosing
    // set 2 and after choosing set 0.
    std::vector<std::u16string> names;
    tk::OnNextModal([&](HWND dlg) {
        EXPECT_EQ(tk::Text(dlg), u"Sauvegarde parametre");
        names.push_back(tk::Text(tk::FindControl(dlg, IDC_WINSET_NAME)));
        Select(dlg, 2);
        names.push_back(tk::Text(tk::FindControl(dlg, IDC_WINSET_NAME)));
        Select(dlg, 0);
        names.push_back(tk::Text(tk::FindControl(dlg, IDC_WINSET_NAME)));
        ::SetDlgItemTextW(dlg, IDC_WINSET_NAME, u"Bureau");
        tk::Click(tk::FindControl(dlg, IDOK));
    });
    Frame()->SendMessage(WM_COMMAND, ID_SAVE_WINDOW_SET);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"User defined 1", u"Atelier", u"Standard"}));
    // The set selected at OK becomes the current one: 0, no longer the 1 it started with.
    EXPECT_EQ(Dword(startup_test::kVersionKey, u"SetNo"), 0u);
    EXPECT_EQ(String(SetKey(0), u"SetName"), u"Bureau");
    EXPECT_EQ(Raw(SetKey(0), u"FrameRC").size(), sizeof(WINDOWPLACEMENT));

    // An emptied name edit keeps the set's name.
    tk::OnNextModal([&](HWND dlg) {
        ::SetDlgItemTextW(dlg, IDC_WINSET_NAME, u"");
        tk::Click(tk::FindControl(dlg, IDOK));
    });
    Frame()->SendMessage(WM_COMMAND, ID_SAVE_WINDOW_SET);
    EXPECT_EQ(String(SetKey(0), u"SetName"), u"Bureau");
    EXPECT_EQ(std::u16string(app_->m_strSetNames[0]), u"Bureau");
}

// Runs the export or import dialog: the file typed into its file text, a
// set chosen, an optional new name, then OK.
void AnswerFileDialog(const std::u16string& file, int set, const char16_t* name = nullptr) {
    // Everything is captured by value, because the handler runs after this function has returned.
    // Of name only the pointer is copied, so it has to outlive the dialog; the callers pass
    // literals.
    tk::OnNextModal([=](HWND dlg) {
        ::SetDlgItemTextW(dlg, IDC_WINSET_FILE, file.c_str());
        Select(dlg, set);
        // Typed after the selection, since choosing a set in the save dialog rewrites the name
        // edit.
        if (name) ::SetDlgItemTextW(dlg, IDC_WINSET_NAME, name);
        tk::Click(tk::FindControl(dlg, IDOK));
    });
}

TEST_F(WinSetDialogTest, ExportAndImportNeedAFile) {
    StartFrame();
    struct Case {
        UINT command;
        const char16_t* message;
    };
    for (Case c : {Case{ID_EXPORT_WINDOW_SET, u"Selectionnez un fichier pour l exportation."},
                   Case{ID_IMPORT_WINDOW_SET, u"Selectionnez un fichier pour l importation."}}) {
        // Emptied in each round, so that the comparison below sees the message of this command
        // alone.
        startup_test::Boxes().clear();
        bool stayed = false;
        tk::OnNextModal([&](HWND dlg) {
            tk::Click(tk::FindControl(dlg, IDOK));
            // Read between the two clicks: OK without a file must show the message and leave the
            // dialog open. Cancel then ends it, so that the command can return.
            stayed = ::IsWindowVisible(dlg);
            tk::Click(tk::FindControl(dlg, IDCANCEL));
        });
        Frame()->SendMessage(WM_COMMAND, c.command);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(startup_test::Boxes(), std::vector<std::u16string>{c.message});
    }
}

// An export onto a read-only file or into a folder that went away is told
// with the file; the file there keeps its bytes and the set stays as it was
// (a full disk: full_disk_test).
TEST_F(WinSetDialogTest, AnExportThatFailsIsToldAndKeepsTheFile) {
    StartFrame();
    const struct {
        const char* what;
        fs::path file;
        // Damages the place after the file has been written there. The lambdas capture nothing and
        // so convert to a plain function pointer.
        void (*spoil)(const fs::path& file);
    } cases[] = {
        {"read-only file", root_ / "ro" / "set.reg",
         [](const fs::path& file) {
             fs::permissions(file, fs::perms::owner_read, fs::perm_options::replace);
         }},
        {"folder gone", root_ / "gone" / "set.reg", [](const fs::path& file) { fs::remove_all(file.parent_path()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(c.file.parent_path());
        std::ofstream(c.file, std::ios::binary) << "the file that was there";
        c.spoil(c.file);
        startup_test::Boxes().clear();
        tk::OnNextModal([&](HWND dlg) {
            ::SetDlgItemTextW(dlg, IDC_WINSET_FILE, WinPath(c.file).c_str());
            // No set is chosen, so the export takes the preselected one.
            tk::Click(tk::FindControl(dlg, IDOK));
        });
        Frame()->SendMessage(WM_COMMAND, ID_EXPORT_WINDOW_SET);
        tk::Pump();
        ASSERT_EQ(startup_test::Boxes().size(), 1u);
        // Compares the file name and not the whole path, which the message may spell in Windows
        // form.
        EXPECT_NE(startup_test::Boxes()[0].find(qx::FromUtf8(c.file.filename().string())), std::u16string::npos)
            << qx::ToUtf8(startup_test::Boxes()[0]);
        // Skipped for the folder that went away, where no bytes are left to compare.
        if (fs::exists(c.file.parent_path())) {
            std::ifstream in(c.file, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the file that was there");
            // One entry in the folder means that the failed export left no partial or temporary
            // file beside the old one.
            EXPECT_EQ(std::distance(fs::directory_iterator(c.file.parent_path()), fs::directory_iterator()), 1);
        }
        EXPECT_EQ(String(SetKey(2), u"SetName"), u"Atelier");
        // Shows that the dialog did open and used up the answer queued for it.
        EXPECT_EQ(tk::PendingAnswers(), 0u);
    }
}

TEST_F(WinSetDialogTest, ImportIntoTheCurrentSetReloadsTheLayoutAndIntoAnotherDoesNot) {
    StartFrame();
    CMainFrame& f = *Frame();
    const fs::path file = root_ / "bureau.reg";
    // Set 3 holds a frame placed at (40, 30).
    f.MoveWindow(40, 30, 700, 500);
    // Saves into set 3 without making it current; set 1 from SetUp() stays the current set for the
    // whole test.
    f.SaveFrameLayout(3);
    AnswerFileDialog(WinPath(file), 3);
    f.SendMessage(WM_COMMAND, ID_EXPORT_WINDOW_SET);
    ASSERT_EQ(fs::file_size(file), 14168u);

    // Into set 2, not current: the frame stays where it is.
    f.MoveWindow(10, 10, 600, 450);
    AnswerFileDialog(WinPath(file), 2, u"Importé");
    f.SendMessage(WM_COMMAND, ID_IMPORT_WINDOW_SET);
    tk::Pump();
    EXPECT_EQ(WindowRect(f.m_hWnd), CRect(10, 10, 610, 460));
    // The import did write the layout into set 2, so the unmoved frame is due to the reload rule
    // and not to an import that failed.
    EXPECT_EQ(Raw(SetKey(2), u"FrameRC"), Raw(SetKey(3), u"FrameRC"));
    EXPECT_EQ(String(SetKey(2), u"SetName"), u"Importé");
    EXPECT_EQ(std::u16string(app_->m_strSetNames[2]), u"Importé");

    // Into set 1, the current one: the layout is applied at once.
    AnswerFileDialog(WinPath(file), 1);
    f.SendMessage(WM_COMMAND, ID_IMPORT_WINDOW_SET);
    tk::Pump();
    // The place saved in set 3, which reached set 1 by way of the file: 40 + 700 and 30 + 500.
    EXPECT_EQ(WindowRect(f.m_hWnd), CRect(40, 30, 740, 530));
    EXPECT_EQ(String(SetKey(1), u"SetName"), u"User defined 1") << "an empty name keeps the old one";
}

} // namespace
} // namespace winsetdlgs_test
