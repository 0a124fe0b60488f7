/*
 * Turns a VoIP call record into two grids of label and value rows, and into CSV lines made from
 * those same grids. A table gives each record type the body offsets of its two blocks, and shared
 * row builders read through it. VoipCallRecord has to pick the reader first, because the offsets
 * only fit a body that starts where the table expects it. DecodeVoipCallData then fills grid 0
 * from the configuration and grid 1 from the result.
 */
#include "voipcalldata_data.h"

#include "../../isdn/bertblocks.h"
#include "errortexts.h"
#include "mpstrings.h"
#include "voipcallconfig.h"

#include <algorithm>

namespace {

enum class CallConfigForm { Plain, Flagged, WithHeaderState };
enum class CallCodecForm { Pairs, Counted22, Counted30 };

// Where a result block keeps its fields; -1: the block has none.
struct ResultForm {
    // Offsets count from the start of the result block. The call time (4 bytes), the used codec
    // and the codec list follow connected directly, so they have no offsets of their own.
    int flags, connected;
    CallCodecForm codecs;
    int hangup, dtmf;
    bool codecsWithUsed; // bit 1 shows the used and the other-party codecs
};

struct CallDataLayout {
    WORD type;
    CallConfigForm config;
    size_t configAt;
    ResultForm result;
    size_t resultAt;
};

// Each offset follows from the sizes before it: in type 79 the configuration takes 1 + 50 + 50 +
// 15 = 116 bytes from 1, so the result starts at 117. In type 454 the hang-up cause is at 1 + 6 +
// 1 + 30 = 38.
const CallDataLayout kCallDataLayouts[] = {
    {79, CallConfigForm::Plain, 1, {-1, 0, CallCodecForm::Pairs, 20, -1, false}, 117},
    {109, CallConfigForm::Flagged, 2, {0, 1, CallCodecForm::Pairs, 21, -1, true}, 119},
    {127, CallConfigForm::Flagged, 2, {0, 1, CallCodecForm::Pairs, 21, 22, false}, 119},
    {359, CallConfigForm::Flagged, 1, {0, 1, CallCodecForm::Counted22, 30, 31, false}, 118},
    {388, CallConfigForm::WithHeaderState, 1, {0, 1, CallCodecForm::Counted22, 30, 31, false}, 119},
    {454, CallConfigForm::WithHeaderState, 1, {0, 1, CallCodecForm::Counted30, 38, 39, false}, 119},
};

const CallDataLayout* FindCallDataLayout(const CMpRecordReader& r) {
    // A reader still in big-endian order finds no layout, so both grids keep only their headings.
    if (!r.IsValid() || r.IsBigEndian()) return nullptr;
    for (const CallDataLayout& l : kCallDataLayouts)
        if (l.type == r.GetType()) return &l;
    return nullptr;
}

enum : BYTE { kBitDirection = 1, kBitDestination = 2, kBitCaller = 4, kBitProfile = 8 };
enum : BYTE { kBitConnected = 1, kBitUsedCodec = 2, kBitOtherCodecs = 4, kBitHangup = 8, kBitDtmf = 16 };

CString CallCodedText(BYTE v, std::initializer_list<UINT> ids) {
    return MpLoadString(v < ids.size() ? ids.begin()[v] : 59490);
}

void NothingToDisplay(IsdnGrid& grid) {
    AddMediaRow(grid, {CString(), MpLoadString(495)});
}

// The two older configuration blocks: Plain has no flags byte and shows
// every field; a field outside the body has no row.
void AddConfigRows(IsdnGrid& grid, const CMpRecordReader& r, size_t at, bool flagged) {
    BYTE flags = 0xFF;
    if (flagged) {
        if (!r.Has(at, 1)) return;
        // Stepping past the flags byte lets both forms share the offsets below: direction at 0,
        // destination at 1, caller at 51, profile at 101.
        flags = r.GetByte(at++);
        if (!flags) return NothingToDisplay(grid);
    }
    if ((flags & kBitDirection) && r.Has(at, 1))
        AddMediaRow(grid, {MpLoadString(60219), CallCodedText(r.GetByte(at), {60220, 60221, 5529, 5081})});
    if ((flags & kBitDestination) && r.Has(at + 1, 1))
        AddMediaRow(grid, {MpLoadString(60222), r.GetText(at + 1, 50)});
    if ((flags & kBitCaller) && r.Has(at + 51, 1))
        AddMediaRow(grid, {MpLoadString(60223), r.GetText(at + 51, 50)});
    if ((flags & kBitProfile) && r.Has(at + 101, 1))
        AddMediaRow(grid, {MpLoadString(60233), r.GetText(at + 101, 15)});
}

void AddCallConfig(IsdnGrid& grid, const CMpRecordReader& r, const CallDataLayout& l) {
    if (l.config != CallConfigForm::WithHeaderState)
        AddConfigRows(grid, r, l.configAt, l.config == CallConfigForm::Flagged);
    else if (r.Has(l.configAt, kVoipCallConfig2Size))
        FillGridCallConfig2(grid, r, l.configAt);
}

void AddCodecRow(IsdnGrid& grid, int number, BYTE code) {
    CString label;
    label.Format(MpLoadString(60252), number);
    AddMediaRow(grid, {label, GetVoipCodecText(code)});
}

// Pairs: code, then non-zero while in use; up to seven. Counted: a count
// and the codes, clamped to the block's room and to the body.
void AddOtherCodecRows(IsdnGrid& grid, const CMpRecordReader& r, size_t at, CallCodecForm codecs) {
    if (codecs == CallCodecForm::Pairs) {
        // The first pair not in use ends the list, even if later pairs are in use.
        for (int i = 0; i < 7 && r.Has(at + 2 * size_t(i), 2) && r.GetByte(at + 2 * size_t(i) + 1); ++i)
            AddCodecRow(grid, i + 1, r.GetByte(at + 2 * size_t(i)));
        return;
    }
    if (!r.Has(at, 1)) return;
    const int room = codecs == CallCodecForm::Counted22 ? 22 : 30;
    // The count comes from the record: 200 in a block with room for 22 reads 22 codes at most, so
    // the hang-up cause behind them is not taken for a codec.
    const int count = std::min<int>(r.GetByte(at), room);
    for (int i = 0; i < count && r.Has(at + 1 + size_t(i), 1); ++i)
        AddCodecRow(grid, i + 1, r.GetByte(at + 1 + size_t(i)));
}

void AddCallResult(IsdnGrid& grid, const CMpRecordReader& r, const CallDataLayout& l) {
    const ResultForm& f = l.result;
    const size_t at = l.resultAt;
    BYTE flags = 0xFF;
    if (f.flags >= 0) {
        if (!r.Has(at, 1)) return;
        flags = r.GetByte(at);
        if (!flags) return NothingToDisplay(grid);
    }
    const size_t c = at + size_t(f.connected);
    if ((flags & kBitConnected) && r.Has(c, 1))
        AddMediaRow(grid, {MpLoadString(60234), CallCodedText(r.GetByte(c), {60225, 60226})});
    if ((flags & kBitConnected) && r.Has(c + 1, 4)) {
        CString time;
        // Stored as seconds, minutes, then a two-byte hour count: 5, 7 and 2 give "2:07:05".
        time.Format(u"%d:%.2d:%.2d", int(r.GetWord(c + 3)), int(r.GetByte(c + 2)), int(r.GetByte(c + 1)));
        AddMediaRow(grid, {MpLoadString(60235), time});
    }
    if ((flags & kBitUsedCodec) && r.Has(c + 5, 1))
        AddMediaRow(grid, {MpLoadString(60236), GetVoipCodecText(r.GetByte(c + 5))});
    if (flags & (f.codecsWithUsed ? kBitUsedCodec : kBitOtherCodecs))
        AddOtherCodecRows(grid, r, c + 6, f.codecs);
    const size_t hangup = at + size_t(f.hangup);
    if ((flags & kBitHangup) && r.Has(hangup, 1))
        AddMediaRow(grid, {MpLoadString(60244), CErrors().GetHangupCauseText(r.GetByte(hangup))});
    const size_t dtmf = at + size_t(f.dtmf);
    // The offset means nothing when dtmf is -1, so that test has to stand before the read.
    if (f.dtmf >= 0 && (flags & kBitDtmf) && r.Has(dtmf, 1))
        AddMediaRow(grid, {MpLoadString(7585), CallCodedText(r.GetByte(dtmf), {7586, 7587, 7588, 7589})});
}

IsdnGrid CallParameterGrid() {
    return MediaGrid({MpLoadString(59466), MpLoadString(59467)});
}

} // namespace

CString GetVoipCodecText(BYTE code) {
    static const UINT ids[] = {60318, 60237, 60238, 60319, 60320, 60239, 60240, 60321, 60241,
                               60242, 60322, 60243, 60323, 60324, 60325, 5928,  5929,  5930,
                               5931,  5932,  5933,  5934,  6852,  6853,  6854,  6855,  6856};
    // Codes 0 to 26 index the table; 27 gives "Unknown codec [0x1B]".
    if (code < std::size(ids)) return MpLoadString(ids[code]);
    CString text;
    text.Format(MpLoadString(60316), unsigned(code));
    return text;
}

CMpRecordReader VoipCallRecord(const BYTE* record, BYTE version) {
    const CMpRecordReader r(record, version);
    // An invalid record counts as type 0, which matches neither old type, so its reader goes back
    // unchanged.
    const WORD type = r.IsValid() ? r.GetType() : 0;
    // Their data begins where newer records keep the line number.
    if (type == MP_VOIP_CALL_79_TYPE || type == MP_VOIP_CALL_109_TYPE) return CMpRecordReader(record, 5);
    return r;
}

MediaGrids DecodeVoipCallData(const CMpRecordReader& r) {
    MediaGrids grids{{CallParameterGrid(), CallParameterGrid()}};
    if (const CallDataLayout* l = FindCallDataLayout(r)) {
        AddCallConfig(grids.grids[0], r, *l);
        AddCallResult(grids.grids[1], r, *l);
    }
    return grids;
}

BOOL ExportVoipCallDataCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r = VoipCallRecord(reinterpret_cast<const BYTE*>(record), version);
    // Writing nothing still returns TRUE, so a skipped record does not count as a failed write.
    if (!r.IsValid() || r.GetType() == MP_VOIP_CALL_79_TYPE || r.GetType() == MP_VOIP_CALL_109_TYPE)
        return TRUE;
    return WriteMediaCsvGrids(file, r, DecodeVoipCallData(r));
}

void SwapVoipCallRecord79(CMpByteSwapper& body) {
    // The hours are at 120, three past the connected byte at 117, which is two bytes into the time
    // that starts at 118.
    SwapWordAt2(body, 117 + 1);
}

void SwapVoipCallRecord109(CMpByteSwapper& body) {
    // Here the flags byte puts connected at 120, so the time starts at 121 and the hours are at
    // 123.
    SwapWordAt2(body, 119 + 2);
}
