// The IPTV test page (types 68, 82, 116, 152, 260 and the VoD test 304:
// configuration, result and totals grids) and the basic IPTV test page
// (172, 262), and the stream page (69, 81, 310).
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

// The base class holds the configuration and result grids; this class adds the totals grid and
// decodes the record a second time to fill it.
class CIpTv : public CIpTwoGridPage {
public:
    explicit CIpTv(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    // Has one heading row, and a second row only if the decoder returns totals.
    CSpreadSheet m_gridTotals;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

// Derives from the plain view, not from a grid page base, because its stream table changes its
// column count with the record type.
class CIpTvStream : public CMDlgView {
public:
    explicit CIpTvStream(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    // Eight columns, or nine when the record has continuity errors for each stream.
    CSpreadSheet m_gridPids;
    CSpreadSheet m_gridErrors;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

// The constructor gives the base class the decoder, so only the export is added here.
class CIpTvInfo : public CIpOneGridPage {
public:
    explicit CIpTvInfo(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

class CIpTvPackets : public CIpOneGridPage {
public:
    explicit CIpTvPackets(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

// Fills its four grids from a single decoding of the record.
class CIpTvScan : public CMDlgView {
public:
    explicit CIpTvScan(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridParameters;
    CSpreadSheet m_gridChannels;
    // Shows the results for each channel or, for a failed scan, the test error.
    CSpreadSheet m_gridResults;
    // Hidden when none of the three summary times was measured.
    CSpreadSheet m_gridZapping;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CIpTvBasic : public CIpOneGridPage {
public:
    explicit CIpTvBasic(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

#pragma GCC visibility pop
