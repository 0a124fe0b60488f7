// The ISDN pages in the framework's test host: protocol files written byte
// by byte, opened through the library loaded by name, tabs selected as a
// user selects them, controls read by id and the CSV read back.
#pragma once

#include "viewer_host.h"

#include "spreadsheet.h"

#include <string>
#include <vector>

namespace isdntest {

using viewerhost::Bytes;

// A record of the version's layout (line 0 in version 6).
Bytes Rec(int version, WORD type, const Bytes& body);
// A body: its type code, then the bytes given.
Bytes Body(BYTE type, const Bytes& rest);
// Big-endian fields for flagged records.
void PutBigW(Bytes& b, size_t at, WORD v);
void PutBigD(Bytes& b, size_t at, DWORD v);
void PutLittleW(Bytes& b, size_t at, WORD v);
void PutLittleD(Bytes& b, size_t at, DWORD v);

// An older protocol file: four customer and four installer lines, then the
// image of header format 2 or 3 (device 5, firmware 1.2, a date) with the
// fixed parts the test gives.
struct OldHeaderParts {
    BYTE format = 2;
    Bytes numbers;  // 52 bytes, or none
    Bytes access;   // 4 bytes
    Bytes voltages; // 12 bytes
    Bytes services; // count, then entries
    Bytes features; // count, then entries
    Bytes bert;     // 35 bytes
    Bytes x31;      // 6 bytes
    Bytes cfStates; // the rest of the image
    size_t imageSize = 413;
};
Bytes OldProtocolFile(const OldHeaderParts& parts);

// CSV text of the export from the title line of the section on.
std::u16string CsvSection(const std::u16string& csv, const std::u16string& title);

class IsdnPages : public viewerhost::ViewerHost {
protected:
    void SetUp() override;

    CMeasProtView* OpenProtocol(int version, const std::vector<Bytes>& records);
    CMeasProtView* OpenFile(const Bytes& file);
    // Selects the tab with that text (the n-th of that text) as a click
    // does; the page shown, or null.
    CMDlgView* SelectTab(const std::u16string& title, int nth = 0);
    CString Text(int id) const;
    bool Visible(int id) const;
    CSpreadSheet* Grid(int id) const;
    std::u16string ExportCsv();

    CMeasProtDoc* doc = nullptr;
    CMeasProtView* view = nullptr;
    int files = 0;
};

// Grid contents for comparisons.
std::vector<std::vector<std::u16string>> GridTexts(CSpreadSheet* grid);

} // namespace isdntest
