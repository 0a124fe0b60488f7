// The application's commands in a started program: the open dialog with the
// program's file types and directories, the manual, the decode pane's
// orientation.
#include "protocol_files.h"
#include "resource.h"
#include "setdocument.h"
#include "startup_fixture.h"
#include "testkit/small_disk.h"
#include "trace_files.h"
#include "trace_files.h"

#include "ui/commdlg.h"

#include <fstream>
#include <sstream>

using namespace startup_test;

namespace {

// Drives the started program through its menu commands and checks what they leave behind: dialog
// contents, open documents, stored settings, files on disk and message boxes. A file dialog runs
// inside the SendMessage call that opens it, so AnswerFileDialog has to queue the answer first;
// its FileDialogSeen is filled by the time SendMessage returns. Settings the program should start
// with are stored before Start. The full-disk tests fill a small disk only after a load or a save
// has worked, so the failure seen is the lack of room.
struct FileDialogSeen {
    std::vector<std::u16string> filters;
    int selected = -1;
};

// Answers the next file dialog: notes its file types, types the name.
void AnswerFileDialog(const std::u16string& name, FileDialogSeen* seen) {
    // The answer runs after this function has returned, so the name is captured by copy. seen is
    // captured as a bare pointer: the caller's struct must live until the dialog has closed.
    qx::testkit::OnNextModal([name, seen](HWND dlg) {
        HWND types = ::GetDlgItem(dlg, cmb1);
        for (int i = 0, n = (int)::SendMessageW(types, CB_GETCOUNT, 0, 0); i < n; ++i) {
            // CB_GETLBTEXT is given no buffer size, so each file type must fit in 127 characters
            // and the terminator.
            WCHAR buf[128] = {};
            ::SendMessageW(types, CB_GETLBTEXT, (WPARAM)i, (LPARAM)buf);
            seen->filters.push_back(buf);
        }
        seen->selected = (int)::SendMessageW(types, CB_GETCURSEL, 0, 0);
        // An empty name stands for Cancel. The types and the selected row are noted before this,
        // so a cancelled dialog can be checked too.
        if (name.empty()) {
            qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL));
            return;
        }
        ::SetDlgItemTextW(dlg, edt1, name.c_str());
        qx::testkit::Click(::GetDlgItem(dlg, IDOK));
    });
}

TEST_F(StartupFixture, TheOpenDialogsOfferTheProgramsTypesFromTheirDirectories) {
    ASSERT_TRUE(Start());
    // The dialog is answered with the bare name t.qtf, so the trace opens only if the dialog
    // started in this directory.
    const fs::path qtfDir = docs_ / "Quorix(Plovex)" / "Qtf";
    ASSERT_TRUE(trace_files::Write(qtfDir / "t.qtf", {{0x50, {1, 2}}}));
    const std::vector<std::u16string> types{u"Trace files (*.qtf)", u"Fichier test log (*.hmp)",
                                            u"Types de fichier ZODOV(*.qtf,*.hmp)", u"All Files (*.*)"};

    // The trace row, started in "QtfDir": a bare name is found there.
    FileDialogSeen seen;
    AnswerFileDialog(u"t.qtf", &seen);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN_TRACE);
    EXPECT_EQ(seen.filters, types);
    EXPECT_EQ(seen.selected, 0);
    EXPECT_EQ(app_->GetOpenDocumentCount(), 1);
    const std::u16string qtf = WinPath(qtfDir) + u"\\";
    EXPECT_EQ(std::u16string(app_->m_strOpenFile), qtf);
    EXPECT_EQ(String(kVersionKey + u"\\Directory", u"OpenFile"), qtf) << "written at once";

    // Any type: the third row, started in "OpenFile"; Cancel changes nothing.
    FileDialogSeen any;
    AnswerFileDialog(u"", &any);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_EQ(any.selected, 2);
    EXPECT_EQ(app_->GetOpenDocumentCount(), 1);
}

TEST_F(StartupFixture, TheManualIsOpenedBesideTheProgram) {
    fs::path log = root_ / "shell.log";
    // Set before the command is sent, so that the launch is written to this log, which the test
    // reads back.
    setenv("QX_SHELL_EXECUTE_LOG", log.c_str(), 1);
    ManualBesideProgram manual;
    ASSERT_TRUE(manual.Put());
    ASSERT_TRUE(Start());
    Frame()->SendMessage(WM_COMMAND, ID_OPEN_MANUAL);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // One launch, as one line of tab-separated fields: the verb, the manual's path and two empty
    // fields. Comparing the whole text also rules out a second launch.
    EXPECT_EQ(text.str(), "open\t" + manual.Path().string() + "\t\t\n");
    unsetenv("QX_SHELL_EXECUTE_LOG");
}

TEST_F(StartupFixture, DecodePaneOrientationFlipsAndIsStoredAtOnce) {
    ASSERT_TRUE(Start());
    HMENU menu = ::GetMenu(Frame()->m_hWnd);
    ASSERT_TRUE(qx::testkit::ChooseMenu(Frame()->m_hWnd, ID_DECODE_HORIZONTAL));
    EXPECT_EQ(Dword(kVersionKey, u"DecHori"), 1u);
    // The check mark is looked at after the message Windows sends when a popup is about to open.
    // The test sends it by hand, with the popup at position 2 and that same position as lParam.
    Frame()->SendMessage(WM_INITMENUPOPUP, (WPARAM)::GetSubMenu(menu, 2), 2);
    EXPECT_TRUE(::GetMenuState(menu, ID_DECODE_HORIZONTAL, MF_BYCOMMAND) & MF_CHECKED);
    ASSERT_TRUE(qx::testkit::ChooseMenu(Frame()->m_hWnd, ID_DECODE_HORIZONTAL));
    EXPECT_EQ(Dword(kVersionKey, u"DecHori"), 0u);
}

TEST_F(StartupFixture, ResultCommandsFollowTheResultViewer) {
    ASSERT_TRUE(Start());
    // The result viewer is bound: its template makes the result documents.
    CDocTemplate* results = app_->GetResultTemplate();
    ASSERT_NE(results, nullptr);
    // GetNextDoc moves pos on and sets it to null after the last document, so the loop ends by
    // itself and an empty template counts 0.
    auto countResults = [results] {
        int n = 0;
        for (POSITION pos = results->GetFirstDocPosition(); pos; results->GetNextDoc(pos))
            ++n;
        return n;
    };
    CDocument* doc = app_->NewResultDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(dynamic_cast<CSetDocument*>(doc), nullptr);
    EXPECT_EQ(countResults(), 1);
    EXPECT_TRUE(qx::testkit::ChooseMenu(Frame()->m_hWnd, ID_CLOSE_ALL_RESULTS));
    EXPECT_EQ(countResults(), 0);
    // Saving all writes each under its automatic name in HmpDir and closes it.
    ASSERT_NE(app_->NewResultDocument(), nullptr);
    EXPECT_TRUE(qx::testkit::ChooseMenu(Frame()->m_hWnd, ID_SAVE_ALL_RESULTS));
    EXPECT_EQ(countResults(), 0);
    EXPECT_NE(::GetFileAttributesW(app_->m_strHmpDir + u"\\AutoSave.hmp"), INVALID_FILE_ATTRIBUTES);
    // A new window on the active trace needs a trace.
    EXPECT_FALSE(qx::testkit::ChooseMenu(Frame()->m_hWnd, ID_NEW_TRACE_WINDOW));
}

// Saving all onto a full disk: told with the file's path and the reason,
// the protocol stays open, not lost.
TEST_F(StartupFixture, SavingAllOntoAFullDiskKeepsTheProtocolOpen) {
    qx::testkit::SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    PutString(kVersionKey + u"\\Directory", u"HmpDir", WinPath(disk.Path()));
    ASSERT_TRUE(Start());
    CDocTemplate* results = app_->GetResultTemplate();
    ASSERT_NE(results, nullptr);
    const fs::path file = root_ / "site.hmp";
    // The file is site.hmp but the protocol in it is Proto A; the automatic name comes from the
    // protocol, so the message names Proto A.hmp.
    protocol_files::WriteFile(file, protocol_files::Protocol(6, "Proto A"));
    ASSERT_NE(results->OpenDocumentFile(CString(file.u16string().c_str())), nullptr);
    ASSERT_TRUE(disk.Fill());
    EXPECT_TRUE(qx::testkit::ChooseMenu(Frame()->m_hWnd, ID_SAVE_ALL_RESULTS));
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"Disk full while accessing " + qx::FromUtf8(disk.Path()) +
                                                   u"/Proto A.hmp."});
    EXPECT_NE(results->GetFirstDocPosition(), nullptr) << "the protocol is still open";
    disk.Unfill();
    EXPECT_FALSE(fs::exists(fs::path(disk.Path()) / "Proto A.hmp"));
}

} // namespace

namespace {

TEST_F(StartupFixture, SavingATraceStartsInQtfDirThenInTheLastDirectoryChosen) {
    fs::path trace = root_ / "in.qtf";
    ASSERT_TRUE(trace_files::Write(trace, {{0x50, {1, 2}}}));
    ASSERT_TRUE(Start({trace.string()}));
    ASSERT_EQ(app_->GetOpenDocumentCount(), 1);
    const fs::path qtfDir = docs_ / "Quorix(Plovex)" / "Qtf";

    FileDialogSeen first;
    // A name with neither directory nor extension: the result shows both what the dialog adds and
    // where it started.
    AnswerFileDialog(u"saved", &first);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    EXPECT_EQ(first.filters, (std::vector<std::u16string>{u"Trace files (*.qtf)"}));
    EXPECT_TRUE(fs::exists(qtfDir / "saved.qtf")) << "started in QtfDir, the extension added";

    fs::create_directories(root_ / "other");
    FileDialogSeen second;
    // A full path takes the dialog to another directory; the bare name c in the third save then
    // lands there and no longer in QtfDir.
    AnswerFileDialog(WinPath(root_ / "other" / "b.qtf"), &second);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    EXPECT_TRUE(fs::exists(root_ / "other" / "b.qtf"));

    FileDialogSeen third;
    AnswerFileDialog(u"c", &third);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    EXPECT_TRUE(fs::exists(root_ / "other" / "c.qtf")) << "the directory chosen last";
}

// Saving a trace as a copy: the copy holds the file's bytes; onto a full
// disk the failure is told as such, with the path, and nothing is left.
TEST_F(StartupFixture, SavingATraceOntoAFullDiskSaysSo) {
    qx::testkit::SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    fs::path trace = root_ / "in.qtf";
    ASSERT_TRUE(trace_files::Write(trace, {{0x50, {1, 2}}, {0x51, {3, 4, 5}}}));
    ASSERT_TRUE(Start({trace.string()}));
    ASSERT_EQ(app_->GetOpenDocumentCount(), 1);

    // A file that cannot be opened reads as an empty string, so a missing copy would not equal the
    // trace, which has bytes.
    auto bytesOf = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    };
    const fs::path copy = fs::path(disk.Path()) / "copy.qtf";
    FileDialogSeen seen;
    AnswerFileDialog(WinPath(copy), &seen);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    EXPECT_EQ(bytesOf(copy), bytesOf(trace));

    ASSERT_TRUE(disk.Fill());
    const fs::path full = fs::path(disk.Path()) / "full.qtf";
    // seen is used a second time, so this dialog's file types are appended to those of the first;
    // no check here reads them.
    AnswerFileDialog(WinPath(full), &seen);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"Disk full while accessing " + qx::FromUtf8(full.string()) +
                                                   u"."});
    disk.Unfill();
    EXPECT_FALSE(fs::exists(full));
}

} // namespace
