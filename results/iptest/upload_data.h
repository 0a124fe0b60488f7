// Decoding of the upload records (types 59, 141, 263, 327, 371, 390, 400):
// one layout table, one routine for the page's grids and the CSV lines.
// Type 59 is read from record byte 4 in either container version.
#pragma once

#include "iptestcommon.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

enum : WORD { MP_UPLOAD_DATA_TYPE = 59 };
constexpr UINT IDS_UPLOAD_TITLE = 59853;

IpBytes UploadRecordData(const void* record, BYTE version);

// The rows of a record of that whole type word (nothing for another word),
// for the item lists' output.
void DecodeUpload(IpBytes data, WORD wholeType, IpItems& settings, IpItems& result);
// The record's CSV lines: title, then the rows (title alone for another
// word); nothing for type 59.
BOOL WriteUploadCsv(HANDLE file, IpBytes data, WORD wholeType);

// Converter of type 59 on the bytes from record byte 4: the settings' u32
// at 140 and u16 at 144, then the transfer summary.
void SwapUploadSettings1(CMpByteSwapper& data, size_t settings);
void SwapUploadRecord59(CMpByteSwapper& data);

#pragma GCC visibility pop
