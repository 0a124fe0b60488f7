// The started program's main frame and its trace windows, for the frame
// tests.
#pragma once

#include "childfrm.h"
#include "startup_fixture.h"

#include <afxext.h>
#include <mfc/bars_dockbar.h>

namespace frame_test {

class FrameFixture : public startup_test::StartupFixture {
protected:
    // Starts the program and fails the test when it does not start.
    void StartFrame() {
        ASSERT_TRUE(Start());
        ASSERT_NE(Frame(), nullptr);
    }

    // A new trace window, its child frame active.
    CChildFrame* NewTrace() {
        CDocument* doc = app_->GetTraceTemplate()->OpenDocumentFile(nullptr);
        qx::testkit::Pump();
        if (!doc) return nullptr;
        return dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
    }

    // The side a bar is docked at (AFX_IDW_DOCKBAR_*), 0 when none.
    static UINT SideOf(const CControlBar& bar) {
        return bar.m_pDockBar ? (UINT)bar.m_pDockBar->GetDlgCtrlID() : 0;
    }

    static CRect WindowRect(HWND hwnd) {
        CRect rc;
        ::GetWindowRect(hwnd, &rc);
        return rc;
    }
};

} // namespace frame_test
