// The blocks that the download and upload records share, with their
// converters: the 22-byte transfer summary of the older layouts, the 11-byte
// exit status block of the download records, and the result rows of the
// layouts that carry a unit prefix before their sizes.
//
// Converters take the body's bounded swapper and the block's offset, so a
// block the record does not hold wholly is left alone field by field (the
// SHDSL record converter calls SwapExitStatusBlock on its own blocks).
#pragma once

#include "iptestcommon.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr size_t kTransferSummarySize = 22;
constexpr size_t kExitStatusBlockSize = 11;
constexpr DWORD kNoSumSize = 0xFFFFFFFB;
constexpr DWORD kRateThresholdMs = 10000; // rates only above this average time
constexpr BYTE kServiceDorev = 3;

// The u32 at 14, 6, 18, 10 and 2 and the u16 at 0 of a transfer summary.
void SwapTransferSummary(CMpByteSwapper& body, size_t block);
// The u16 error number at bytes 5-6 of an exit status block.
void SwapExitStatusBlock(CMpByteSwapper& body, size_t block);

// The exit status rows of the download records (test error, PPPd, download
// exit status and error number, init and router scripts).
void AddExitStatusBlockItems(IpItems& items, IpBytes bytes, size_t offset);

// A size with the unit-prefix byte before it: prefix 251 is a plain byte
// count (FormatByteSize in a grid, plainCsv or "%lu" in CSV), else
// FormatPrefixedValue in thousandths of the prefixed unit.
CString PrefixedSizeText(IpBytes bytes, size_t prefixAt, size_t valueAt, IpOut out, bool plainCsvAsByteSize);

// The rows of a transfer result layout, shared by download and upload.
struct TransferResultLayout {
    size_t probes;
    size_t size;        // u32 size; a prefix byte stands before it when prefixed
    bool prefixed;      // layouts with unit prefixes and a sum
    size_t fileSize;    // "File size:" when probes is 0; npos: none
    size_t time;        // average time per probe
    size_t rate;        // average transfer rate
    size_t dorevRate;   // npos: none
    size_t parallel;    // npos: none
    UINT sizeLabel;     // "Downloaded file size:" or "Uploaded file size:"
    bool csvPlainUnits; // CSV writes "%lu" with unit columns "Byte" and "Bit/s"
};
constexpr size_t kNoField = size_t(-1);
// Rows in the order of the layout; the DOREV rate only for service 3.
void AddTransferResultItems(IpItems& items, IpBytes bytes, size_t offset, const TransferResultLayout& layout,
                            int service);

#pragma GCC visibility pop
