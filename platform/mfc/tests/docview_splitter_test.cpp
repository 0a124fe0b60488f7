// Split views in the sample application: a static splitter with a nested
// one, the views all on one document, the bar dragged with the mouse, the
// active pane following clicks, and a dynamic splitter splitting a row.
#include "docview_sample.h"
#include "mfc/splitter.h"
#include "testkit/testkit.h"
#include "ui/input.h"

using namespace mfctest;

namespace docview {
namespace {

// Left: one trace view 200 wide; right: two views, the upper 100 high.
class CSplitChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CSplitChild)

public:
    CSplitterWnd m_outer, m_inner;
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override {
        return m_outer.CreateStatic(this, 1, 2) &&
               m_outer.CreateView(0, 0, RUNTIME_CLASS(CTraceView), CSize(200, 0), pContext) &&
               m_inner.CreateStatic(&m_outer, 2, 1, WS_CHILD | WS_VISIBLE, m_outer.IdFromRowCol(0, 1)) &&
               m_inner.CreateView(0, 0, RUNTIME_CLASS(CTraceView), CSize(0, 100), pContext) &&
               m_inner.CreateView(1, 0, RUNTIME_CLASS(CTraceView), CSize(0, 0), pContext);
    }
};
IMPLEMENT_DYNCREATE(CSplitChild, CMDIChildWnd)

class CDynChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CDynChild)

public:
    CSplitterWnd m_dyn;
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override {
        return m_dyn.Create(this, 2, 1, CSize(10, 10), pContext);
    }
};
IMPLEMENT_DYNCREATE(CDynChild, CMDIChildWnd)

class SplitViews : public SampleFixture {
protected:
    // A document of a template whose child frames are of class pFrame,
    // sized so that the client area is 600 x 400.
    CMDIChildWnd* Open(CRuntimeClass* pFrame) {
        auto* t =
            new CMultiDocTemplate(IDR_TRACETYPE, RUNTIME_CLASS(CTraceDoc), pFrame, RUNTIME_CLASS(CTraceView));
        app->AddDocTemplate(t);
        doc = dynamic_cast<CTraceDoc*>(t->OpenDocumentFile(nullptr));
        if (!doc) return nullptr;
        CMDIChildWnd* child = main->MDIGetActive();
        CRect rc(0, 0, 600, 400);
        ::AdjustWindowRectEx(&rc, child->GetStyle(), FALSE, child->GetExStyle());
        child->SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        return child;
    }
    int ViewCount() const {
        int n = 0;
        for (POSITION pos = doc->GetFirstViewPosition(); pos; doc->GetNextView(pos))
            ++n;
        return n;
    }
    CRect RectIn(CWnd* pWnd, CWnd* pRef) const {
        CRect rc;
        pWnd->GetWindowRect(&rc);
        pRef->ScreenToClient(&rc);
        return rc;
    }
    CTraceDoc* doc = nullptr;
};

TEST_F(SplitViews, StaticAndNestedPanesShareTheDocument) {
    auto* child = dynamic_cast<CSplitChild*>(Open(RUNTIME_CLASS(CSplitChild)));
    ASSERT_NE(child, nullptr);
    CSplitterWnd& outer = child->m_outer;
    CSplitterWnd& inner = child->m_inner;
    EXPECT_EQ(ViewCount(), 3);
    EXPECT_EQ(outer.GetPane(0, 1), &inner);
    EXPECT_EQ(child->GetActiveView(), outer.GetPane(0, 0)); // the first pane
    EXPECT_EQ(child->GetActiveDocument(), doc);

    int cur, minSize;
    outer.GetColumnInfo(0, cur, minSize);
    EXPECT_EQ(cur, 200);
    outer.GetColumnInfo(1, cur, minSize);
    EXPECT_EQ(cur, 600 - 200 - 7); // the rest after the bar
    inner.GetRowInfo(0, cur, minSize);
    EXPECT_EQ(cur, 100);
    EXPECT_EQ(RectIn(outer.GetPane(0, 0), &outer), CRect(2, 2, 198, 398));
    CRect lower = RectIn(inner.GetPane(1, 0), &inner);
    // The inner splitter sits inside the outer pane's border (389 x 396).
    EXPECT_EQ(lower, CRect(2, 109, 387, 394));
    EXPECT_EQ(outer.IdFromRowCol(0, 1), AFX_IDW_PANE_FIRST + 1);
    int row = -1, col = -1;
    EXPECT_TRUE(inner.IsChildPane(inner.GetPane(1, 0), &row, &col));
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(outer.IsChildPane(inner.GetPane(1, 0), &row, &col));

    // One change reaches every pane.
    Command(ID_EDIT_MARK);
    for (CWnd* pane : {outer.GetPane(0, 0), inner.GetPane(0, 0), inner.GetPane(1, 0)})
        EXPECT_EQ(static_cast<CTraceView*>(pane)->m_lastHint, 1);

    // A minimum above the ideal size hides the column.
    outer.SetColumnInfo(0, 50, 80);
    outer.RecalcLayout();
    outer.GetColumnInfo(0, cur, minSize);
    EXPECT_EQ(cur, 0);
    EXPECT_EQ(minSize, 80);
}

TEST_F(SplitViews, TheMouseDragsTheBarAndActivatesPanes) {
    auto* child = dynamic_cast<CSplitChild*>(Open(RUNTIME_CLASS(CSplitChild)));
    ASSERT_NE(child, nullptr);
    CSplitterWnd& outer = child->m_outer;
    auto toScreen = [&](CWnd* w, int x, int y) {
        CPoint pt(x, y);
        w->ClientToScreen(&pt);
        return pt;
    };
    ASSERT_TRUE(
        qx::ui::InjectMouse(toScreen(&outer, 203, 50), qx::ui::MouseButton::Left, qx::ui::MouseAction::Down));
    Pump();
    EXPECT_EQ(CWnd::GetCapture(), &outer);
    qx::ui::InjectMouse(toScreen(&outer, 253, 60), qx::ui::MouseButton::None, qx::ui::MouseAction::Move);
    Pump();
    int cur, minSize;
    outer.GetColumnInfo(0, cur, minSize);
    EXPECT_EQ(cur, 250); // follows while dragging
    qx::ui::InjectMouse(toScreen(&outer, 303, 60), qx::ui::MouseButton::Left, qx::ui::MouseAction::Up);
    Pump();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    outer.GetColumnInfo(0, cur, minSize);
    EXPECT_EQ(cur, 300);
    EXPECT_EQ(RectIn(outer.GetPane(0, 1), &outer).left, 307 + 2); // the bar, then the border

    // A click in the lower right view makes it the active one.
    CWnd* lowerRight = child->m_inner.GetPane(1, 0);
    ASSERT_TRUE(qx::testkit::ClickAt(lowerRight->m_hWnd, 10, 10));
    Pump();
    EXPECT_EQ(child->GetActiveView(), lowerRight);
}

TEST_F(SplitViews, ADynamicSplitterAddsAndRemovesARowOfViews) {
    auto* child = dynamic_cast<CDynChild*>(Open(RUNTIME_CLASS(CDynChild)));
    ASSERT_NE(child, nullptr);
    CSplitterWnd& dyn = child->m_dyn;
    EXPECT_EQ(dyn.GetRowCount(), 1);
    EXPECT_EQ(ViewCount(), 1);
    ASSERT_TRUE(dyn.SplitRow(150));
    EXPECT_EQ(dyn.GetRowCount(), 2);
    EXPECT_EQ(ViewCount(), 2);
    auto* lower = dynamic_cast<CTraceView*>(dyn.GetPane(1, 0));
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->GetDocument(), doc);
    EXPECT_TRUE(lower->m_initialUpdate);
    int cur, minSize;
    dyn.GetRowInfo(0, cur, minSize);
    EXPECT_EQ(cur, 150);
    EXPECT_FALSE(dyn.SplitRow(50)); // two rows at most
    EXPECT_FALSE(dyn.SplitColumn(50));

    dyn.DeleteRow(0);
    EXPECT_EQ(dyn.GetRowCount(), 1);
    EXPECT_EQ(ViewCount(), 1);
    EXPECT_EQ(dyn.GetPane(0, 0), lower); // moved up
    EXPECT_EQ(child->GetActiveView(), lower);
}

} // namespace
} // namespace docview
