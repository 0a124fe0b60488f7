// CChildFrame: the MDI child frame of a trace (its split panes come with the
// child frame's own work).
#pragma once

#include <afxwin.h>

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)

public:
    CChildFrame() = default;
};
