// The vocabulary the RFC 2544 pages share: port direction and layer, the
// frame-size list and tables, rate settings and the other set-up codes, the
// markers of absent optional fields, and the address texts of their records.
// Every field is read through a record reader at a body offset; a field the
// record does not hold reads as absent.
#pragma once

#include "afx.h"
#include "mprecord.h"

#include <optional>

#pragma GCC visibility push(default)

// Two-byte head of the two-port records: byte 0 is the direction.
enum RfcPortDirection : BYTE {
    RFC_SINGLE_PORT = 0,
    RFC_PORT1_TO_2 = 1,
    RFC_PORT2_TO_1 = 2,
};
// "RFC Port1>2", "RFC Port2>1", empty for a single port or another value.
CString RfcPortDirectionText(int direction);

enum RfcLayer : BYTE { RFC_LAYER_L1, RFC_LAYER_L2, RFC_LAYER_L3, RFC_LAYER_L4 };
CString RfcLayerText(int layer);

// Markers of an absent optional field.
constexpr BYTE kRfcAbsentU8 = 0xFB;
constexpr WORD kRfcAbsentU16 = 0xFFFB;

// The frame-size list (HCT_PRIORITY_LIST_TYPE): 8 entries {u8 index, u8 used}.
constexpr size_t kRfcFrameSizeCount = 8;
constexpr size_t kRfcFrameListSize = 2 * kRfcFrameSizeCount;
// Frame-table entries (RfcFrameSizeEntry): their first field is the u16 size.
constexpr size_t kRfcFrameEntryShort = 18;
constexpr size_t kRfcFrameEntryLong = 22;
// The fixed sizes of indexes 0 to 7; 0 for any other index.
int RfcFixedFrameSize(int index);

// One used entry of a frame-size list, in list order.
struct RfcListedFrame {
    int index; // as stored: indexes above 7 name no size
};
// The used entries of the list at body offset listAt, in list order; an
// entry the record does not hold ends the list.
std::vector<RfcListedFrame> RfcUsedFrames(const CMpRecordReader& record, size_t listAt);

// RfcRateSetting, 7 bytes: u8 mode (1 absolute, 0 percentage), u32 kbit/s,
// u16 hundredths of a percent.
constexpr size_t kRfcRateSettingSize = 7;
// "%.3f Mbit/s" (mode 1), "%.2f %" (mode 0), the unknown-value text for
// another mode; empty when the record does not hold the setting.
CString RfcRateSettingText(const CMpRecordReader& record, size_t at);

enum RfcThresholdMode : BYTE { RFC_THRESHOLD_COMMON = 0, RFC_THRESHOLD_PER_FRAME = 1 };
CString RfcPauseFrameBehaviorText(int code); // 0 "Discard", 1 "Accept"
CString RfcRateSourceText(int code);         // 0 "from common" ... 3 "from throughput result"
CString RfcShortfallBehaviorText(int code);  // 0 "Continue frame", 1 "Skip frame"

// Set-up codes of the configuration and traffic-generator records.
CString RfcIpModeText(int code);
CString RfcIpVersionText(int code);
CString RfcOwnMacCheckText(int code);
CString RfcYesNoText(int value);
CString RfcUnknownValueText();

// Address texts at a body offset; empty when the record does not hold them.
CString RfcIpv4Text(const CMpRecordReader& record, size_t at); // byte 3 first
CString RfcMacText(const CMpRecordReader& record, size_t at);  // stored order
CString RfcIpv6Text(const CMpRecordReader& record, size_t at); // 8 little-endian groups

// A duration of 4 bytes (u8 seconds, u8 minutes, u16 hours) as
// "%d:%.2d:%.2d"; empty when the record does not hold it.
CString RfcDurationText(const CMpRecordReader& record, size_t at);

// Fields by offset, absent when the offset is negative (the layout lacks the
// field) or the record does not hold them.
std::optional<BYTE> RfcByte(const CMpRecordReader& record, int at);
std::optional<WORD> RfcWord(const CMpRecordReader& record, int at);
std::optional<DWORD> RfcDword(const CMpRecordReader& record, int at);

#pragma GCC visibility pop
