// The PON identifier block (18 bytes: a flag, then 17 bytes read by the PON
// ID format) as rows: one "PON ID:" row in hexadecimal (flag 0 or format 0),
// one ASCII row (format 1), three Telekom rows (format 2), three KPN rows
// (format 3), none for any other format with a set flag.
#pragma once
#include "afx.h"
#include "mprecord.h"
#include "ponrows.h"

#pragma GCC visibility push(default)

// The rows of the block at blockOffset of the record's body. Bytes that the
// record does not hold are not read: hexadecimal identifiers then show
// "Not received (n/r)", texts end at the record's end, numbers are left out.
// The XPON records read the hexadecimal form counted: byte 1 holds the
// number of identifier bytes (at most the 16 the block holds), byte 2 on the
// bytes. The XPON physical-layer record also reads Orange (format 4:
// constructor, frame, card, port) and Netcologne (format 5: name,
// constructor, slot, port).
enum class PonIdReading { Gpon, XponCounted, XponWithOperators };
PonRows PonIdRows(const CMpRecordReader& record, size_t blockOffset, BYTE format,
                  PonIdReading reading = PonIdReading::Gpon);

// The rows appended to a grid from *row on (*row advances by 1, 3 or 0),
// and the same rows as CSV lines.
void FillGridPonId(CSpreadSheet& grid, const CMpRecordReader& record, size_t blockOffset, BYTE format,
                   int* row);
BOOL WriteCsvPonId(const CMpRecordReader& record, size_t blockOffset, BYTE format, HANDLE file);

#pragma GCC visibility pop
