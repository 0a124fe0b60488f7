// CFrameWnd: the window around views (a program's main window, an MDI
// child), with its menu, accelerators, title and the active view.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/afxres.h"
#include "mfc/bars_styles.h"
#include "mfc/coll_list.h"
#include "mfc/wnd.h"

class CDocument;
class CDocTemplate;
class CControlBar;
class CView;

// What a frame being made from a template needs to make its view.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// What WM_SIZEPARENT carries (lParam) to each bar while a window lays out
// its bars: the bar takes its room from rect (or, with hDWP null, only
// reports it in sizeTotal).
struct AFX_SIZEPARENTPARAMS {
    HDWP hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

// RepositionBars of a window: each child whose id is in nIDFirst..nIDLast
// takes its room through WM_SIZEPARENT, in z-order; the child nIDLeftOver
// gets what is left. nFlag reposDefault moves them, reposQuery only puts
// the rest into lpRectParam, reposExtra first insets the client area by
// lpRectParam.
enum { reposDefault = 0, reposQuery = 1, reposExtra = 2 };
void AFXAPI AfxRepositionBars(CWnd* pWnd, UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver,
                              UINT nFlag = reposDefault, LPRECT lpRectParam = nullptr,
                              LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);

// Frame styles (in the window style's low bits).
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Makes the frame from the resources of nIDResource: the menu, the
    // accelerators and the title (the first part of the string).
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    // ---- views and documents ----
    virtual CView* GetActiveView() const;
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame();
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);

    // ---- layout, title, menu ----
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
    virtual HACCEL GetDefaultAccelerator();
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }
    // Shows the prompt of a command (its string resource up to '\n') in the
    // status bar; 0 puts the idle message back.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    CWnd* GetMessageBar();

    // ---- control bars ----
    // Sides bars may dock at (CBRS_ALIGN_*).
    void EnableDocking(DWORD dwDockStyle);
    // Docks the bar at a side (AFX_IDW_DOCKBAR_TOP...; 0: the first side
    // both allow), out of a mini frame when it floated.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    // Puts the bar in a mini frame of its own at point (screen).
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID);
    // The frame's bars' places (side, row, position, floating point) and
    // visibility, in the application's profile under "<name>-Summary" and
    // "<name>-Bar<n>"; LoadBarState puts each bar back where it was.
    void SaveBarState(LPCTSTR lpszProfileName) const;
    void LoadBarState(LPCTSTR lpszProfileName);
    DWORD m_dwDockStyle;

    void BeginModalState();
    void EndModalState();
    BOOL InModalState() const { return m_cModalStack > 0; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override; // frames delete themselves
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);

    HMENU m_hMenuDefault; // the menu the frame was loaded with
    HACCEL m_hAccelTable;
    UINT m_nIDHelp;
    int m_nWindow; // the frame's number when a document has several (":2"), -1 for none
    UINT m_nIdleFlags;
    BOOL m_bAutoMenuEnable;
    CString m_strTitle;
    CView* m_pViewActive;
    int m_cModalStack;
    CPtrList m_listControlBars;
    UINT m_nIDTracking, m_nIDLastMessage;

    enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
    void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
    void DelayRecalcLayout(BOOL bNotify = TRUE) { m_nIdleFlags |= (idleLayout | (bNotify ? idleNotify : 0)); }

protected:
    BOOL OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
    friend class CView;
    friend class CMDIFrameWnd;
    friend class CMDIChildWnd;
};

#pragma GCC visibility pop
