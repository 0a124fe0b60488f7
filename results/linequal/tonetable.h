// The columns the per-tone records add to the tone table of the CSV export.
//
// Line-qualification records write exactly their c tones when the table has
// at least c lines, else their heading only; VDSL records are cut to the
// table's lines. Every line gets the same number of fields (";" alone where
// a record has no value for the tone), so columns stay aligned.
#pragma once

#include "mptonetable.h"
#include "mptypes.h"
#include "tonerecords.h"

#include <initializer_list>

#pragma GCC visibility push(default)

// Appends the text of one raw value in the tone table ("-" for no value),
// with a decimal comma. decimals and divisor serve the signed
// line-qualification values (value = raw / divisor); the other encodings
// have fixed formats.
void AppendToneTableText(CMpToneField& field, ToneEncoding encoding, UINT raw, int decimals = 2,
                         float divisor = 100.0f);

// Appends the columns of value areas (one or three: minimum, current,
// maximum) of a record: heading as given (three headings joined by ";"),
// each area's value k on the group's tones k x g .. k x g + g - 1 of the
// first tones lines.
BOOL AppendToneColumns(CMpToneTable& table, const CString& heading, const CMpRecordReader& record,
                       ToneEncoding encoding, std::initializer_list<size_t> areas, UINT group, UINT tones);

// The three SNR columns (minimum, current, maximum) of 16-bit (Snr16) or
// 8-bit (Snr8) values, for the VDSL and G.fast SNR records.
BOOL AppendSnrToneColumns(CMpToneTable& table, const CString& heading, const CMpRecordReader& record,
                          size_t minimumAt, size_t currentAt, size_t maximumAt, UINT group, UINT tones,
                          ToneEncoding width);

// The columns of one record (whole, as stored; version of its container).
// Adds nothing for a record of another type of page or a flagged record.
BOOL AppendRecordToneColumns(TonePage page, CMpToneTable& table, const BYTE* record, BYTE version);

// The tones a record fills in the tone table, as many as its page draws; 0
// for a record of another type of page or a flagged record.
UINT RecordToneLines(TonePage page, const BYTE* record, BYTE version);

// The tone-table export of a page's records (MpCsvExportFn): the column on
// a tone-table target; in the count pass the tone count raised to the
// record's tones (MpRaiseToneCount). A file target gets nothing.
BOOL ExportToneColumns(TonePage page, const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                       int* toneCount);

template <TonePage P>
BOOL ExportToneCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return ExportToneColumns(P, target, record, container, toneCount);
}

#pragma GCC visibility pop
