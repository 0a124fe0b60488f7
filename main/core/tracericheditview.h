// CTraceRichEditView: the decode pane of a trace window. It decodes the
// selected record with the category mask the user chose (title lines, hex
// dump, layer-2 and layer-3 detail levels), keeps its settings per window
// set ("TREV_" values) and decodes records into plain text for the filter's
// text criterion and for searching.
#pragma once

#include "binders.h"
#include "decodedisplay.h"
#include "decodetext.h"
#include "graphtrace.h"
#include "strace.h"

#include <afxext.h>
#include <afxwin.h>

#include <vector>

class CChildFrame;
class CTraceMDIDoc;

class CTraceRichEditView : public CRichEditView, public CGraphDecodeTarget {
    DECLARE_DYNCREATE(CTraceRichEditView)

public:
    static constexpr DWORD kDefaultMask = DCAT_TEXT | DCAT_HEADER | DCAT_HEX | DCAT_L2_BITS | DCAT_L3_BITS;
    static constexpr DWORD kDefaultBufferSize = 4096;
    static constexpr DWORD kMaxBufferSize = 0x20000;
    static constexpr DWORD kNoRecord = 0xFFFFFFFF;
    // The hidden control the decodings are printed through.
    static constexpr int kPrintTextId = 1008;
    // The categories of each level group.
    static constexpr DWORD kL2Group = DCAT_L2 | DCAT_L2_BITS;
    static constexpr DWORD kL3Group = DCAT_L3 | DCAT_IE | DCAT_IE_HEX | DCAT_L3_BITS;

    CTraceRichEditView();
    ~CTraceRichEditView() override;

    CTraceMDIDoc* GetDocument() const;
    CChildFrame* TraceWindow() const;

    // ---- categories ----
    DWORD GetDecodeMask() const { return m_dwDecodeMask; }
    void SetDecodeMask(DWORD dwMask) { m_dwDecodeMask = dwMask; }
    // The stored mask with the levels it implies.
    DWORD EffectiveMask() const;
    // Clears the group's bits; sets dwLevel unless it was set before (so
    // choosing the active level switches the layer's detail off). Then
    // shows the current record again.
    void SetLevel(DWORD dwLevel, DWORD dwGroup);
    void ToggleCategory(DWORD dwBit);
    BOOL IsSegmented() const { return m_bSegmented; }
    void SetSegmented(BOOL bOn) { m_bSegmented = bOn; }

    // ---- decoding ----
    // Decodes record n of the document and shows it; FALSE when it cannot.
    BOOL ShowRecord(DWORD nRecord) override;
    // Decodes the record with the device entry given (by default the
    // document's entry of its device) and shows it.
    BOOL ShowDecoded(const _STRACE* pRecord, const _STraceDevice* pDevice = nullptr);
    // Shows the current record again while the pane is visible.
    void Refresh();
    // Forgets the current record and empties the pane.
    void ClearDecode();
    DWORD CurrentRecord() const { return m_dwCurrent; }
    UINT GetShownRecord() override { return m_dwCurrent; }
    // The record decoded into one wide text (entries' texts, no line ends,
    // no separators) handed to pfn; FALSE when nothing could be decoded.
    BOOL DecodeForSearch(const _STRACE* pRecord, PFN_DECODED_TEXT pfn, void* pContext, DWORD dwMask);
    // The entries of the last decoding.
    const CDecodeBuffer& Output() const { return m_out; }

    // ---- export and printing ----
    // Writes the decodings of the records (1-based; null: the whole trace)
    // to a text file the user names.
    BOOL ExportText(const std::vector<DWORD>* list);
    // Prints the decodings of the records on the printer with the segmented
    // option given; the pane's own text stays as it is.
    BOOL PrintDecode(HDC hdc, const std::vector<DWORD>* list, BOOL bSegmented);
    // How the pane decodes: its mask, its window's protocol and direction table.
    DecodeTextOptions PaneOptions() const;

    // ---- settings ----
    DWORD OutputSize() const { return m_dwOutSize; }
    DWORD SearchTextSize() const { return m_dwStrOutSize; }
    // Reads (bWrite FALSE) or writes the "TREV_" values at the storage's
    // current key.
    void ExchangeSettings(class CRegStorage& reg, BOOL bWrite);

    // The direction flags of a device in the trace window's direction
    // table (bytes 0, 1 and 3 of the id), else 0.
    DWORD DirectionFlags(DEVICE_ID id) const;

    // ---- menu ----
    // While the pane is enlarged its menu ends with the trace window's
    // layout commands, the way back to the table among them.
    void ShowLayoutCommands(BOOL bShow);
    BOOL HasLayoutCommands() const { return m_bLayoutCommands; }

protected:
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // Puts the decoded entries into the control.
    virtual void StreamDecoded();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSaveLayout(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLoadLayout(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetToolbar(WPARAM, LPARAM);
    afx_msg LRESULT OnViewMenu(WPARAM, LPARAM);
    afx_msg void OnToggleHeader();
    afx_msg void OnToggleHex();
    afx_msg BOOL OnLevel(UINT nID);
    afx_msg void OnUpdateCategory(CCmdUI* pCmdUI);
    afx_msg void OnManualInput();
    afx_msg void OnWordWrap();
    afx_msg void OnUpdateWordWrap(CCmdUI* pCmdUI);
    afx_msg void OnExportCurrent();
    afx_msg void OnPrintCurrent();
    afx_msg void OnUpdatePrintCurrent(CCmdUI* pCmdUI);
    afx_msg LRESULT OnPrintAborted(WPARAM wParam, LPARAM lParam);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    CDecodeBuffer m_out;
    DWORD m_dwOutSize = kDefaultBufferSize;
    DWORD m_dwStrOutSize = kDefaultBufferSize;
    CMenu m_menu;
    BOOL m_bLayoutCommands = FALSE;
    DWORD m_dwDecodeMask = kDefaultMask;
    BOOL m_bSegmented = FALSE;
    DWORD m_dwCurrent = kNoRecord;
};
