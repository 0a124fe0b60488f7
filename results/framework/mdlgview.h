// CMDlgView: the base of every result page. A page is a modeless child
// dialog inside the result view, made by the page factory for one record of
// a protocol container (or, for the older fixed layout, for the protocol that
// all pages share) and filled in its own OnInitDialog.
//
// Calling order: the factory's creator constructs the page and sets
// m_pRecord, m_pCreateContainer and m_pGroupSlot; the view calls
// SetMeasureProtocol and SetContainer, asks HasData for older protocols, then
// creates the window from m_nTemplateId.
#pragma once

#include <afxwin.h>

#include "mprecord.h"

#include <vector>

#pragma GCC visibility push(default)

class CHmp5;
class CMeasureProtocol;
class CGridCtrl;
class CLabel;

// The view's list of the group's tab entries; only the view reads it.
typedef void* MpGroupSlot;

// A function of the view that rebuilds its pages and refreshes it.
typedef void (*MpViewCallbackFn)(CWnd* view);

// A colour key a page draws itself beside a control: a line from `from` to
// `to` (client coordinates of the page), `width` pixels wide. `nameId` is
// the label that names it; a printout shows that label with the line even
// where the label is one of the controls printing leaves out.
struct MpColourKey {
    POINT from{}, to{};
    COLORREF colour = 0;
    int width = 1;
    int nameId = 0;
};

class CMDlgView : public CDialog {
    DECLARE_DYNAMIC(CMDlgView)

public:
    CMDlgView(UINT nTemplateId, CWnd* pParent);
    ~CMDlgView() override;

    // Virtual operations of the page, in this order.
    virtual BOOL SetContainer(CHmp5* pContainer);
    // Sets the older-layout protocol of every page at once.
    virtual BOOL SetMeasureProtocol(CMeasureProtocol* pProtocol);
    // Whether the page shows anything of an older-layout protocol.
    virtual BOOL HasData(CMeasureProtocol* pProtocol);
    virtual void SetViewCallback(MpViewCallbackFn pfnCallback);

    // The colour keys the page paints itself; printing prints them too.
    virtual std::vector<MpColourKey> GetColourKeys() const { return {}; }

    // The body of the page's record by the version of m_pContainer (byte 4 in
    // version 5, else byte 6); null without a record.
    BYTE* GetRecordBody();
    static BYTE* GetRecordBody(CHmp5* pContainer, tagMpRecord* pRecord);

    // Hides every child window of the page, at every depth.
    void HideAllChildren();
    // Whether the tested ISDN access runs 1TR6 (protocol code 2).
    BOOL IsProtocol1TR6();
    // The OnCommand of pages that ignore the Enter key: IDOK with no control
    // behind it is consumed, everything else goes to CWnd::OnCommand.
    BOOL OnCommandIgnoreEnter(WPARAM wParam, LPARAM lParam);
    // The headline look of pages laid out as a headline and a result line.
    static void StyleResultLabels(CLabel& headline, CLabel& result);

    // Grid forms of the end cause and service state blocks (resultblocks.h).
    static void FillGridEndCause(const BYTE* block, CGridCtrl* grid, int* row);
    static void FillGridServiceState(const BYTE* block, CGridCtrl* grid, int* row, BOOL withName);

    UINT m_nTemplateId;
    tagMpRecord* m_pRecord = nullptr;
    CHmp5* m_pCreateContainer = nullptr;
    MpGroupSlot m_pGroupSlot = nullptr;
    CHmp5* m_pContainer = nullptr;
    static CMeasureProtocol* s_pMeasureProtocol;

protected:
    DECLARE_MESSAGE_MAP()
};

// s := the n single-byte characters at p (ANSI code page), one per byte.
void SetStringFromBytes(CString& s, const void* p, int n);

#pragma GCC visibility pop
