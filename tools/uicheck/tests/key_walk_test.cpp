// Every dialog of the main program (with its filter editor), the result
// viewer, the configuration editor, the transfer and the remote program,
// used by keyboard alone as the programs run their dialogs (MFC's modal
// loop, its message filters): from its open, Tab and Shift+Tab go round
// every control the user sees and can use, once a round, never to one the
// user cannot see, and Escape closes it. A page (a child dialog template)
// is walked inside a dialog with a tab strip of two tabs and OK and Cancel,
// as the programs show their pages: its controls are on the dialog's round,
// Ctrl+Tab turns the page, and Escape from inside the page closes the
// dialog. Controls of the programs' own classes are left out, as the walk
// does not make them. A wait whose Cancel button is disabled is walked and
// then ended as the program ends it.
#include "testkit/testkit.h"
#include "testkit/testkit_keywalk.h"
#include "testkit/testkit_layout.h"

#include <afxcmn.h>
#include <afxwin.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace key_walk_test {
namespace {

namespace kit = qx::testkit;

struct Program {
    const char16_t* library;
    const char* what;
};
const Program kPrograms[] = {
    {u"uicheck_main", "main program"},     {u"QXFilter", "filter editor"},
    {u"QXMeasProt", "result viewer"},      {u"hcfg", "configuration editor"},
    {u"HxCtrl", "configuration transfer"}, {u"uicheck_remote", "remote operation"},
};

// The template as the walk shows it: unknown classes, menus and window
// classes of the module left out.
qx::DialogTemplate Shown(const qx::DialogTemplate& t) {
    qx::DialogTemplate shown = t;
    shown.style |= DS_NOFAILCREATE;
    shown.menu = nullptr;
    shown.windowClass = nullptr;
    return shown;
}

// A dialog of a top-level template, run by the class layer.
class TopDialog : public CDialog {
public:
    explicit TopDialog(const qx::DialogTemplate& t) : m_template(Shown(t)) { InitModalIndirect(&m_template); }

private:
    qx::DialogTemplate m_template;
};

constexpr int kStrip = 100;

// A dialog with a tab strip over a page of the template, made again for
// each tab the user turns to, and OK and Cancel below.
class PageHost : public CDialog {
public:
    explicit PageHost(const qx::DialogTemplate& page) : m_page(Shown(page)) {
        m_page.style = (m_page.style & ~WS_VISIBLE) | WS_CHILD | DS_CONTROL;
        const short w = (short)(page.cx + 14), h = (short)(page.cy + 22);
        m_items[0] = qx::Control(u"", kStrip, WC_TABCONTROLW, WS_TABSTOP, 5, 5, w, h);
        m_items[1] = qx::DefPushButton(u"OK", IDOK, w - 100, h + 10, 50, 14);
        m_items[2] = qx::PushButton(u"Cancel", IDCANCEL, w - 45, h + 10, 50, 14);
        m_host.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        m_host.cx = (short)(w + 10);
        m_host.cy = (short)(h + 30);
        m_host.caption = u"Pages";
        m_host.items = m_items;
        InitModalIndirect(&m_host);
    }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_tab.SubclassDlgItem(kStrip, this);
        m_tab.InsertItem(0, u"One");
        m_tab.InsertItem(1, u"Two");
        ShowPage();
        return TRUE;
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == kStrip && hdr->code == TCN_SELCHANGE) {
            ShowPage();
            return TRUE;
        }
        return CDialog::OnNotify(wParam, lParam, pResult);
    }

private:
    void ShowPage() {
        if (m_shown) m_shown->DestroyWindow();
        m_shown = std::make_unique<CDialog>();
        if (!m_shown->CreateIndirect(&m_page, this)) return;
        CRect r;
        m_tab.GetWindowRect(&r);
        m_tab.AdjustRect(FALSE, &r);
        ScreenToClient(&r);
        m_shown->SetWindowPos(&CWnd::wndTop, r.left, r.top, r.Width(), r.Height(), SWP_SHOWWINDOW);
    }

    qx::DialogTemplate m_page;
    qx::DialogItem m_items[3];
    qx::DialogTemplate m_host;
    CTabCtrl m_tab;
    std::unique_ptr<CDialog> m_shown;
};

// Whether the template's Cancel button is disabled: a wait that the
// program ends itself, which Escape does not close.
bool CannotCancel(const qx::DialogTemplate& t) {
    for (const qx::DialogItem& item : t.items)
        if (item.id == IDCANCEL && (item.style & WS_DISABLED)) return true;
    return false;
}

// The walk of one dialog; its faults, empty when none.
std::string Walk(CDialog& dialog, bool cancellable) {
    std::vector<std::string> faults{"the walk did not run"};
    kit::OnNextModal([&](HWND dlg) {
        kit::KeyWalkOptions options;
        options.closeByEscape = cancellable;
        kit::KeyWalkInModal(dlg, options, [&, dlg](std::vector<std::string> f) {
            faults = std::move(f);
            // The program's own end of a wait.
            if (!cancellable) ::PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
    });
    const INT_PTR result = dialog.DoModal();
    std::string all;
    for (const std::string& f : faults)
        all += " " + f + ";";
    if (result != IDCANCEL) all += " ended with " + std::to_string(result) + ", not by Escape;";
    return all;
}

class KeyWalk : public ::testing::TestWithParam<Program> {
protected:
    static void SetUpTestSuite() { setenv("QX_DLL_PATH", QX_UICHECK_DIR ":" QX_TEST_BIN_DIR, 1); }
    static void TearDownTestSuite() { unsetenv("QX_DLL_PATH"); }
    void TearDown() override { kit::Reset(); }
};

TEST_P(KeyWalk, EveryDialogAndPageByKeyboardAlone) {
    const Program& program = GetParam();
    HMODULE module = LoadLibraryW(program.library);
    ASSERT_NE(module, nullptr) << program.what;
    const HINSTANCE before = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    int dialogs = 0, pages = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const auto& t : kit::ModuleDialogTemplates(module)) {
        std::string fault;
        if (t.dialog->style & WS_CHILD) {
            if (!(t.dialog->style & DS_CONTROL)) continue; // a pane of a frame, not a page
            ++pages;
            PageHost host(*t.dialog);
            fault = Walk(host, true);
        } else {
            ++dialogs;
            TopDialog dialog(*t.dialog);
            fault = Walk(dialog, !CannotCancel(*t.dialog));
        }
        if (!fault.empty()) ADD_FAILURE() << program.what << ", " << t.name << ":" << fault;
    }
    AfxSetResourceHandle(before);
    EXPECT_GT(dialogs + pages, 0) << program.what << " has no dialog";
    printf("%s: %d dialogs and %d pages walked in %lld ms\n", program.what, dialogs, pages,
           (long long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                            start)
               .count());
    for (const std::string& p : kit::TakeProblems())
        ADD_FAILURE() << p;
    FreeLibrary(module);
}

INSTANTIATE_TEST_SUITE_P(Programs, KeyWalk, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (isalnum((unsigned char)*c)) name += *c;
                             return name;
                         });

} // namespace
} // namespace key_walk_test
