// Rows of the Ethernet result pages, written once and placed twice: a row
// writer yields label/value rows and the shared result blocks it needs, and
// a grid sink puts them into a page's grid while a CSV sink writes them as
// lines. What differs between screen and CSV (rows or blocks only one of
// them shows, the decimal comma, the screen's VLAN-less port blocks) is said
// on the row or block, and each sink places what is meant for it.
#pragma once

#include "afx.h"
#include "mprecord.h"

#include <utility>
#include <vector>

#pragma GCC visibility push(default)

class CSpreadSheet;

enum class EthShow { Both, Screen, Csv };

struct EthCell {
    EthCell() = default;
    EthCell(const CString& text, const CString& unit = CString(), bool decimal = false)
        : text(text), unit(unit), decimal(decimal) {}

    CString text;
    // A unit of its own CSV column; on screen it follows the text after a
    // blank.
    CString unit;
    // A number with a decimal point, which a decimal-comma CSV writes with a
    // comma.
    bool decimal = false;
    COLORREF textColor = CLR_DEFAULT;
    COLORREF bkColor = CLR_DEFAULT;
};

struct EthRow {
    EthRow() = default;
    EthRow(const CString& label, std::vector<EthCell> cells, EthShow show = EthShow::Both)
        : label(label), cells(std::move(cells)), show(show) {}

    CString label;
    std::vector<EthCell> cells;
    EthShow show = EthShow::Both;
};
using EthRows = std::vector<EthRow>;

// A row of one plain value.
EthRow EthValueRow(const CString& label, const CString& value, EthShow show = EthShow::Both);

// The shared result blocks (resultblocks.h) at a body offset.
enum class EthBlockKind {
    VlanSettings, // prefix: "L2 - " on screen
    VlanTag,      // the 4-byte tag of the oldest set-up
    Dhcpv6Basic,
    Dhcpv6Settings,
    BgpSettings,    // prefix: "L3 - " on screen
    PortSettings,   // 58 bytes; gatewayType: with its gateway-type row
    PortSettingsV4, // 41 bytes
    TestError,      // errorKind: the exit-status table
};
struct EthBlock {
    EthBlock(EthBlockKind kind, size_t offset, EthShow show = EthShow::Both)
        : kind(kind), offset(offset), show(show) {}

    EthBlockKind kind;
    size_t offset = 0;
    EthShow show = EthShow::Both;
    bool prefix = false;
    bool ownPort = true;
    bool gatewayType = false;
    bool screenWithoutVlan = false; // port blocks: shown as if no VLAN were set
    BYTE errorKind = 0;
};

class EthSink {
public:
    explicit EthSink(const CMpRecordReader& record) : m_record(record) {}
    virtual ~EthSink() = default;
    EthSink(const EthSink&) = delete;
    EthSink& operator=(const EthSink&) = delete;

    virtual void Rows(const EthRows& rows) = 0;
    virtual void Block(const EthBlock& block) = 0;
    void Row(const EthRow& row) { Rows({row}); }

    const CMpRecordReader& Record() const { return m_record; }
    // FALSE once a write failed; later writes are not attempted.
    BOOL Ok() const { return m_ok; }

protected:
    const CMpRecordReader& m_record;
    BOOL m_ok = TRUE;
};

// Places rows at the grid's row counter: label in column 0, cells from
// column 1, the grid grown as rows come. Colours are set through the
// grid's current cell, which stays on the last coloured cell.
class EthGridSink : public EthSink {
public:
    // The counter starts at the grid's row count.
    EthGridSink(const CMpRecordReader& record, CSpreadSheet* grid);
    void Rows(const EthRows& rows) override;
    void Block(const EthBlock& block) override;
    int NextRow() const { return m_nRow; }

private:
    CSpreadSheet* m_pGrid;
    int m_nRow;
};

// Writes rows as CSV lines with one leading separator: the label, then per
// cell its text and its unit column; empty columns close up.
class EthCsvSink : public EthSink {
public:
    EthCsvSink(const CMpRecordReader& record, HANDLE file, bool decimalComma = false);
    void Rows(const EthRows& rows) override;
    void Block(const EthBlock& block) override;
    // Writes columns as one line (indent 1), in pieces of five.
    BOOL Line(const std::vector<CString>& columns);

private:
    HANDLE m_hFile;
    bool m_bDecimalComma;
};

// A caption line written directly: the text, ";" and a line feed.
BOOL WriteEthCsvCaption(HANDLE file, const CString& caption);

#pragma GCC visibility pop

#pragma GCC visibility push(default)
// The record's type word as stored, bit 15 included, which the pages
// compare (a flagged record matches none of their types).
WORD EthStoredType(const CMpRecordReader& record);
// The verdict colours: "OK" black on green, "FAIL" white on red.
EthCell EthVerdictCell(bool ok);
#pragma GCC visibility pop
