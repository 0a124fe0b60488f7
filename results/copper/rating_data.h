// Decoding of the Kelvane rating (record type 214): the overall verdict for
// the value label, the grid of the single verdicts (codes 2 and above) and
// the CSV section (every entry).
#pragma once

#include "../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr WORD MP_KEL_RATING_TYPE = 214;

// Text and colours of a rating code; CLR_DEFAULT keeps the control's own.
struct KelRatingLook {
    CString text;
    COLORREF labelBk = CLR_DEFAULT, labelText = CLR_DEFAULT;
    COLORREF cellBk = CLR_DEFAULT, cellText = CLR_DEFAULT;
};
KelRatingLook KelRatingOf(int code);

struct KelRatingView {
    bool hasOverall = false; // the record is a 214 holding its overall code
    KelRatingLook overall;
    IsdnGrid grid; // header row "Test:", "Rating:", then the shown entries
};
// Entries are limited to the pairs the body holds.
KelRatingView DecodeKelRating(const CMpRecordReader& record);

BOOL ExportKelRatingCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
