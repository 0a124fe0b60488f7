// The window-set file: the values of one window set in a binary file
// (little-endian, texts UTF-16LE). A header of at least 648 bytes, then, at
// the offset its size field gives, 26 value records of 520 bytes in the
// fixed order of kWinSetValues. CRegStorage::SaveSetFile and LoadSetFile
// write and read it.
#pragma once

#include <windows.h>

namespace winset {

constexpr UINT kHeaderSize = 648;
constexpr UINT kRecordSize = 520;
constexpr int kRecordCount = 26;
constexpr DWORD kVersion = 1;
// The whole file as export writes it: 14,168 bytes.
constexpr UINT kFileSize = kHeaderSize + kRecordCount * kRecordSize;

// Header offsets.
constexpr UINT kTitleOffset = 0;     // 128 units
constexpr UINT kVersionOffset = 256; // u32
constexpr UINT kProgramOffset = 260; // 64 units
constexpr UINT kCommentOffset = 388; // 128 units
constexpr UINT kSizeOffset = 644;    // u32

// Record offsets.
constexpr UINT kCountOffset = 0; // u32 value bytes, binary records only
constexpr UINT kNameOffset = 4;  // 128 units
constexpr UINT kTypeOffset = 260;
constexpr UINT kValueOffset = 264;
constexpr UINT kValueBytes = 256;
// A string value ends at the latest after this many units.
constexpr UINT kMaxStringUnits = 127;

enum ValueType : DWORD { kDword = 0, kBinary = 1, kString = 2 };

struct ValueRow {
    LPCWSTR name;
    ValueType type;
};

// The values of a window set, in file order.
extern const ValueRow kWinSetValues[kRecordCount];

} // namespace winset
