// The two containers of the "Line Result" group whose tabs hold further
// pages: CVdslEx2, the pages of one line pair of a VDSL2 or G.fast protocol,
// and CTraceEx, the text and graphic traces of a protocol.
//
// The framework's creators (CreateLinePairPage, CreateTracePage) make the
// container on a protocol's (and pair's) first record and append {title,
// page} for every record to the container's entry list; the container adds
// one tab per entry in its dialog initialisation and owns the pages from
// then on. When it goes, every page is deleted once and its cells are
// emptied, so that the slot comes free for later protocols.
#pragma once

#include "mppaircontainers.h"
#include "pages/parcontainers.h"

#pragma GCC visibility push(default)

class CXdslTabContainer : public CMpTabContainer {
    DECLARE_DYNAMIC(CXdslTabContainer)

public:
    explicit CXdslTabContainer(CWnd* pParent);
    // The page shown, null until a tab is selected.
    CMDlgView* ShownPage() const { return m_pActivePage; }

protected:
    // The framework's entry list of this container, or null when its cell
    // no longer holds this container.
    virtual CArray<TABCTRL_DLG_TYPE, TABCTRL_DLG_TYPE&>* EntryList() = 0;
    virtual CString EntryTitle(const TABCTRL_DLG_TYPE& entry);
    // Takes every listed page into the owned pages (once) and empties the
    // list; the derived destructors call it before they free their cells.
    void AdoptEntries();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};

class CVdslEx2 : public CXdslTabContainer {
    DECLARE_DYNAMIC(CVdslEx2)

public:
    explicit CVdslEx2(CWnd* pParent);
    ~CVdslEx2() override;
    // Ctrl+Left and Ctrl+Right step the shown page's tone cursor (consumed
    // even when the page has no cursor); the rest goes to the parent.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    WORD GetShownPageType() const;
    void StepCursorLeft();
    void StepCursorRight();

protected:
    CArray<TABCTRL_DLG_TYPE, TABCTRL_DLG_TYPE&>* EntryList() override;

private:
    void StepCursor(int direction);
};

class CTraceEx : public CXdslTabContainer {
    DECLARE_DYNAMIC(CTraceEx)

public:
    explicit CTraceEx(CWnd* pParent);
    // Releases the protocol's trace slot.
    ~CTraceEx() override;
    // Ctrl+Left and Ctrl+Right are swallowed; the rest goes to the parent.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    CArray<TABCTRL_DLG_TYPE, TABCTRL_DLG_TYPE&>* EntryList() override;
    CString EntryTitle(const TABCTRL_DLG_TYPE& entry) override;
};

#pragma GCC visibility pop
