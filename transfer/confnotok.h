// The report of configuration blocks that were not taken: the tester's
// refusal report after a write (mode 1) or the converter's list of blocks
// it set to default values (mode 2). A short notice offers the details: the
// counts and one line per block.
//
//   CInfoConfNotOk notice(this);
//   notice.DoModal(refusal, nullptr); // 0 at once when both are null
#pragma once

#include "configpacket.h"

#include <afxwin.h>

#include <array>
#include <vector>

#define IDD_CONF_NOT_OK 271
#define IDD_CONF_INFO_NOT_OK 280
#define CONFIG_REFUSAL_WORDS 50

enum : int {
    IDC_NOTOK_LIST = 1163,
    IDC_NOTOK_MORE_REFUSED = 1292,
    IDC_NOTOK_ACCEPTED = 1397,
    IDC_NOTOK_REFUSED = 1398,
    IDC_NOTOK_CONVERTED_TEXT = 1401,
    IDC_NOTOK_REFUSED_TEXT = 1402,
    IDC_NOTOK_ACCEPTED_LABEL = 1403,
    IDC_NOTOK_REFUSED_LABEL = 1404,
    IDC_NOTOK_DETAILS = 1414,
};

// The lines of a refusal report (108 bytes): the words from offset 3 up to
// the count at offset 2 and at most 50; a container id takes the next word
// as its sub-block id, and a sub-block of a container is listed once.
std::vector<CString> RefusalReportLines(const BYTE* report);
// The lines of a conversion report of `entries` 8-byte entries (an all-zero
// entry ends it); blocks without a setting of their own give no line.
std::vector<CString> ConversionReportLines(const BYTE* report, size_t entries);

// Holds what both dialogs show.
struct NotOkReport {
    int mode = 0; // 1 refusal, 2 conversion
    std::array<BYTE, CONFIG_REFUSAL_REPORT> refusal{};
    const BYTE* conversion = nullptr;
    size_t conversionEntries = 0;
    // From the two arguments of DoModal; false when both are null.
    bool Take(const BYTE* refusalReport, const BYTE* conversionReport, size_t entries);
};

class CConfNotOk : public CDialog {
public:
    explicit CConfNotOk(CWnd* parent = nullptr) : CDialog(IDD_CONF_NOT_OK, parent) {}
    // conversionReport holds `entries` entries.
    INT_PTR DoModal(const BYTE* refusalReport, const BYTE* conversionReport, size_t entries = 0);

protected:
    BOOL OnInitDialog() override;

private:
    NotOkReport m_report;
};

class CInfoConfNotOk : public CDialog {
public:
    explicit CInfoConfNotOk(CWnd* parent = nullptr) : CDialog(IDD_CONF_INFO_NOT_OK, parent) {}
    INT_PTR DoModal(const BYTE* refusalReport, const BYTE* conversionReport, size_t entries = 0);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    NotOkReport m_report;
};
