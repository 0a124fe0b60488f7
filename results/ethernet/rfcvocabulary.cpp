/*
 * Reads fields of a record as optional numbers or as display text for the RFC 2544 results. Most
 * code-to-text functions index a constant table through VocabularyText, which turns a code outside
 * it into the unknown-value text. The readers test what the record holds first and return an empty
 * optional or empty text for a field beyond its end, so an absent value and an unknown one stay
 * distinguishable.
 */
#include "rfcvocabulary.h"

#include "formatters.h"
#include "mpstrings.h"

#include <iterator>

namespace {

constexpr UINT kUnknownValueId = 59490;

CString VocabularyText(const LPCWSTR* table, size_t size, int code) {
    return code >= 0 && size_t(code) < size ? CString(table[code]) : RfcUnknownValueText();
}

} // namespace

CString RfcUnknownValueText() {
    return MpLoadString(kUnknownValueId);
}

// Another direction gives empty text, not the unknown-value text.
CString RfcPortDirectionText(int direction) {
    if (direction == RFC_PORT1_TO_2) return u"RFC Port1>2";
    if (direction == RFC_PORT2_TO_1) return u"RFC Port2>1";
    return CString();
}

CString RfcLayerText(int layer) {
    static const LPCWSTR kTexts[] = {u"L1", u"L2", u"L3", u"L4"};
    return VocabularyText(kTexts, std::size(kTexts), layer);
}

// An index outside the list gives 0.
int RfcFixedFrameSize(int index) {
    static const int kSizes[] = {64, 128, 256, 512, 768, 1024, 1280, 1518};
    return index >= 0 && size_t(index) < std::size(kSizes) ? kSizes[index] : 0;
}

// Each entry is two bytes, a frame size index and a used flag: with the list at 10, the third
// entry is at 14 and its flag at 15. Where the record ends early, the entries found so far are
// returned.
std::vector<RfcListedFrame> RfcUsedFrames(const CMpRecordReader& record, size_t listAt) {
    std::vector<RfcListedFrame> frames;
    for (size_t k = 0; k < kRfcFrameSizeCount; ++k) {
        const size_t at = listAt + 2 * k;
        if (!record.Has(at, 2)) break;
        const BYTE index = record.GetByte(at);
        if (record.GetByte(at + 1) != 0) frames.push_back({index});
    }
    return frames;
}

// The first byte picks one of two stored values, the rate at +1 or the percentage at +5. Mode 1
// with 98500 gives "98.500 Mbit/s", mode 0 with 9850 gives "98.50 %".
CString RfcRateSettingText(const CMpRecordReader& record, size_t at) {
    if (!record.Has(at, kRfcRateSettingSize)) return CString();
    CString text;
    switch (record.GetByte(at)) {
    case 1:
        text.Format(u"%.3f Mbit/s", double(float(record.GetDword(at + 1)) / 1000.0f));
        return text;
    case 0:
        text.Format(u"%.2f %%", double(float(record.GetWord(at + 5)) / 100.0f));
        return text;
    default:
        return RfcUnknownValueText();
    }
}

CString RfcPauseFrameBehaviorText(int code) {
    static const LPCWSTR kTexts[] = {u"Discard", u"Accept"};
    return VocabularyText(kTexts, std::size(kTexts), code);
}

// ThroughputSetupRows relies on code 1 being the rate for all frames, so the order has to stay.
CString RfcRateSourceText(int code) {
    static const LPCWSTR kTexts[] = {u"from common", u"User def. for all frames", u"User def. per frame",
                                     u"from throughput result"};
    return VocabularyText(kTexts, std::size(kTexts), code);
}

CString RfcShortfallBehaviorText(int code) {
    static const LPCWSTR kTexts[] = {u"Continue frame", u"Skip frame"};
    return VocabularyText(kTexts, std::size(kTexts), code);
}

CString RfcIpModeText(int code) {
    static const LPCWSTR kTexts[] = {u"Static IP", u"DHCP client", u"DHCP server", u"Automatic"};
    return VocabularyText(kTexts, std::size(kTexts), code);
}

CString RfcIpVersionText(int code) {
    static const LPCWSTR kTexts[] = {u"IPv4", u"IPv6", u"Dual stack native", u"Dual stack lite"};
    return VocabularyText(kTexts, std::size(kTexts), code);
}

CString RfcOwnMacCheckText(int code) {
    static const LPCWSTR kTexts[] = {u"No check", u"In source", u"In destination",
                                     u"In source or destination"};
    return VocabularyText(kTexts, std::size(kTexts), code);
}

CString RfcYesNoText(int value) {
    return value ? u"Yes" : u"No";
}

CString RfcIpv4Text(const CMpRecordReader& record, size_t at) {
    const BYTE* b = record.GetBytes(at, 4);
    CString text;
    // The octets are stored last one first, unlike the MAC bytes, which are printed in record
    // order.
    if (b) text.Format(u"%d.%d.%d.%d", b[3], b[2], b[1], b[0]);
    return text;
}

CString RfcMacText(const CMpRecordReader& record, size_t at) {
    const BYTE* b = record.GetBytes(at, 6);
    CString text;
    if (b) text.Format(u"%02x:%02x:%02x:%02x:%02x:%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
    return text;
}

CString RfcIpv6Text(const CMpRecordReader& record, size_t at) {
    const BYTE* b = record.GetBytes(at, 16);
    if (!b) return CString();
    WORD groups[8];
    for (int k = 0; k < 8; ++k)
        groups[k] = MpGetWord(b + 2 * k);
    return FormatIPv6Address(groups);
}

std::optional<BYTE> RfcByte(const CMpRecordReader& record, int at) {
    // The sign is tested before the cast, since -1, the mark for a missing field, would become a
    // huge offset.
    if (at < 0 || !record.Has(size_t(at), 1)) return std::nullopt;
    return record.GetByte(size_t(at));
}

std::optional<WORD> RfcWord(const CMpRecordReader& record, int at) {
    if (at < 0 || !record.Has(size_t(at), 2)) return std::nullopt;
    return record.GetWord(size_t(at));
}

std::optional<DWORD> RfcDword(const CMpRecordReader& record, int at) {
    if (at < 0 || !record.Has(size_t(at), 4)) return std::nullopt;
    return record.GetDword(size_t(at));
}

// Seconds and minutes are bytes, the hours a word behind them: 5, 30 and 2 give "2:30:05".
CString RfcDurationText(const CMpRecordReader& record, size_t at) {
    CString text;
    if (record.Has(at, 4))
        text.Format(u"%d:%.2d:%.2d", record.GetWord(at + 2), record.GetByte(at + 1), record.GetByte(at));
    return text;
}
