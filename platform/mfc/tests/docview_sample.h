// The sample MDI application of the document/view tests: a trace document
// type whose text the "mark" command extends, its view and child frame, the
// main frame, the application, and file prompts answered by the test.
#pragma once

#include "mfccore_test_support.h"
#include "mfc/archive.h"
#include "mfc/frame_mdi.h"

inline void PrintTo(const CString& s, std::ostream* os) {
    *os << '"' << qx::ToUtf8(s.GetString()) << '"';
}

namespace docview {

enum {
    IDR_MAINFRAME = 4100,
    IDR_TRACETYPE = 4101,
    ID_EDIT_MARK = 34100,
    ID_NOBODY = 34101, // a command nobody handles
};

class CTraceDoc : public CDocument {
    DECLARE_DYNCREATE(CTraceDoc)

public:
    CString m_text;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_text;
        else
            ar >> m_text;
    }
    void DeleteContents() override { m_text.Empty(); }

protected:
    afx_msg void OnMark() {
        m_text += u"x";
        SetModifiedFlag();
        UpdateAllViews(nullptr, 1);
    }
    afx_msg void OnUpdateMark(CCmdUI* pCmdUI) { pCmdUI->SetCheck(!m_text.IsEmpty()); }
    DECLARE_MESSAGE_MAP()
};

class CTraceView : public CView {
    DECLARE_DYNCREATE(CTraceView)

public:
    int m_updates = 0;
    LPARAM m_lastHint = -1;
    bool m_initialUpdate = false;
    CTraceDoc* GetDocument() const { return static_cast<CTraceDoc*>(m_pDocument); }
    void OnDraw(CDC* pDC) override { pDC->TextOut(2, 2, GetDocument()->m_text); }
    void OnInitialUpdate() override {
        m_initialUpdate = true;
        CView::OnInitialUpdate();
    }
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override {
        ++m_updates;
        m_lastHint = lHint;
        CView::OnUpdate(pSender, lHint, pHint);
    }
};

class CTraceChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTraceChild)
};

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
};

class CSampleApp : public CWinApp {
public:
    CSampleApp() : CWinApp(u"Sample") {}

protected:
    DECLARE_MESSAGE_MAP()
};

// The next file dialog answered with a name typed into it (empty: Cancel);
// what it showed is recorded.
struct Prompt {
    CString caption, suggested;
    std::vector<CString> filters; // the file type list
};
std::vector<Prompt>& Prompts();
void AnswerFileDialog(const CString& name);

// The sample's windows and state, made fresh for each test.
class SampleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The MDI children in the client, in z-order.
    std::vector<CMDIChildWnd*> Children() const;
    CString Title(CWnd* pWnd) const {
        CString s;
        pWnd->GetWindowText(s);
        return s;
    }
    void Command(UINT nID) { main->SendMessage(WM_COMMAND, nID); }
    std::string TempDir() const { return reg.dir(); }
    CString TempPath(const char* name) const { return CString(qx::FromUtf8(reg.dir() + "/" + name).c_str()); }

    mfctest::TempRegistry reg;
    mfctest::RecordBoxes boxes;
    std::unique_ptr<CSampleApp> app;
    CMultiDocTemplate* tmpl = nullptr;
    CMDIFrameWnd* main = nullptr;
};

} // namespace docview
