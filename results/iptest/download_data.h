// Decoding of the download records (types 46, 66, 137, 163, 259, 323, 326,
// 370, 389, 393): one layout table, one routine for the page's grids and the
// CSV lines. Types 46 and 66 are read from record byte 4 in either
// container version, the others from the body.
#pragma once

#include "iptestcommon.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

enum : WORD {
    MP_DOWNLOAD_DATA_TYPE = 46,
    MP_DOWNLOAD_DATA_02_TYPE = 66,
};
constexpr UINT IDS_DOWNLOAD_TITLE = 59583;
constexpr size_t kDownloadConfigV2Size = 285;

// Whether the type word (bit 15 included) is a download layout.
bool IsDownloadType(WORD wholeType);
// The bytes a download page reads of a container record.
IpBytes DownloadRecordData(const void* record, BYTE version);

// The rows of a record of that whole type word (nothing for another word),
// for the item lists' output. In CSV form the rows follow the export's rules
// (result state 1 or 2 for results, 0 or 1 for errors).
void DecodeDownload(IpBytes data, WORD wholeType, IpItems& config, IpItems& result);
// The configuration rows of a 285-byte download configuration block.
void AddDownloadConfigV2Items(IpItems& items, IpBytes config, size_t offset);
// The record's CSV lines: title, then the rows; nothing for types 46, 66
// and other words.
BOOL WriteDownloadCsv(HANDLE file, IpBytes data, WORD wholeType);

// Converters of the two flagged layouts, on the bytes from record byte 4.
void SwapDownloadRecord46(CMpByteSwapper& data);
void SwapDownloadRecord66(CMpByteSwapper& data);

#pragma GCC visibility pop
