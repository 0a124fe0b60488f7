// Views and templates beyond the basic sample: a form view made from a
// dialog template showing its document, the child template's accelerators
// acting through the MDI frame, and the templates' shell file types.
#include "docview_sample.h"
#include "mfc/ddx.h"
#include "mfc/view_scroll.h"
#include "testkit/testkit.h"

using namespace mfctest;

namespace docview {
namespace {

// Ties the dialog template, its edit control and the DDX and message map entries together.
enum { IDD_NOTEFORM = 4300, IDC_NOTE_TEXT = 4301 };

const qx::DialogItem kFormItems[] = {
    qx::Control(u"", IDC_NOTE_TEXT, u"Edit", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 7, 7, 120, 12),
};
// Sizes here are dialog units, not pixels, so the tests convert 140 x 40 with MapDialogRect before
// comparing it with window sizes.
const qx::DialogTemplate kForm{
    .style = WS_CHILD,
    .cx = 140,
    .cy = 40,
    .items = kFormItems,
};
QX_RESOURCE(RT_DIALOG, IDD_NOTEFORM, &kForm);

// A form view that edits the document's text directly and keeps no copy of its own. Typing sets
// the modified flag through the message map; the text itself moves when UpdateData runs
// DoDataExchange.
class CNoteForm : public CFormView {
    DECLARE_DYNCREATE(CNoteForm)

public:
    CNoteForm() : CFormView(IDD_NOTEFORM) {}
    CTraceDoc* GetDocument() const { return static_cast<CTraceDoc*>(m_pDocument); }
    // The exchanged variable is the document's own member: UpdateData(FALSE) fills the edit from
    // it and UpdateData(TRUE) writes the edit back. It dereferences the document, so the view must
    // be attached to one before any exchange.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NOTE_TEXT, GetDocument()->m_text); }

protected:
    // Sets the flag and leaves m_text as it was, so the document holds the old text until
    // UpdateData(TRUE).
    afx_msg void OnChangeText() { GetDocument()->SetModifiedFlag(TRUE); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CNoteForm, CFormView)
BEGIN_MESSAGE_MAP(CNoteForm, CFormView)
ON_EN_CHANGE(IDC_NOTE_TEXT, OnChangeText)
END_MESSAGE_MAP()

TEST_F(SampleFixture, AFormViewShowsItsDocumentInTheTemplatesControls) {
    auto* t = new CMultiDocTemplate(IDR_TRACETYPE, RUNTIME_CLASS(CTraceDoc), RUNTIME_CLASS(CTraceChild),
                                    RUNTIME_CLASS(CNoteForm));
    // The application takes over the template and deletes it, which is why the test does not.
    app->AddDocTemplate(t);
    auto* doc = dynamic_cast<CTraceDoc*>(t->CreateNewDocument());
    ASSERT_NE(doc, nullptr);
    // Set before the view exists, so the initial update is what has to carry the text into the
    // edit.
    doc->m_text = u"line A";
    CFrameWnd* frame = t->CreateNewFrame(doc, nullptr);
    ASSERT_NE(frame, nullptr);
    // Sends the views their initial update; the edit is filled during this call.
    t->InitialUpdateFrame(frame, doc);
    auto* form = dynamic_cast<CNoteForm*>(frame->GetActiveView());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_TRUE(form->GetStyle() & WS_CHILD);
    EXPECT_EQ(form->GetParent(), frame);
    CWnd* edit = form->GetDlgItem(IDC_NOTE_TEXT);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(TextOf(edit->m_hWnd), u"line A");
    // Filling the edit during the initial update must not count as a change by the user, although
    // OnChangeText sets the flag on a change notification.
    EXPECT_FALSE(doc->IsModified());

    // The control's notification reaches the view's map.
    edit->SetWindowText(u"line B");
    // At this point the flag is set by the notification alone; "line B" reaches m_text with the
    // UpdateData call that follows.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(form->UpdateData(TRUE));
    EXPECT_EQ(doc->m_text, u"line B");

    // The frame shrinks to the form's size (the template's, 140 x 40 units).
    form->ResizeParentToFit(FALSE);
    CRect rcForm;
    form->GetClientRect(&rcForm);
    // Converting with the form's own font gives the expected pixels, so the check holds whatever
    // the font's size.
    CRect units(0, 0, 140, 40);
    ::MapDialogRect(form->m_hWnd, &units);
    EXPECT_EQ(rcForm.Width(), units.Width());
    EXPECT_EQ(rcForm.Height(), units.Height());
}

// A form larger than the MDI client: its frame grows only as far as the
// client shows from where the frame stands, and the view scrolls to the rest.
TEST_F(SampleFixture, AFrameFittedToALargeFormStaysInsideTheClient) {
    auto* t = new CMultiDocTemplate(IDR_TRACETYPE, RUNTIME_CLASS(CTraceDoc), RUNTIME_CLASS(CTraceChild),
                                    RUNTIME_CLASS(CNoteForm));
    app->AddDocTemplate(t);
    auto* doc = dynamic_cast<CTraceDoc*>(t->CreateNewDocument());
    ASSERT_NE(doc, nullptr);
    // Makes the main frame small before the child is created, so that the MDI client ends up
    // narrower than the form.
    main->SetWindowPos(nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    CFrameWnd* frame = t->CreateNewFrame(doc, nullptr);
    ASSERT_NE(frame, nullptr);
    t->InitialUpdateFrame(frame, doc);
    auto* form = dynamic_cast<CNoteForm*>(frame->GetActiveView());
    ASSERT_NE(form, nullptr);
    CRect units(0, 0, 140, 40);
    ::MapDialogRect(form->m_hWnd, &units);
    HWND client = ::GetParent(frame->m_hWnd);
    CRect area;
    ::GetClientRect(client, &area);
    // Without this premise the frame would fit anyway and the checks below would prove nothing.
    ASSERT_LT(area.Width(), units.Width()) << "the client must be smaller than the form";

    form->ResizeParentToFit(FALSE);
    CRect placed;
    // Treats the rectangle as two points and moves them from screen to client coordinates, the
    // system in which area is given.
    frame->GetWindowRect(&placed);
    ::MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&placed), 2);
    // The limit is the client's right edge, or one pixel past the frame's left side if the frame
    // stands beyond that edge. With an edge at 180, a frame at 30 may reach 180 and one at 200 may
    // reach 201.
    EXPECT_LE(placed.right, std::max<LONG>(area.right, placed.left + 1));
    EXPECT_LE(placed.bottom, std::max<LONG>(area.bottom, placed.top + 1));
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE};
    ASSERT_TRUE(::GetScrollInfo(form->m_hWnd, SB_HORZ, &si));
    // Both ends of the range count, hence the + 1. A range of 0 to 279 with a page of 150 gives
    // 280 > 150, so there is something left to scroll to.
    EXPECT_GT(si.nMax - si.nMin + 1, int(si.nPage)) << "the view scrolls to the rest of the form";
}

// A form wider than its window: a scroll moves the controls with the
// contents, and the parts of them it brings into view are drawn there.
TEST_F(SampleFixture, AScrolledFormDrawsTheControlPartsItBringsIntoView) {
    auto* t = new CMultiDocTemplate(IDR_TRACETYPE, RUNTIME_CLASS(CTraceDoc), RUNTIME_CLASS(CTraceChild),
                                    RUNTIME_CLASS(CNoteForm));
    app->AddDocTemplate(t);
    auto* doc = dynamic_cast<CTraceDoc*>(t->CreateNewDocument());
    ASSERT_NE(doc, nullptr);
    CFrameWnd* frame = t->CreateNewFrame(doc, nullptr);
    ASSERT_NE(frame, nullptr);
    t->InitialUpdateFrame(frame, doc);
    auto* form = dynamic_cast<CNoteForm*>(frame->GetActiveView());
    ASSERT_NE(form, nullptr);
    // Narrow enough, in pixels, for the 120 unit wide edit to run out of the window on the right.
    frame->MoveWindow(0, 0, 140, 120);
    CWnd* edit = form->GetDlgItem(IDC_NOTE_TEXT);
    ASSERT_NE(edit, nullptr);
    CRect client, before;
    form->GetClientRect(&client);
    edit->GetWindowRect(&before);
    form->ScreenToClient(&before);
    // The margin equals the scroll distance used below: after moving left by 40 the edit must
    // still span the whole strip that comes into view.
    ASSERT_GT(before.right, client.right + 40) << "the edit reaches past the window";
    form->UpdateWindow();
    qx::testkit::Pump();
    // Everything pending has been painted, so an update region found later can come from the
    // scroll alone.
    ASSERT_FALSE(::GetUpdateRect(edit->m_hWnd, nullptr, FALSE));

    form->ScrollToPosition(CPoint(40, 0));
    CRect after;
    edit->GetWindowRect(&after);
    form->ScreenToClient(&after);
    // The controls are child windows, and scrolling to 40 has to move them 40 pixels left together
    // with the contents.
    EXPECT_EQ(after.left, before.left - 40);
    // The strip the scroll brought in, in the edit's client coordinates.
    CRect strip(client.right - 40, client.top, client.right, client.bottom), editClient;
    ::MapWindowPoints(form->m_hWnd, edit->m_hWnd, reinterpret_cast<POINT*>(&strip), 2);
    edit->GetClientRect(&editClient);
    // The strip is as high as the form's client area, so it is cut down to the part that lies
    // within the edit.
    strip.IntersectRect(&strip, &editClient);
    ASSERT_FALSE(strip.IsRectEmpty());
    CRect due;
    ASSERT_TRUE(::GetUpdateRect(edit->m_hWnd, &due, FALSE)) << "nothing of the edit is drawn again";
    CRect covered;
    covered.IntersectRect(&due, &strip);
    // The intersection equals the strip exactly when the strip lies wholly inside the update
    // rectangle. A larger update rectangle passes as well.
    EXPECT_EQ(covered, strip);
    frame->DestroyWindow();
}

TEST_F(SampleFixture, TheChildTemplatesAcceleratorsActThroughTheFrame) {
    Command(ID_FILE_NEW);
    CMDIChildWnd* child = main->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* doc = dynamic_cast<CTraceDoc*>(child->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    // The key press goes to the focused window, so the focus must be in the view for the message
    // to travel up to the child frame's accelerators.
    child->GetActiveView()->SetFocus();
    // The test's pump is not the application's message loop, so this hook gives the application
    // its look at the messages, where accelerators are translated.
    qx::testkit::SetPreTranslate([this](MSG& m) { return app->PreTranslateMessage(&m) != FALSE; });
    ASSERT_TRUE(qx::testkit::PressKey('M', qx::testkit::kCtrl));
    Pump();
    // The hook captures this fixture and has to be gone before the fixture is.
    qx::testkit::SetPreTranslate(nullptr);
    // One "x" means that the mark command ran exactly once.
    EXPECT_EQ(doc->m_text, u"x");
}

// A page: a child dialog inside a form view, with an edit of its own.
enum { IDD_NOTEPAGE = 4310, IDC_PAGE_TEXT = 4311 };
const qx::DialogItem kPageItems[] = {
    qx::Control(u"", IDC_PAGE_TEXT, u"Edit", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 2, 2, 60, 12),
};
// Placed in the form's units below its edit, which ends at 7 + 12 = 19. The page runs from 22 to
// 38 and so fits into the form's height of 40.
const qx::DialogTemplate kPage{
    .style = WS_CHILD | WS_VISIBLE | DS_CONTROL,
    .x = 7,
    .y = 22,
    .cx = 70,
    .cy = 16,
    .items = kPageItems,
};
QX_RESOURCE(RT_DIALOG, IDD_NOTEPAGE, &kPage);

// The frame's accelerators act wherever the focus is inside a form view:
// in the form's own controls and in a dialog page placed inside it, which
// takes the dialog keys itself.
TEST_F(SampleFixture, TheFramesAcceleratorsReachControlsInsideAFormViewAndItsPages) {
    auto* t = new CMultiDocTemplate(IDR_TRACETYPE, RUNTIME_CLASS(CTraceDoc), RUNTIME_CLASS(CTraceChild),
                                    RUNTIME_CLASS(CNoteForm));
    app->AddDocTemplate(t);
    auto* doc = dynamic_cast<CTraceDoc*>(t->CreateNewDocument());
    ASSERT_NE(doc, nullptr);
    CFrameWnd* frame = t->CreateNewFrame(doc, nullptr);
    ASSERT_NE(frame, nullptr);
    t->InitialUpdateFrame(frame, doc);
    auto* form = dynamic_cast<CNoteForm*>(frame->GetActiveView());
    ASSERT_NE(form, nullptr);
    CDialog page;
    // Makes the page a child window of the form, so its edit lies two levels below the view.
    ASSERT_TRUE(page.Create(IDD_NOTEPAGE, form));
    qx::testkit::SetPreTranslate([this](MSG& m) { return app->PreTranslateMessage(&m) != FALSE; });
    const std::pair<const char*, CWnd*> focus[] = {
        {"the form's edit", form->GetDlgItem(IDC_NOTE_TEXT)},
        {"the page's edit", page.GetDlgItem(IDC_PAGE_TEXT)},
    };
    for (const auto& [name, edit] : focus) {
        SCOPED_TRACE(name);
        ASSERT_NE(edit, nullptr);
        edit->SetFocus();
        // Read anew in each round because the document keeps earlier marks: the length goes from 0
        // to 1 and then from 1 to 2.
        const int before = doc->m_text.GetLength();
        ASSERT_TRUE(qx::testkit::PressKey('M', qx::testkit::kCtrl));
        Pump();
        EXPECT_EQ(doc->m_text.GetLength(), before + 1) << "Ctrl+M did not reach the frame";
    }
    qx::testkit::SetPreTranslate(nullptr);
    // The page is a local object whose window is a child of the form, so its window is destroyed
    // before the frame takes the form down.
    page.DestroyWindow();
    frame->DestroyWindow();
}

TEST_F(SampleFixture, TemplatesRegisterTheirShellFileTypes) {
    app->RegisterShellFileTypes(FALSE);
    auto value = [](const char16_t* key) {
        HKEY h = nullptr;
        CString out = u"<none>";
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &h) == ERROR_SUCCESS) {
            WCHAR buf[512] = {};
            // The size is in bytes, and the registry may hold text without a terminator. Holding
            // back 2 of the 1024 bytes leaves the last zeroed character as the end of the string.
            DWORD size = sizeof(buf) - 2, type = 0;
            if (RegQueryValueExW(h, nullptr, nullptr, &type, (LPBYTE)buf, &size) == ERROR_SUCCESS) out = buf;
            RegCloseKey(h);
        }
        return out;
    };
    EXPECT_EQ(value(u".trc"), u"Sample.Trace");
    EXPECT_EQ(value(u"Sample.Trace"), u"Trace File");
    // Find returns -1 when the text is absent. The quotes around %1 keep a path with spaces
    // together as one argument.
    EXPECT_GE(value(u"Sample.Trace\\shell\\open\\command").Find(u"\"%1\""), 0);
}

} // namespace
} // namespace docview

namespace docview {
namespace {

enum { IDR_SDITYPE = 4400 };
// The fields are separated by newlines. The first names the frame window and the second is the
// base name for new documents, which together give the title "Notes - Sample" checked below.
const qx::StringTableEntry kSdiStrings[] = {{IDR_SDITYPE, u"Sample\nNotes\nNotes"}};
QX_STRING_TABLE(kSdiStrings);

class CSdiFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CSdiFrame)
};
IMPLEMENT_DYNCREATE(CSdiFrame, CFrameWnd)

// One document at a time in the main frame: File New empties it again,
// after asking to save changes.
TEST(DocviewSingleDocument, TheOneDocumentIsReusedInTheMainFrame) {
    TempRegistry reg;
    RecordBoxes boxes;
    // Declared after the registry and box helpers, so it is destroyed before them and its teardown
    // still runs with both in place.
    CSampleApp app;
    app.InitApplication();
    auto* t = new CSingleDocTemplate(IDR_SDITYPE, RUNTIME_CLASS(CTraceDoc), RUNTIME_CLASS(CSdiFrame),
                                     RUNTIME_CLASS(CTraceView));
    app.AddDocTemplate(t);
    app.OnFileNew();
    auto* frame = dynamic_cast<CSdiFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CTraceDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextOf(frame->m_hWnd), u"Notes - Sample"); // document first
    doc->m_text = u"abc";
    doc->SetModifiedFlag();

    // Cancelling the question about saving stops File New before the document is emptied.
    BoxAnswer() = IDCANCEL; // keeps it
    app.OnFileNew();
    EXPECT_EQ(doc->m_text, u"abc");
    // Answering No drops the changes, and File New goes on to empty the document through
    // DeleteContents.
    BoxAnswer() = IDNO;
    app.OnFileNew();
    // The same document and frame objects stay in use; File New replaces their contents, not the
    // objects.
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(app.m_pMainWnd, frame);
    EXPECT_TRUE(doc->m_text.IsEmpty());
    EXPECT_FALSE(doc->IsModified());
    // One question for each File New on the modified document. The first File New, which created
    // the document, asked nothing.
    EXPECT_EQ(Boxes().size(), 2u);

    // The document is unmodified here, so closing asks nothing. The frame and the document are
    // gone afterwards, and neither pointer may be used again.
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
    Pump();
}

} // namespace
} // namespace docview
