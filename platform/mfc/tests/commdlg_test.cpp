// CFileDialog and CPrintDialog: MFC's members over the layer's dialogs,
// answered through the test kit; a caller's hook that chains to MFC's as
// the option panels do.
#include "afxdlgs.h"
#include "testkit/testkit.h"
#include "win/codepage.h"
#include "win/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
namespace kit = qx::testkit;

namespace {

std::string N(const CString& s) { return qx::ToUtf8(s.GetString()); }

// Each test runs with its own temporary folder, and the environment it changes is put back in
// TearDown. The file names a.csv and b.csv must exist because one test opens them with
// OFN_FILEMUSTEXIST.
struct CommDlgTest : ::testing::Test {
    fs::path dir;
    std::u16string folder;
    std::string oldPath;
    void SetUp() override {
        kit::Reset();
        char tmpl[] = "/tmp/qx_mfcdlg_XXXXXX";
        dir = mkdtemp(tmpl);
        folder = qx::WinPath(dir.string());
        std::ofstream(dir / "a.csv") << "x";
        std::ofstream(dir / "b.csv") << "x";
        // No CUPS printers: "PDF file" is the default.
        fs::create_directory(dir / "bin");
        std::ofstream(dir / "bin" / "lpstat") << "#!/bin/sh\nexit 1\n";
        fs::permissions(dir / "bin" / "lpstat", fs::perms::owner_all);
        const char* p = getenv("PATH");
        oldPath = p ? p : "/usr/bin:/bin";
        // The folder with the failing lpstat goes in front, so it is found before an installed
        // one, while the remaining commands still resolve through the old PATH.
        setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
        // The defaults test expects its port to be print.pdf inside this folder.
        setenv("XDG_DOCUMENTS_DIR", dir.string().c_str(), 1);
        setenv("PRINTER", "PDF file", 1); // the user's printer
    }
    void TearDown() override {
        // An answer still queued here means that an expected dialog never used it, which fails the
        // test.
        EXPECT_EQ(kit::PendingAnswers(), 0u);
        auto problems = kit::TakeProblems();
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
        kit::Reset();
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        unsetenv("PRINTER");
        fs::remove_all(dir);
    }
};

class CRefusingDialog : public CFileDialog {
public:
    using CFileDialog::CFileDialog;
    // Counts down through OnFileNameOK: the first OK sees 1 and is refused, the second sees 0 and
    // is accepted, leaving -1. The final value therefore proves that there were exactly two calls.
    int refusals = 1;
    CString folderAtInit;
    bool parentIsDialog = false;

protected:
    void OnInitDone() override {
        folderAtInit = GetFolderPath();
        parentIsDialog = GetParent() && ::GetWindow(GetParent()->GetSafeHwnd(), GW_CHILD) != nullptr;
    }
    // A nonzero result keeps the dialog open.
    BOOL OnFileNameOK() override { return refusals-- > 0; }
};

// A caller's hook installed over MFC's, as the open panel does.
LPOFNHOOKPROC gSavedHook = nullptr;
HWND gFrameAtInit = nullptr;
// A hook is a bare function pointer with no object behind it, so the hook to chain to sits in a
// global. MFC's hook runs first and its result is returned unchanged, which keeps MFC's own
// handling intact.
UINT_PTR CALLBACK PanelHook(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp) {
    UINT_PTR r = gSavedHook(hWnd, msg, wp, lp);
    if (msg == WM_INITDIALOG) gFrameAtInit = ::GetParent(hWnd);
    return r;
}

} // namespace

TEST_F(CommDlgTest, SaveDialogWithMfcMembers) {
    CRefusingDialog dlg(FALSE, u"csv", nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR,
                        u"Csv Files (*.csv)|*.csv|All Files (*.*)|*.*||");
    // Only the pointer is stored, so the string must outlive DoModal; the fixture's member does.
    dlg.m_ofn.lpstrInitialDir = folder.c_str();
    // Save before replacing: in the other order PanelHook would call itself without end.
    gSavedHook = dlg.m_ofn.lpfnHook;
    dlg.m_ofn.lpfnHook = PanelHook;
    gFrameAtInit = nullptr;
    HWND frame = nullptr;
    kit::OnNextModal([&](HWND d) {
        frame = d;
        SetDlgItemTextW(d, edt1, u"report");
        kit::Click(GetDlgItem(d, IDOK)); // refused once by OnFileNameOK
    });
    // The click above is refused, so this queued IDOK supplies the second attempt, the one that
    // closes the dialog.
    kit::AnswerDialog(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(gFrameAtInit, frame) << "the hook's window is a child of the dialog";
    EXPECT_TRUE(dlg.parentIsDialog);
    EXPECT_EQ(N(dlg.folderAtInit), qx::ToUtf8(folder));
    EXPECT_EQ(dlg.refusals, -1);
    // The typed name had no extension; "csv" from the constructor was added.
    EXPECT_EQ(N(dlg.GetPathName()), qx::ToUtf8(folder) + "\\report.csv");
    EXPECT_EQ(N(dlg.GetFileName()), "report.csv");
    EXPECT_EQ(N(dlg.GetFileExt()), "csv");
    EXPECT_EQ(N(dlg.GetFileTitle()), "report");
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr) << "detached after the dialog";
}

TEST_F(CommDlgTest, SeveralFilesThroughPositions) {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR,
                    u"Csv Files (*.csv)|*.csv||");
    dlg.m_ofn.lpstrInitialDir = folder.c_str();
    kit::OnNextModal([&](HWND d) {
        // Several names are typed as quoted strings separated by spaces.
        SetDlgItemTextW(d, edt1, u"\"a.csv\" \"b.csv\"");
        kit::Click(GetDlgItem(d, IDOK));
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    std::vector<std::string> paths;
    // GetNextPathName moves pos on and sets it to null after the last file, which ends the loop.
    for (POSITION pos = dlg.GetStartPosition(); pos;) paths.push_back(N(dlg.GetNextPathName(pos)));
    std::string f = qx::ToUtf8(folder);
    EXPECT_EQ(paths, (std::vector<std::string>{f + "\\a.csv", f + "\\b.csv"}));
    EXPECT_EQ(N(dlg.GetPathName()), f + "\\a.csv");
    // The same object is run again to show that a cancel after a successful run is reported as
    // such.
    kit::AnswerDialog(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(CommDlgTest, PrintDialogDefaultsAndPrinterDc) {
    CPrintDialog pd(FALSE);
    // Fills the structure from the default printer without showing a dialog, so no answer is
    // queued.
    ASSERT_TRUE(pd.GetDefaults());
    EXPECT_EQ(N(pd.GetDeviceName()), "PDF file");
    EXPECT_EQ(N(pd.GetDriverName()), "winspool");
    EXPECT_EQ(N(pd.GetPortName()), qx::ToUtf8(qx::WinPath((dir / "print.pdf").string())));
    EXPECT_EQ(pd.GetCopies(), 1);
    EXPECT_TRUE(pd.PrintAll());
    HDC dc = pd.CreatePrinterDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
    DeleteDC(dc);
    // The caller owns both handles. They are freed last because the name, port and DC calls above
    // read from them.
    GlobalFree(pd.m_pd.hDevMode);
    GlobalFree(pd.m_pd.hDevNames);
}

namespace {
LPPRINTHOOKPROC gSavedPrintHook = nullptr;
CWnd* gAttachedAtInit = nullptr;
UINT_PTR CALLBACK PrintPanelHook(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp) {
    UINT_PTR r = gSavedPrintHook(hWnd, msg, wp, lp);
    // FromHandlePermanent never makes a temporary wrapper, so a match proves that the CPrintDialog
    // itself is attached to the window. It is read after the chained call, when MFC's hook has had
    // its turn.
    if (msg == WM_INITDIALOG) gAttachedAtInit = CWnd::FromHandlePermanent(hWnd);
    return r;
}
} // namespace

TEST_F(CommDlgTest, PrintDialogWithAChainedHook) {
    CPrintDialog pd(FALSE);
    // With PD_NOSELECTION left set, the selection button clicked below would be disabled.
    pd.m_pd.Flags &= ~PD_NOSELECTION;
    pd.m_pd.Flags |= PD_NOPAGENUMS | PD_RETURNDC | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE;
    gSavedPrintHook = pd.m_pd.lpfnPrintHook;
    pd.m_pd.lpfnPrintHook = PrintPanelHook;
    gAttachedAtInit = nullptr;
    std::u16string pdf = qx::WinPath((dir / "out.pdf").string());
    kit::OnNextModal([&](HWND d) {
        // The path typed here is expected back as the port name.
        SetDlgItemTextW(d, 0x0483, pdf.c_str());
        SetDlgItemTextW(d, edt3, u"3");
        kit::Click(GetDlgItem(d, rad2));
        kit::Click(GetDlgItem(d, IDOK));
    });
    ASSERT_EQ(pd.DoModal(), IDOK);
    EXPECT_EQ(gAttachedAtInit, &pd);
    EXPECT_TRUE(pd.PrintSelection());
    EXPECT_EQ(pd.GetCopies(), 3);
    EXPECT_EQ(N(pd.GetPortName()), qx::ToUtf8(pdf));
    ASSERT_NE(pd.GetPrinterDC(), nullptr);
    // PD_RETURNDC hands over a DC that the caller must delete, besides the two global handles.
    DeleteDC(pd.GetPrinterDC());
    GlobalFree(pd.m_pd.hDevMode);
    GlobalFree(pd.m_pd.hDevNames);
}
