// The per-tone pages drawn as a line over the tones: HLOG (147) and QLN
// (110, 150). One frame lays the line graph out, fills graph, grid and
// averages and exports the tone-table column; the two pages give their
// kind, template and labels.
#pragma once

#include "graphicline.h"
#include "tonecontents_data.h"
#include "tonepage.h"

#pragma GCC visibility push(default)

class CAdslLineTonePage : public CAdslTonePage {
public:
    CAdslLineTonePage(UINT templateId, AdslToneKind kind, CWnd* pParent);

    CGraphicLine m_Graph;
    CString m_strAvgDs1, m_strAvgDs2;

protected:
    CADSLGraphic& Graph() override { return m_Graph; }
    void MoveGraphCursor(UINT tone) override { m_Graph.SetCursorTone(tone); }
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The texts only one kind has.
    virtual void TakeTexts(const AdslToneContents&) {}

private:
    AdslToneKind m_kind;
};

class CAdslHlogGraph : public CAdslLineTonePage {
public:
    explicit CAdslHlogGraph(CWnd* pParent);

    CString m_strAvgUs, m_strDsLabel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void TakeTexts(const AdslToneContents& contents) override;
};

class CAdslQlnGraph : public CAdslLineTonePage {
public:
    explicit CAdslQlnGraph(CWnd* pParent);
};

#pragma GCC visibility pop
