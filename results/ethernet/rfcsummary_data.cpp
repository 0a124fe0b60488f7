/*
 * Shows and exports two kinds of record: a plain run time and a summary of up to two ports with
 * three tests each. A summary is first decoded into an RfcSummary, from which the grid and the CSV
 * are written separately; the run-time record goes through one function that serves both sinks. In
 * either kind a test error block can take the place of the values, and it is checked before any of
 * them is placed.
 */
#include "rfcsummary_data.h"

#include "csvline.h"
#include "rfcvocabulary.h"
#include "spreadsheet.h"

#include <iterator>

namespace {

constexpr size_t kRuntimeError = 4;  // type 357: test error block
constexpr size_t kSummaryError = 29; // type 360
constexpr size_t kSummaryRuntime = 25;
// Each entry holds a state byte, a total and three bytes per test: 2 + 3 * 3 = 11. Two entries
// fill bytes 3 to 24, and the run time follows at 25.
constexpr size_t kFirstSummaryEntry = 3, kSummaryEntrySize = 11;
const LPCWSTR kTestLabels[] = {u"Throughput:", u"Latency:", u"Frame loss:"};

// The first byte of a test error block: 0 says the error stands in.
bool ErrorStandsIn(const CMpRecordReader& r, size_t at) {
    // A record too short for the byte gives an empty optional, which is not equal to 0, so it
    // counts as having no error.
    return RfcByte(r, int(at)) == BYTE(0);
}

EthRows RuntimeRows(const CMpRecordReader& r) {
    return {EthValueRow(u"Total time:", RfcDurationText(r, 0))};
}

// Type 357: the run time, or the test error with exit-status kind 4 on
// screen and 0 in the CSV.
void PlaceRuntime(EthSink& sink) {
    if (!ErrorStandsIn(sink.Record(), kRuntimeError)) {
        sink.Rows(RuntimeRows(sink.Record()));
        return;
    }
    // The same block is handed over twice, and its show value decides which output takes it. That
    // way one function serves both sinks although the error kinds differ.
    EthBlock error{EthBlockKind::TestError, kRuntimeError, EthShow::Screen};
    error.errorKind = 4;
    sink.Block(error);
    error.show = EthShow::Csv;
    error.errorKind = 0;
    sink.Block(error);
}

// The format comes from the caller because grid and CSV put a different number of blanks before
// the verdict. It has to take two integers and a string, in that order.
CString PortTestText(const RfcPortTest& t, LPCWSTR format) {
    CString text;
    text.Format(format, t.passed, t.total, t.ok ? u"OK" : u"FAIL");
    return text;
}

// Also leaves the given cell as the grid's current one, since the colour calls act on that.
void Colour(CSpreadSheet& grid, int row, int column, bool ok) {
    const EthCell look = EthVerdictCell(ok);
    grid.m_nRow = row;
    grid.m_nCol = column;
    grid.SetCellBkColor(look.bkColor);
    grid.SetCellTextColor(look.textColor);
}

// Row 0 holds the port names, row 1 the connection states, and below them comes one row for each
// test that at least one port ran.
void FillPortSummary(const RfcSummary& s, CSpreadSheet& grid) {
    std::vector<int> testRows;
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < s.entries; ++k)
            if (s.ports[k].tests[t].ran) {
                // Maps a grid row to its test. If only latency and frame loss ran, the list is {1,
                // 2}, so row 2 shows test 1 and row 3 shows test 2.
                testRows.push_back(t);
                break;
            }
    grid.SetRowCount(2 + int(testRows.size()));
    grid.SetColumnCount(s.entries + 1);
    grid.SetItemText(1, 0, u"Connection:");
    for (size_t n = 0; n < testRows.size(); ++n)
        grid.SetItemText(2 + int(n), 0, kTestLabels[testRows[n]]);
    for (int k = 0; k < s.entries; ++k) {
        const RfcPortSummary& port = s.ports[k];
        CString header;
        header.Format(u"Port%d", k + 1);
        grid.SetItemText(0, k + 1, header);
        // Kind 0 covers active, unknown and unreadable states, which keep the grid's own colours.
        if (port.stateKind != 0) Colour(grid, 1, k + 1, port.stateKind == 1);
        grid.SetItemText(1, k + 1, port.state);
        for (size_t n = 0; n < testRows.size(); ++n) {
            const RfcPortTest& t = port.tests[testRows[n]];
            if (!t.ran) continue;
            Colour(grid, 2 + int(n), k + 1, t.ok);
            grid.SetItemText(2 + int(n), k + 1, PortTestText(t, u"%d/%d       %s"));
        }
    }
}

// Writes part of a line; the line stays open until a call passes TRUE for newline.
BOOL Piece(HANDLE file, int indent, const CString& text, BOOL newline) {
    return WriteCsvLine(indent, text, CString(), CString(), CString(), CString(), file, newline);
}

// Sink rows and direct writes to the same file alternate here, so the order of the calls is the
// order of the output. An aborted summary gets no result line, unlike the page, which shows
// "Aborted".
BOOL WritePortSummary(const RfcSummary& s, EthCsvSink& sink, HANDLE file) {
    if (s.state == BYTE(2) && s.verdict) sink.Row(EthValueRow(u"Result:", *s.verdict ? u"OK" : u"FAIL"));
    if (!sink.Ok() || !Piece(file, 1, u"Connection:", FALSE)) return FALSE;
    for (int k = 0; k < s.entries; ++k)
        if (!Piece(file, 0, s.ports[k].state, FALSE)) return FALSE;
    if (!Piece(file, 0, CString(), TRUE)) return FALSE;
    for (int t = 0; t < 3; ++t) {
        bool first = true;
        for (int k = 0; k < s.entries; ++k) {
            const RfcPortTest& test = s.ports[k].tests[t];
            if (!test.ran) continue;
            if (first) {
                // The label, and one more separator when the first port
                // that ran the test is not port 1.
                if (!Piece(file, 1, kTestLabels[t], FALSE) || (k > 0 && !Piece(file, 1, CString(), FALSE)))
                    return FALSE;
                first = false;
            }
            if (!Piece(file, 0, PortTestText(test, u"%d/%d     %s"), FALSE)) return FALSE;
        }
        // If no port ran the test, nothing was written and no line may be ended, or an empty one
        // would appear.
        if (!first && !Piece(file, 0, CString(), TRUE)) return FALSE;
    }
    sink.Row(EthValueRow(u"Total time:", s.runtime));
    return sink.Ok();
}

} // namespace

// Reads each field with its own check, so a short record yields a partly filled summary instead of
// a failure.
RfcSummary DecodeRfcSummary(const CMpRecordReader& r) {
    RfcSummary s;
    s.testError = ErrorStandsIn(r, kSummaryError);
    s.state = RfcByte(r, 1);
    s.verdict = RfcByte(r, 2);
    const auto last = RfcByte(r, 0);
    // Byte 0 holds the last port index: 0 means one entry, anything higher two. A missing byte
    // counts as one.
    s.entries = last && *last >= 1 ? 2 : 1;
    for (int k = 0; k < s.entries; ++k) {
        RfcPortSummary& port = s.ports[k];
        const int at = int(kFirstSummaryEntry + kSummaryEntrySize * size_t(k));
        if (const auto state = RfcByte(r, at)) {
            switch (*state) {
            case 0:
            case 3:
                port.state = u"Active";
                break;
            case 1:
                port.state = u"OK";
                port.stateKind = 1;
                break;
            case 2:
            case 4:
                port.state = u"FAIL";
                port.stateKind = 2;
                break;
            default:
                port.state = RfcUnknownValueText();
                break;
            }
        }
        const auto total = RfcByte(r, at + 1);
        for (int t = 0; t < 3; ++t) {
            // For the second port (at = 14) and the third test these are bytes 22, 23 and 24.
            const auto ran = RfcByte(r, at + 2 + 3 * t);
            const auto passed = RfcByte(r, at + 3 + 3 * t);
            const auto count = RfcByte(r, at + 4 + 3 * t);
            RfcPortTest& test = port.tests[t];
            // A test counts as run only when its three bytes and the total
            // are all there.
            test.ran = ran && *ran != 0 && passed && count && total;
            if (!test.ran) continue;
            // The byte read as passed is only the yes/no verdict; the number shown before the
            // slash comes from count.
            test.ok = *passed != 0;
            test.passed = *count;
            test.total = *total;
        }
    }
    s.runtime = RfcDurationText(r, kSummaryRuntime);
    return s;
}

// For a summary without a test error, verdict and runtime are both written through and must point
// to valid objects. The run-time record and the error case leave them alone.
void FillRfcSummary(const tagMpRecord* record, BYTE version, CSpreadSheet& grid, RfcVerdictLabel* verdict,
                    CString* runtime) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const WORD type = EthStoredType(r);
    if (type == RFC_RUNTIME_TYPE) {
        grid.SetItemText(0, 0, u"Parameter");
        grid.SetItemText(0, 1, u"Value");
        grid.SetColWidth(0, 150);
        grid.SetColWidth(1, 367);
        EthGridSink sink(r, &grid);
        PlaceRuntime(sink);
        return;
    }
    if (type != RFC_SUMMARY_TYPE) return;
    grid.SetColWidth(0, 150);
    const RfcSummary s = DecodeRfcSummary(r);
    if (s.testError) {
        EthGridSink sink(r, &grid);
        sink.Block(EthBlock{EthBlockKind::TestError, kSummaryError});
        return;
    }
    FillPortSummary(s, grid);
    if (s.state == BYTE(2) && s.verdict) {
        const EthCell look = EthVerdictCell(*s.verdict != 0);
        *verdict = {look.text, look.bkColor, *s.verdict ? CLR_DEFAULT : look.textColor};
    } else if (s.state == BYTE(1)) {
        // Only the text is set; the label keeps the colours it had.
        verdict->text = u"Aborted";
    }
    *runtime = s.runtime;
}

// The caption is written before the type is looked at, so a record of another type still yields a
// caption and TRUE.
BOOL ExportRfcSummaryCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteEthCsvCaption(file, u"RFC2544 Summary")) return FALSE;
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    EthCsvSink sink(r, file);
    const WORD type = EthStoredType(r);
    if (type == RFC_RUNTIME_TYPE) {
        PlaceRuntime(sink);
        return sink.Ok();
    }
    if (type != RFC_SUMMARY_TYPE) return TRUE;
    const RfcSummary s = DecodeRfcSummary(r);
    if (s.testError) {
        sink.Block(EthBlock{EthBlockKind::TestError, kSummaryError});
        return sink.Ok();
    }
    return WritePortSummary(s, sink, file);
}
