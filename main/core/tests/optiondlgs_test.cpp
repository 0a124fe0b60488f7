// The standard directories and automatic saving dialogs run from the
// application's commands: enabling rules, range refusals, the folder
// buttons, and the values after a restart.
#include "optiondlg_ids.h"
#include "resource.h"
#include "startup_fixture.h"

#include "ui/commdlg.h"
#include "win/shown_path.h"

using namespace startup_test;

namespace optiondlgs_test {
namespace {

namespace tk = qx::testkit;

const std::u16string kAutoSave = kVersionKey + u"\\AutoSave";

// A click on a button, handled before it returns.
void Press(HWND dlg, int id) {
    ::SendMessageW(tk::FindControl(dlg, id), BM_CLICK, 0, 0);
}

bool Enabled(HWND dlg, int id) {
    return ::IsWindowEnabled(tk::FindControl(dlg, id)) != FALSE;
}

// Answers the next folder dialog with a folder.
void AnswerFolder(const std::u16string& folder) {
    // The folder is captured by value, since the handler runs after this function has returned.
    // Call it between the handlers of the dialog that opens the folder dialog, as handlers are
    // used up in order.
    tk::OnNextModal([folder](HWND dlg) {
        ::SetDlgItemTextW(dlg, edt1, folder.c_str());
        tk::Click(tk::FindControl(dlg, IDOK));
    });
}

TEST_F(StartupFixture, AutoSaveEnablingFollowsTheBoxesAndTheMode) {
    ASSERT_TRUE(Start());
    const int frameItems[] = {IDC_AS_EVERY, IDC_AS_FRAME_NO, IDC_AS_TRACE_POINTS};
    const int radios[] = {IDC_AS_MODE_HOURS, IDC_AS_MODE_DAYS};
    const int hourItems[] = {IDC_AS_HOURS, IDC_AS_HOURS_LABEL};
    const int dayItems[] = {IDC_AS_DAYS, IDC_AS_DAYS_LABEL, IDC_AS_TIME, IDC_AS_TIME_LABEL};
    // One click and the enabled state expected after it for each group of controls.
    struct Step {
        int click; // 0: the state at opening
        bool frames, time, hours, days;
    };
    // The steps share one open dialog, so each starts from the state the previous one left. The
    // time box is switched off in days mode and later on again: days must come back, not hours, so
    // the mode outlives the disabling. The frame controls follow their own box throughout.
    const Step steps[] = {
        {0, false, false, false, false},
        {IDC_AS_FRAME_ENABLE, true, false, false, false},
        {IDC_AS_TIME_ENABLE, true, true, true, false},
        {IDC_AS_MODE_DAYS, true, true, false, true},
        {IDC_AS_TIME_ENABLE, true, false, false, false},
        {IDC_AS_FRAME_ENABLE, false, false, false, false},
        {IDC_AS_TIME_ENABLE, false, true, false, true},
        {IDC_AS_MODE_HOURS, false, true, true, false},
    };
    std::u16string days;
    tk::OnNextModal([&](HWND dlg) {
        days = tk::Text(tk::FindControl(dlg, IDC_AS_DAYS));
        for (const Step& s : steps) {
            if (s.click) Press(dlg, s.click);
            SCOPED_TRACE(s.click);
            for (int id : frameItems)
                EXPECT_EQ(Enabled(dlg, id), s.frames) << id;
            for (int id : radios)
                EXPECT_EQ(Enabled(dlg, id), s.time) << id;
            for (int id : hourItems)
                EXPECT_EQ(Enabled(dlg, id), s.hours) << id;
            for (int id : dayItems)
                EXPECT_EQ(Enabled(dlg, id), s.days) << id;
        }
        tk::Click(tk::FindControl(dlg, IDCANCEL));
    });
    app_->m_pMainWnd->SendMessage(WM_COMMAND, ID_AUTOSAVE_SETTINGS);
    EXPECT_EQ(days, u"1") << "days 0 is the hours mode, shown as 1";
}

TEST_F(StartupFixture, AutoSaveRefusesValuesOutOfRange) {
    ASSERT_TRUE(Start());
    struct Case {
        int id;
        const char16_t* text;
        const char16_t* message;
    };
    // Each value lies one outside its range: 199 and 5000001 for 200 to 5000000, 0 and 1191 for 1
    // to 1190, 49 for 0 to 48. Days have no low case, because 0 is allowed. The enabling boxes are
    // not clicked first, so the ranges hold for disabled fields too.
    const Case cases[] = {
        {IDC_AS_FRAME_NO, u"199", u"Please enter an integer between 200 and 5000000."},
        {IDC_AS_FRAME_NO, u"5000001", u"Please enter an integer between 200 and 5000000."},
        {IDC_AS_HOURS, u"0", u"Please enter an integer between 1 and 1190."},
        {IDC_AS_HOURS, u"1191", u"Please enter an integer between 1 and 1190."},
        {IDC_AS_DAYS, u"49", u"Please enter an integer between 0 and 48."},
    };
    for (const Case& c : cases) {
        Boxes().clear();
        bool stayed = false;
        tk::OnNextModal([&](HWND dlg) {
            ::SetDlgItemTextW(dlg, c.id, c.text);
            // Handled before it returns, so the next line can tell a refusal, which leaves the
            // dialog up, from an accepted OK. The dialog must then be cancelled, or the command
            // would not return.
            Press(dlg, IDOK);
            stayed = ::IsWindowVisible(dlg);
            tk::Click(tk::FindControl(dlg, IDCANCEL));
        });
        app_->m_pMainWnd->SendMessage(WM_COMMAND, ID_AUTOSAVE_SETTINGS);
        EXPECT_TRUE(stayed) << qx::ToUtf8(c.text);
        EXPECT_EQ(Boxes(), std::vector<std::u16string>{c.message});
    }
    // These are the values of a fresh start, still there after five refusals.
    EXPECT_EQ(Dword(kAutoSave, u"AutoSaveTimeHour"), 24u) << "nothing written";
    EXPECT_EQ(Dword(kAutoSave, u"AutoSaveFrameNo"), 100000u);
}

TEST_F(StartupFixture, AutoSaveValuesAreWrittenAndReadAfterARestart) {
    // Put before Start(), which is when the settings are read.
    PutDword(kAutoSave, u"AutoSaveTimeHour", 0); // out of range: read as 24
    ASSERT_TRUE(Start());
    EXPECT_EQ(app_->m_dwAutoSaveTimeHour, 24u);
    const fs::path data = root_ / "Data";
    fs::create_directories(data);
    std::u16string path;
    // The first handler edits and opens the folder dialog, AnswerFolder serves that one, and the
    // third finds the settings dialog in front again with the chosen path. The edits made before
    // Browse must survive it, as the checks after OK show.
    tk::OnNextModal([&](HWND dlg) {
        Press(dlg, IDC_AS_FRAME_ENABLE);
        Press(dlg, IDC_AS_TIME_ENABLE);
        ::SetDlgItemTextW(dlg, IDC_AS_FRAME_NO, u"5000000");
        ::SetDlgItemTextW(dlg, IDC_AS_HOURS, u"1190");
        tk::Click(tk::FindControl(dlg, IDC_AS_BROWSE));
    });
    AnswerFolder(WinPath(data));
    tk::OnNextModal([&](HWND dlg) {
        path = tk::Text(tk::FindControl(dlg, IDC_AS_PATH));
        tk::Click(tk::FindControl(dlg, IDOK));
    });
    app_->m_pMainWnd->SendMessage(WM_COMMAND, ID_AUTOSAVE_SETTINGS);
    EXPECT_EQ(path, qx::ShownPath(WinPath(data) + u"\\")) << "shown with /";
    EXPECT_EQ(Dword(kAutoSave, u"AutoSaveFrameEnable"), 1u);
    EXPECT_EQ(Dword(kAutoSave, u"AutoSaveTimeEnabled"), 1u);
    EXPECT_EQ(Dword(kAutoSave, u"AutoSaveFrameNo"), 5000000u);
    EXPECT_EQ(Dword(kAutoSave, u"AutoSaveTimeHour"), 1190u);
    EXPECT_EQ(Dword(kAutoSave, u"AutoSaveTimeDay"), 0u) << "the hours mode stores days 0";
    // Stored with backslashes and a closing one, unlike the form shown in the dialog.
    EXPECT_EQ(String(kAutoSave, u"AutoSavePath"), WinPath(data) + u"\\");
    const std::vector<BYTE> time = Raw(kAutoSave, u"AutoSaveTime");
    // An assertion that stops the test, because the copy below reads eight bytes.
    ASSERT_EQ(time.size(), 8u);
    DWORD words[2];
    memcpy(words, time.data(), 8);
    EXPECT_EQ(words[0], 126000u);
    EXPECT_EQ(words[1], 0u);

    // The days mode.
    tk::OnNextModal([&](HWND dlg) {
        // The time box is still checked from the first OK, so the mode can be switched at once.
        Press(dlg, IDC_AS_MODE_DAYS);
        ::SetDlgItemTextW(dlg, IDC_AS_DAYS, u"48");
        tk::Click(tk::FindControl(dlg, IDOK));
    });
    app_->m_pMainWnd->SendMessage(WM_COMMAND, ID_AUTOSAVE_SETTINGS);
    EXPECT_EQ(Dword(kAutoSave, u"AutoSaveTimeDay"), 48u);

    // The next start reads the hours with the registry's range.
    Stop();
    ASSERT_TRUE(Start());
    EXPECT_EQ(app_->m_dwAutoSaveFrameNo, 5000000u);
    // The first OK stored 1190, which the dialog accepts, yet the start gives 24, as it did for
    // the 0 at the top. The frame number and the days come back as entered.
    EXPECT_EQ(app_->m_dwAutoSaveTimeHour, 24u);
    EXPECT_EQ(app_->m_dwAutoSaveTimeDay, 48u);
    EXPECT_EQ(std::u16string(app_->m_strAutoSavePath), WinPath(data) + u"\\");
    // Starts as false, so a dialog that never opens fails the check at the end.
    bool daysMode = false;
    tk::OnNextModal([&](HWND dlg) {
        daysMode = tk::CheckState(tk::FindControl(dlg, IDC_AS_MODE_DAYS)) == BST_CHECKED;
        EXPECT_FALSE(Enabled(dlg, IDC_AS_HOURS));
        tk::Click(tk::FindControl(dlg, IDCANCEL));
    });
    app_->m_pMainWnd->SendMessage(WM_COMMAND, ID_AUTOSAVE_SETTINGS);
    EXPECT_TRUE(daysMode);
}

TEST_F(StartupFixture, StandardDirectoriesAreChosenAndWritten) {
    ASSERT_TRUE(Start());
    const fs::path traces = root_ / "Traces";
    fs::create_directories(traces);
    std::u16string shown;
    // Again three steps: Browse, the folder dialog, then the directories dialog once more, now
    // showing the choice.
    tk::OnNextModal([&](HWND dlg) {
        EXPECT_EQ(tk::Text(dlg), u"Répertoires standards");
        EXPECT_EQ(tk::Text(tk::FindControl(dlg, IDC_DIR_HMP)), qx::ShownPath(app_->m_strHmpDir.GetString()));
        tk::Click(tk::FindControl(dlg, IDC_DIR_QTF_BROWSE));
    });
    AnswerFolder(WinPath(traces));
    tk::OnNextModal([&](HWND dlg) {
        shown = tk::Text(tk::FindControl(dlg, IDC_DIR_QTF));
        tk::Click(tk::FindControl(dlg, IDOK));
    });
    app_->m_pMainWnd->SendMessage(WM_COMMAND, ID_STD_DIRECTORIES);
    EXPECT_EQ(shown, qx::ShownPath(WinPath(traces))) << "the folder picked, shown with /";
    const std::u16string dirs = kVersionKey + u"\\Directory";
    EXPECT_EQ(String(dirs, u"QtfDir"), WinPath(traces));
    EXPECT_EQ(std::u16string(app_->m_strQtfDir), WinPath(traces));
    // OK writes the folder that was not touched as well, with its current value.
    EXPECT_EQ(String(dirs, u"HmpDir"), std::u16string(app_->m_strHmpDir));

    // Cancel writes nothing.
    tk::OnNextModal([&](HWND dlg) { tk::Click(tk::FindControl(dlg, IDC_DIR_FLT_BROWSE)); });
    AnswerFolder(WinPath(root_));
    tk::AnswerDialog(IDCANCEL);
    // Read before the command, as the value to compare with; the folder picked is root_.
    const std::u16string flt = String(dirs, u"FltDir");
    app_->m_pMainWnd->SendMessage(WM_COMMAND, ID_STD_DIRECTORIES);
    EXPECT_EQ(String(dirs, u"FltDir"), flt);
}

} // namespace
} // namespace optiondlgs_test
