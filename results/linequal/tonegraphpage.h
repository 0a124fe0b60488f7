// The two-graph per-tone page: an overview over all tones and a zoomed graph
// over a window of (at most) 256 tones, a tone cursor with three readouts
// (tone, kHz, value), six zoom buttons, a click on either graph and the
// Ctrl+Left / Ctrl+Right cursor steps.
//
// A page family builds on it in two steps:
//   1. a ToneGraphFrame: the dialog template and its control ids, the click
//      offsets and the decoder that turns the page's record into a
//      ToneGraphData (scale, curves, readout values; see tonerecords.h);
//   2. a class derived from CToneBarPage (CADSLGraphic + CZoomGraph) or
//      CToneLinePage (CGraphicLine + CZoomGraphLine) whose constructor hands
//      the frame on; nothing else is needed.
// A page with other readouts (x value, several traces) gives a null decoder
// and overrides Decode, ExchangeReadouts and ShowToneValues; legends = false
// when its template has no "Upstream"/"Downstream" labels.
// The frame lays both graphs out in the first placeholder's rectangle, adds
// the curves' points to both, keeps the two windows equal and fills the
// readouts through ToneValueText. Windows never leave tones 0 .. N - 1.
//
// The view steps the cursor of the pages registered with
//   MP_PAGE_CURSOR_STEP(CMyPage, StepToneGraphCursor);
#pragma once

#include "../copper/copperpage.h"
#include "adslgraphic.h"
#include "graphicline.h"
#include "tonerecords.h"
#include "zoomgraph.h"
#include "zoomgraphline.h"

#include <afxwin.h>

#pragma GCC visibility push(default)

// Decodes the page's record (reader over the record; the type word as
// stored, bit 15 included).
typedef ToneGraphData (*ToneDecodeFn)(const CMpRecordReader& record, WORD storedType);

struct ToneGraphFrame {
    UINT templateId;
    int overviewId; // placeholders
    int zoomId;
    int valueId;         // value readout
    bool frequencyLabel; // label 7386 shows the record's x unit
    ToneDecodeFn decode; // null: the page overrides Decode
    bool legends = true; // the template has the "Upstream" / "Downstream" labels
    // What the axes name point i: tone i, as the readouts do, or (pages that
    // read out the index) the index at the frequency of tone i + 1.
    GraphToneNumbering numbering = kToneFromZero;
};

// Tones of the zoomed window.
inline constexpr UINT kToneWindow = 256;

class CToneGraphPage : public CMDlgGraphView {
    DECLARE_DYNAMIC(CToneGraphPage)

public:
    CToneGraphPage(const ToneGraphFrame& frame, CWnd* parent);
    ~CToneGraphPage() override;

    // Ctrl+Left / Ctrl+Right: one tone; the window follows when the cursor
    // leaves it. Nothing happens at the ends or without tones.
    void StepCursorLeft();
    void StepCursorRight();
    // Fills the readout members for tone n (no data exchange): tone, kHz
    // and value, or the page's own readouts.
    virtual void ShowToneValues(UINT n);

    virtual CADSLGraphic& Overview() = 0;
    virtual CZoomGraph& Zoom() = 0;

    UINT GetCursorTone() const { return m_nCursor; }
    const ToneGraphData& GetData() const { return m_data; }

    CStatic m_wndUpstream;
    CStatic m_wndDownstream;
    CString m_strFrequency;
    CString m_strTone;
    CString m_strValue;
    CString m_strFrequencyLabel;

protected:
    // The record's graph (the frame's decoder unless a page has its own).
    virtual ToneGraphData Decode(const CMpRecordReader& record, WORD storedType);
    // Data exchange of the readouts (tone, kHz, value and label 7386).
    virtual void ExchangeReadouts(CDataExchange* pDX);
    // Lays both graphs out for the data in the layout rectangle.
    virtual void LayOut(const RECT& rect) = 0;
    // Adds a point of a series to both graphs.
    virtual void AddPoint(const tagGraphPoint& point, BYTE series) = 0;
    // Puts the zoom graph's cursor on tone n - 1.
    virtual void SetZoomCursor(UINT n) = 0;
    // The overview's series whose values a click on a pixel column of
    // several tones chooses by.
    virtual const GraphSeries* ClickSeries() = 0;

    CWnd& Graph() override { return Overview(); }
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // Paints the page: the overview redrawn, and the zoom graph's legend
    // swatches beside the "Upstream" and "Downstream" labels, which stand
    // on the page outside the zoom graph's window.
    afx_msg void OnPaint();
    void PaintZoomKeys(CDC& dc);

    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnZoomRight();
    afx_msg void OnZoomPageRight();
    afx_msg void OnZoomToEnd();
    afx_msg void OnZoomLeft();
    afx_msg void OnZoomPageLeft();
    afx_msg void OnZoomToStart();
    DECLARE_MESSAGE_MAP()

    ToneGraphFrame m_frame;
    ToneGraphData m_data;
    RECT m_rcOverview{};
    RECT m_rcZoom{};
    UINT m_nCursor = 0;

private:
    bool ClickOverview(CPoint point);
    bool ClickZoom(CPoint point);
    // Shows the window of 256 tones around tone m (m kept 128 tones from
    // either end) on both graphs.
    void CentreWindowOn(UINT m);
    // With fewer tones than a window both graphs show all tones.
    void ClipWindows();
    void SelectTone(UINT t);
};

// The bar form: bits and SNR per tone.
class CToneBarPage : public CToneGraphPage {
    DECLARE_DYNAMIC(CToneBarPage)

public:
    CToneBarPage(const ToneGraphFrame& frame, CWnd* parent) : CToneGraphPage(frame, parent) {}
    CADSLGraphic& Overview() override { return m_wndOverview; }
    CZoomGraph& Zoom() override { return m_wndZoom; }

    CADSLGraphic m_wndOverview;
    CZoomGraph m_wndZoom;

protected:
    void LayOut(const RECT& rect) override;
    void AddPoint(const tagGraphPoint& point, BYTE series) override;
    void SetZoomCursor(UINT n) override;
    const GraphSeries* ClickSeries() override;
};

// The line form: QLN, HLOG, line symmetry (and scope-like curves).
class CToneLinePage : public CToneGraphPage {
    DECLARE_DYNAMIC(CToneLinePage)

public:
    CToneLinePage(const ToneGraphFrame& frame, CWnd* parent) : CToneGraphPage(frame, parent) {}
    CADSLGraphic& Overview() override { return m_wndOverview; }
    CZoomGraph& Zoom() override { return m_wndZoom; }

    CGraphicLine m_wndOverview;
    CZoomGraphLine m_wndZoom;

protected:
    void LayOut(const RECT& rect) override;
    void AddPoint(const tagGraphPoint& point, BYTE series) override;
    void SetZoomCursor(UINT n) override;
    const GraphSeries* ClickSeries() override;
};

// The cursor step the view and the line-pair container call.
void StepToneGraphCursor(CMDlgView* page, int direction);

#pragma GCC visibility pop
