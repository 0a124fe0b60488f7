// The parse of a trace record for the filter evaluation.
#include "filter_parse.h"

#include <algorithm>
#include <cstddef>

namespace qx {
namespace {

constexpr size_t kHeadSize = 20;
constexpr size_t kMaxData = 2048;
constexpr BYTE kV5Discriminator = 0x48;

// How a single-octet element of a protocol's codeset is decoded, by its key
// (bits 7-5 of the octet): not at all (no entry), by its name only (noted
// with the octet AND 0x7F) or field by field (noted with the octet AND 0x70).
enum SingleKind : BYTE { kNone = 0, kByName, kByFields };

// Which element tables a layer-3 message is walked with.
enum class Tables { None, Q931, CorNet, Tr6, V5Pstn, V5Control, V5Other };

SingleKind SingleOctetKind(Tables t, int codeset, int key) {
    switch (t) {
    case Tables::Q931:
        if (codeset == 0) return key == 2 ? kByName : (key == 3 || key == 5) ? kByFields : kNone;
        if (codeset == 7) return key == 5 ? kByFields : kNone;
        return kNone;
    case Tables::CorNet:
    case Tables::Tr6:
        if (codeset == 0) return key == 2 ? kByName : key == 3 ? kByFields : kNone;
        return kNone;
    case Tables::V5Pstn:
        if (codeset == 0) return key == 4 ? kByName : key <= 3 ? kByFields : kNone;
        return kNone;
    case Tables::V5Control:
        return codeset == 0 && (key == 6 || key == 7) ? kByFields : kNone;
    default:
        return kNone;
    }
}

Tables IsdnTables(BYTE pd) {
    switch (pd) {
    case 0x08:
        return Tables::Q931;
    case 0x0C:
        return Tables::CorNet;
    case 0x40:
    case 0x41:
        return Tables::Tr6;
    default:
        return Tables::None; // 0x0B and everything else: the empty tables
    }
}

Tables V5Tables(int efClass, BYTE pd) {
    if (pd != kV5Discriminator) return Tables::None;
    switch (efClass) {
    case 0:
        return Tables::V5Pstn;
    case 1:
        return Tables::V5Control;
    case 2:
    case 3:
    case 4:
        return Tables::V5Other;
    default:
        return Tables::None;
    }
}

// A cursor over the frame's octets. Step(n) moves by n and fails when the
// cursor then reaches or passes the end, as the decoder's Advance does.
class Octets {
public:
    Octets(const BYTE* p, size_t n) : p_(p), n_(n) {}
    size_t pos() const { return pos_; }
    size_t left() const { return pos_ < n_ ? n_ - pos_ : 0; }
    bool atEnd() const { return pos_ >= n_; }
    BYTE at(size_t i) const { return pos_ + i < n_ ? p_[pos_ + i] : 0; }
    bool Step(size_t n) {
        pos_ += n;
        return pos_ < n_;
    }
    void Skip(size_t n) { pos_ = std::min(pos_ + n, n_); }

private:
    const BYTE* p_;
    size_t n_;
    size_t pos_ = 0;
};

void Note(FilterNotedIe* list, int& count, int codeset, unsigned value) {
    if (count >= kFilterNotedIeMax) return;
    list[count++] = {BYTE(codeset), BYTE(value & 0x7F)};
}

// The element walk of a message (from the first element to the frame's end).
void WalkElements(Octets& o, Tables tables, bool v5Message, FilterFrameInfo& f) {
    int active = 0, locked = 0;
    bool nonLockingShift = false;
    while (!o.atEnd()) {
        BYTE octet = o.at(0);
        bool wasShift = false;
        if (octet & 0x80) {
            int key = (octet >> 4) & 7;
            if (key == 1 && !v5Message) {
                // Shift: noted in the codeset it stands in, then switches.
                wasShift = true;
                Note(f.single, f.singleCount, active, octet & 0x70);
                active = octet & 7;
                nonLockingShift = (octet & 0x08) != 0;
                if (!nonLockingShift) locked = active;
            } else {
                SingleKind kind = SingleOctetKind(tables, active, key);
                if (kind != kNone)
                    Note(f.single, f.singleCount, active, octet & (kind == kByName ? 0x7F : 0x70));
            }
            o.Skip(1);
        } else {
            BYTE id = octet;
            if (!o.Step(1)) return; // no length octet
            size_t length;
            size_t lengthOctets = 1;
            bool extended = active == 0 && id == 0x0D && (tables == Tables::Q931 || tables == Tables::CorNet);
            if (extended && (o.at(0) & 0x80)) {
                // Long form: the octet gives the number of length octets that follow.
                size_t count = o.at(0) & 0x7F;
                if (!o.Step(1)) return;
                if (count >= o.left()) return;
                length = 0;
                for (size_t i = 0; i < count; ++i)
                    length = std::min<size_t>((length << 8) | o.at(i), 0xFFFFFF);
                if (length >= 0x10000) length = 0xFFFF;
                lengthOctets = count;
            } else {
                length = extended ? (o.at(0) & 0x7F) : o.at(0);
            }
            if (length != 0) {
                if (!o.Step(lengthOctets)) return;
            } else {
                o.Skip(lengthOctets);
            }
            length = std::min(length, o.left());
            Note(f.variable, f.variableCount, active, id);
            o.Skip(length);
        }
        if (!wasShift && nonLockingShift) {
            active = locked;
            nonLockingShift = false;
        }
    }
}

// Message type (and the national type after the escape), then the elements.
void MessageAndElements(Octets& o, Tables tables, bool v5Message, FilterFrameInfo& f) {
    if (o.atEnd()) return;
    f.messageType = o.at(0) & 0x7F;
    f.messageDecoded = true;
    if (f.messageType == 0 && !v5Message) {
        if (!o.Step(1)) return;
        f.nationalType = o.at(0);
        f.nationalDecoded = true;
    }
    o.Skip(1);
    WalkElements(o, tables, v5Message, f);
}

// ISDN call control (SAPI 0): discriminator, call reference, message.
void IsdnCallControl(Octets& o, FilterFrameInfo& f) {
    if (o.atEnd()) return;
    f.pd = o.at(0);
    f.pdDecoded = true;
    if (!o.Step(1)) return;
    BYTE length = o.at(0) & 0x0F;
    if (!o.Step(1)) return;
    if (length == 1)
        f.crValue = o.at(0) & 0x7F;
    else if (length == 2)
        f.crValue = WORD(((o.at(0) & 0x7F) << 8) | o.at(1));
    // The reference counts as read only when the message type follows it.
    if (length >= o.left()) return;
    f.crLength = length;
    f.crDecoded = true;
    o.Skip(length);
    MessageAndElements(o, IsdnTables(f.pd), false, f);
}

// The V5 layer 3 of the PSTN, Control, BCC, Protection and Link control
// protocols: discriminator, layer-3 address, message.
void ParseV5Layer3(Octets& o, FilterFrameInfo& f) {
    if (o.atEnd()) return;
    f.pd = o.at(0);
    f.pdDecoded = true;
    o.Skip(1);
    if (o.left() < 3) return;
    BYTE a = o.at(0), b = o.at(1);
    switch (f.efClass) {
    case 0: // PSTN
    case 1: // Control
        f.v5AddressType = a & 1;
        f.v5Address = f.v5AddressType ? WORD(((a >> 1) << 8) | b) : WORD(((a >> 2) << 7) | (b >> 1));
        break;
    case 2: // BCC reference
        f.v5Address = WORD(((a & 0x7F) << 6) | (b & 0x3F));
        break;
    case 3: // Protection: logical C-channel
        f.v5Address = WORD((a << 8) | b);
        break;
    case 4: // Link control: link id
        f.v5Address = b;
        break;
    default: // reserved envelope-function addresses: not decoded
        return;
    }
    f.v5AddressDecoded = true;
    o.Skip(2);
    bool v5Message = f.pd == kV5Discriminator;
    MessageAndElements(o, V5Tables(f.efClass, f.pd), v5Message, f);
}

// LAPD address and control field. For a V5 protocol other than an ISDN
// user port the address is the two-octet data-link address instead.
void Layer2(Octets& o, bool lapdAddress, FilterFrameInfo& f) {
    if (o.atEnd()) return;
    if (lapdAddress) {
        f.addressDecoded = true;
        f.sapi = o.at(0) >> 2;
        if (!o.Step(1)) return;
        f.teiDecoded = true;
        f.tei = o.at(0) >> 1;
        if (!o.Step(1)) return;
    } else {
        if (o.left() < 2 || !o.Step(2)) return;
    }
    BYTE control = o.at(0);
    f.typeDecoded = true;
    if (!(control & 1)) {
        f.format = 0;
        f.frameType = 0;
        if (!o.Step(1)) return;
        o.Skip(1);
        f.carriesLayer3 = true;
    } else if ((control & 3) == 1) {
        f.format = 1;
        f.frameType = (control >> 2) & 3;
        if (!o.Step(1)) return;
        o.Skip(1);
    } else {
        f.format = 3;
        f.frameType = (control & 0xEC) >> 2;
        o.Skip(1);
        f.carriesLayer3 = f.frameType == 0 && f.sapi != 63; // UI
    }
}

} // namespace

void ParseRecordForFilter(const void* record, size_t recordBytes, int protocol, FilterFrameInfo* info) {
    if (!info) return;
    FilterFrameInfo& f = *info;
    f = FilterFrameInfo{};
    if (!record || recordBytes < kHeadSize) return;

    // The head: type at 16, flag at 17, the data length at 18 (little-endian).
    const BYTE* head = static_cast<const BYTE*>(record);
    size_t wLen = size_t(head[18]) | size_t(head[19]) << 8;
    size_t dataLen = std::min<size_t>({wLen, kMaxData, recordBytes - kHeadSize});
    const BYTE* data = head + kHeadSize;
    f.type = head[16];
    f.crcError = head[17] != 0;
    size_t frameLen = dataLen;
    if ((f.type == 0x52 || f.type == 0x62) && dataLen >= 6 && data[dataLen - 1] == 6) {
        // The last six bytes are a trailer: the CRC state is in its byte 4.
        frameLen = dataLen - 6;
        f.type = f.type == 0x52 ? 0x50 : 0x60;
        f.crcError = data[frameLen + 4] != 0;
    }

    switch (f.type) {
    case 0x50:
    case 0x60:
        f.isFrame = true;
        break;
    case 0xF1:
    case 0x66:
    case 0x67: // layer-1 state records
        f.level = 1;
        return;
    default:
        return; // not judged by the protocol rules
    }

    f.level = 1;
    if (frameLen < 2) return; // a frame without octets
    Octets o(data + 1, frameLen - 1);
    f.level = 2;
    bool lapd = true;
    if (protocol == 1) {
        if (o.left() < 2) return;
        f.efAddress = WORD(((o.at(0) >> 2) << 7) | (o.at(1) >> 1));
        f.efDecoded = true;
        f.efClass = f.efAddress >= 8176 && f.efAddress <= 8180 ? f.efAddress - 8176
                    : f.efAddress >= 8181                      ? 5
                                                               : 6;
        o.Skip(2);
        lapd = f.efClass == 6;
    }
    Layer2(o, lapd, f);
    if (!f.carriesLayer3) return;
    f.level = 3;
    if (lapd) {
        if (f.sapi == 0) IsdnCallControl(o, f);
    } else {
        ParseV5Layer3(o, f);
    }
}

} // namespace qx
