// End cause, test status header and service state blocks.
#include "resultblocks.h"

#include "errortexts.h"
#include "mdlgview.h"
#include "resultblocks_out.h"

namespace {

// The cause, origin and state codes are also positions in the id tables below: cause 2 is "Error"
// in kCauses, origin 7 "Service" in kOrigins, state 6 "Active" and 10 "Error" in kStates. A
// reordered table needs these changed with it.
constexpr BYTE kCauseError = 2;
constexpr BYTE kOriginService = 7;
constexpr BYTE kStateActive = 6;
constexpr BYTE kStateError = 10;
// This exit code has a 16-bit number behind it in the header, which TestError shows in a row of
// its own.
constexpr BYTE kExitWithNumber = 8;

void EndCause(const BYTE* b, MpBlockOut& out) {
    static const UINT kCauses[] = {5362, 5363, 5364};
    static const UINT kOrigins[] = {5020, 5021, 5022, 5023, 5024, 5025, 5026, 5027, 5028};
    // Leaves one row, enough for the cause; the origin gets its own from Grow below.
    out.Cut();
    out.Put(5361, MpBlockText(kCauses, b[0]));
    // The grid tells the origin only of an error.
    if (out.IsGrid() && b[0] != kCauseError) return;
    out.Grow(1);
    out.Put(5365, MpBlockText(kOrigins, b[1]));
}

CString ExitStatusText(BYTE kind, BYTE code) {
    CErrors errors;
    // The kind chooses which set of texts the code is read from, so the same code means different
    // things for different kinds. Kind 0 and those above 6 take the PPP texts.
    switch (kind) {
    case 1:
        return errors.GetPingErrorText(code);
    case 2:
        return errors.GetTracerouteErrorText(code);
    case 3:
        return errors.GetDownloadErrorText(code);
    case 4:
        return errors.GetTestConfigErrorText(code);
    case 5:
        return errors.GetConfigCheckText(code);
    case 6:
        return errors.GetServerStatusText(code);
    default:
        return errors.GetPppExitText(code);
    }
}

void TestError(const BYTE* h, BYTE kind, MpBlockOut& out) {
    // The two parts are independent: h[3] is an error code, h[4] only tells whether the exit code
    // in h[5] counts. With both zero nothing is written and the counter stays.
    if (h[3]) {
        out.Cut();
        out.Put(59561, CErrors().GetResultErrorText(h[3]));
    }
    if (h[4]) {
        out.Grow(1);
        out.Put(7259, ExitStatusText(kind, h[5]));
        if (h[5] == kExitWithNumber) {
            CString number;
            number.Format(u"%d", MpGetWord(h + 6));
            out.Grow(1);
            out.Put(993, number);
        }
    }
}

// Byte 0 is the service, byte 1 the state, bytes 2 to 5 the time, bytes 6 and 7 an end cause block
// and byte 8 the error. The state decides which of the later bytes are read; states other than
// active and error give just the state row.
void ServiceStateRows(const BYTE* b, BOOL withName, MpBlockOut& out) {
    static const UINT kServices[] = {5030, 5031, 5032, 5033, 5034, 5035, 5036, 5037, 5038};
    static const UINT kStates[] = {5082, 5083, 5084, 5085, 5086, 5087, 5088, 5089, 5090, 5091, 5092};
    static const UINT kErrors[] = {5354, 5355, 5356, 5357, 5358, 5359, 5360,
                                   5701, 5702, 5703, 5704, 6350, 7353};
    out.Cut();
    if (withName) {
        out.Put(5029, MpBlockText(kServices, b[0]));
        out.Grow(1);
    }
    out.Put(5350, MpBlockText(kStates, b[1]));
    if (b[1] == kStateActive) {
        CString time;
        // The word comes first and is not padded: a word of 26 with b[3] = 5 and b[2] = 9 gives
        // "26:05:09".
        time.Format(u"%d:%.2d:%.2d", MpGetWord(b + 4), b[3], b[2]);
        out.Grow(1);
        out.Put(60235, time);
    } else if (b[1] == kStateError) {
        const BYTE* cause = b + 6;
        // No Grow is needed before this, as EndCause makes its own first row with Cut: with the
        // state on row 3 the counter is 4 and the grid gets 5 rows.
        EndCause(cause, out);
        // The grid shows the error text only when the origin is the service, while the CSV file
        // gets it for every error cause.
        bool errorRow = cause[0] == kCauseError && (!out.IsGrid() || cause[1] == kOriginService);
        if (errorRow) {
            out.Grow(1);
            out.Put(5353, MpBlockText(kErrors, b[8]));
        }
    }
}

} // namespace

void CMDlgView::FillGridEndCause(const BYTE* block, CGridCtrl* grid, int* row) {
    if (!block) return;
    MpBlockOut out = MpBlockOut::Grid(grid, row);
    EndCause(block, out);
}

void CMDlgView::FillGridServiceState(const BYTE* block, CGridCtrl* grid, int* row, BOOL withName) {
    if (!block) return;
    MpBlockOut out = MpBlockOut::Grid(grid, row);
    ServiceStateRows(block, withName, out);
}

BOOL WriteCsvEndCause(const BYTE* block, HANDLE file) {
    // A block that is not there counts as written, so an export goes on without a line for it.
    if (!block) return TRUE;
    MpBlockOut out = MpBlockOut::Csv(file);
    EndCause(block, out);
    return out.ok;
}

BOOL WriteCsvServiceState(const BYTE* block, HANDLE file, BOOL withName) {
    if (!block) return TRUE;
    MpBlockOut out = MpBlockOut::Csv(file);
    ServiceStateRows(block, withName, out);
    return out.ok;
}

void FillGridTestError(const BYTE* header, CGridCtrl* grid, int* row, BYTE kind) {
    if (!header) return;
    MpBlockOut out = MpBlockOut::Grid(grid, row);
    TestError(header, kind, out);
}

BOOL WriteCsvTestError(const BYTE* header, HANDLE file, BYTE kind) {
    if (!header) return TRUE;
    MpBlockOut out = MpBlockOut::Csv(file);
    TestError(header, kind, out);
    return out.ok;
}

void FillGridEndCause(const CMpRecordReader& r, size_t offset, CGridCtrl* grid, int* row) {
    // MpBlockAt gives null for a record too short to hold the block, and the call then leaves grid
    // and counter as they are. The other record overloads rely on the same null check.
    CMDlgView::FillGridEndCause(MpBlockAt(r, offset, MP_END_CAUSE_BLOCK), grid, row);
}
BOOL WriteCsvEndCause(const CMpRecordReader& r, size_t offset, HANDLE file) {
    return WriteCsvEndCause(MpBlockAt(r, offset, MP_END_CAUSE_BLOCK), file);
}
void FillGridServiceState(const CMpRecordReader& r, size_t offset, CGridCtrl* grid, int* row, BOOL withName) {
    CMDlgView::FillGridServiceState(MpBlockAt(r, offset, MP_SERVICE_STATE_BLOCK), grid, row, withName);
}
BOOL WriteCsvServiceState(const CMpRecordReader& r, size_t offset, HANDLE file, BOOL withName) {
    return WriteCsvServiceState(MpBlockAt(r, offset, MP_SERVICE_STATE_BLOCK), file, withName);
}
void FillGridTestError(const CMpRecordReader& r, size_t offset, CGridCtrl* grid, int* row, BYTE kind) {
    FillGridTestError(MpBlockAt(r, offset, MP_TEST_STATUS_HEADER), grid, row, kind);
}
BOOL WriteCsvTestError(const CMpRecordReader& r, size_t offset, HANDLE file, BYTE kind) {
    return WriteCsvTestError(MpBlockAt(r, offset, MP_TEST_STATUS_HEADER), file, kind);
}
