/*
 * Decodes a cable test record into a map of wires, markers and texts that can be drawn.
 * DecodeCableTest accepts a record in host order and picks the block offset by type: 0 for the
 * single test, 32 for the multi test, whose time stamp lies before the block. Both then share
 * DecodeCable. Every part checks the record length for itself, so a short record still yields the
 * parts it holds.
 */
#include "cabletest_data.h"

#include "kellabels.h"

namespace {

// Offsets count from the block start. Each mask table takes nine words: 4 + 18 = 22 and 22 + 18 =
// 40.
constexpr size_t kProbe = 0, kWireMasks = 4, kNearMasks = 22, kCableError = 40;
// These offsets count from the start of the reader's data, not from the block.
constexpr size_t kMultiMinute = 26, kMultiHour = 27, kMultiDay = 28, kMultiMonth = 29, kMultiYear = 30;
constexpr size_t kMultiBlock = 32;
// One bit per pin, with bit 0 for pin 1; higher bits are dropped.
constexpr WORD kPinBits = 0x1FF;
constexpr WORD kNoProbe = 0xFFFF;

// The mask of a pin (1-based), or none when the record ends before it.
bool PinMask(const CMpRecordReader& r, size_t masks, UINT pin, WORD* mask) {
    // Pins count from 1: pin 3 of the wire masks in the block at 32 is read at 36 + 4 = 40.
    const size_t at = masks + 2 * (pin - 1);
    if (!r.Has(at, 2)) return false;
    *mask = WORD(r.GetWord(at) & kPinBits);
    return true;
}

// Only the lowest set bit makes a wire, so mask 0x006 joins the pin to far pin 2. AddFarMarkers
// handles the rest of the mask.
void AddWires(const CMpRecordReader& r, size_t block, CableMap& map) {
    for (UINT pin = 1; pin <= kCablePins; ++pin) {
        WORD mask;
        if (!PinMask(r, block + kWireMasks, pin, &mask)) continue;
        for (UINT j = 0; j < kCablePins; ++j)
            if (mask & (1u << j)) {
                map.wires.push_back({pin, j + 1});
                break;
            }
    }
}

// The first far-end pin of a mask is the wire; further pins chain markers
// from the row on.
void AddFarMarkers(const CMpRecordReader& r, size_t block, CableMap& map) {
    // Pin 4 with far pins 5 and 6 gives one marker from 4 to 6; a further pin 7 would add one from
    // 6 to 7 in the same group.
    UINT group = 0;
    for (UINT pin = 1; pin <= kCablePins; ++pin) {
        WORD mask;
        if (!PinMask(r, block + kWireMasks, pin, &mask)) continue;
        UINT from = pin, seen = 0;
        bool made = false;
        for (UINT j = 0; j < kCablePins; ++j) {
            if (!(mask & (1u << j))) continue;
            if (seen > 0) {
                map.markers.push_back({group, from, j + 1, false});
                from = j + 1;
                made = true;
            }
            ++seen;
        }
        // The number moves on only after a marker was made, so groups are numbered without gaps.
        if (made) ++group;
    }
}

// A group of joined pins is drawn once: a pin whose mask equals the pin's
// before it adds nothing.
void AddNearMarkers(const CMpRecordReader& r, size_t block, CableMap& map) {
    UINT group = 0;
    // Starting at 0 means that an empty first mask adds nothing.
    WORD previous = 0;
    for (UINT pin = 1; pin <= kCablePins; ++pin) {
        WORD mask;
        if (!PinMask(r, block + kNearMasks, pin, &mask)) continue;
        bool made = false;
        if (mask != previous) {
            UINT from = pin;
            for (UINT j = 0; j < kCablePins; ++j) {
                if (!(mask & (1u << j))) continue;
                map.markers.push_back({group, from, j + 1, true});
                from = j + 1;
                made = true;
            }
        }
        // An empty mask is remembered too, so an equal group that follows it is drawn again.
        previous = mask;
        if (made) ++group;
    }
}

void DecodeCable(const CMpRecordReader& r, size_t block, CableMap& map) {
    if (r.Has(block + kProbe, 2)) {
        map.hasFarLabel = true;
        map.farLabel = CableProbeName(r.GetWord(block + kProbe));
    }
    AddWires(r, block, map);
    AddFarMarkers(r, block, map);
    AddNearMarkers(r, block, map);
    // Code 0 means no error and leaves the map without an error text.
    if (r.Has(block + kCableError, 2) && r.GetWord(block + kCableError) != 0) {
        map.hasError = true;
        map.errorText = CableErrorText(r.GetWord(block + kCableError));
    }
}

} // namespace

CString CableProbeName(WORD probe) {
    CString suffix(u" [--]");
    // Two digits at least: probe 7 gives "LAN Probe [07]".
    if (probe != kNoProbe) suffix.Format(u" [%.02d]", int(probe));
    return u"LAN Probe" + suffix;
}

CString CableErrorText(WORD code) {
    // Codes 1 to 8 map to texts 6614 to 6621.
    return CopperText(code >= 1 && code <= 8 ? 6613 + UINT(code) : kCopperUnknownValue);
}

CableMap DecodeCableTest(const CMpRecordReader& r) {
    CableMap map;
    // The map returned here has filled unset, as it has for other record types.
    if (!r.IsValid() || r.IsBigEndian()) return map;
    if (r.GetType() == MP_CABLE_TEST_TYPE) {
        map.filled = true;
        DecodeCable(r, 0, map);
    } else if (r.GetType() == MP_MULTI_CABLE_TYPE) {
        map.filled = true;
        // Six bytes, 26 to 31, must be there, so the caption is made whole or not at all.
        if (r.Has(kMultiMinute, kMultiYear + 2 - kMultiMinute)) {
            map.hasCaption = true;
            map.caption.Format(u" %.02d.%.02d.%.04d %d:%.02d", int(r.GetByte(kMultiDay)),
                               int(r.GetByte(kMultiMonth)), int(r.GetWord(kMultiYear)),
                               int(r.GetByte(kMultiHour)), int(r.GetByte(kMultiMinute)));
            map.caption = CopperText(941) + map.caption;
        }
        DecodeCable(r, kMultiBlock, map);
    }
    return map;
}
