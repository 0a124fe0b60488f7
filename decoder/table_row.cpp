// The texts of a record's row in the trace table, handed cell by cell to
// the caller's callback, and the column headings.
#include "table_row.h"
#include "strings_core.h"
#include "strings_l2.h"

#include "decoders.h"
#include "v5_decoders.h"

#include <cstring>

namespace qxdec {
namespace {

// Turns one trace record into the cells of its table row and passes each cell to the caller's
// callback. FillRow sets up a context, builds a RowBuilder on it, lets the record type choose the
// cells, and then adds source, line and time for every type. D-channel frames first run through
// DecodeLayer2 and DecodeLayer3, and the builder reads the layer state they leave behind. The code
// works with fixed slots, which a map chosen by protocol turns into columns, so both protocols
// share one path. Longer texts are collected in a Cell of bounded size.
enum Slot {
    kSlotNumber = 0,
    kSlotSource = 1,
    kSlotLine = 2,
    kSlotTime = 3,
    kSlotDirection = 4,
    kSlotEfAddress = 5,
    kSlotV5Protocol = 6,
    kSlotSapi = 7,
    kSlotTei = 8,
    kSlotL2Type = 9,
    kSlotDescription = 10,
    kSlotPd = 11,
    kSlotCr = 12,
    kSlotMessage = 13,
    kSlotElements = 14,
};

// Indexed by protocol, then by column. Row 1 follows the slot order exactly; row 0 lacks the two
// V5 columns, so its SAPI heading stands at column 5 although the slot is 7, and two zeros fill
// the end. A change in column order must also be made in the map that ColumnMap returns.
const WORD kHeadings[2][15] = {
    {IDS_COL_NR, IDS_COL_SOURCE, IDS_COL_LINE, IDS_COL_TIME, IDS_COL_DIRECTION, IDS_COL_SAPI, IDS_COL_TEI,
     IDS_COL_L2_TYPE, IDS_EMPTY, IDS_COL_PD, IDS_COL_CR, IDS_COL_MESSAGE, IDS_COL_ELEMENTS, 0, 0},
    {IDS_COL_NR, IDS_COL_SOURCE, IDS_COL_LINE, IDS_COL_TIME, IDS_COL_DIRECTION, IDS_COL_EF_ADDRESS,
     IDS_COL_V5_PROTOCOL, IDS_COL_SAPI, IDS_COL_TEI, IDS_COL_L2_TYPE, IDS_EMPTY, IDS_COL_PD,
     IDS_COL_L3_ADDRESS, IDS_COL_MESSAGE, IDS_COL_ELEMENTS},
};

// The five addresses follow one another, and V5ShortName and V5AddressPrefix treat the rest of the
// block, 0x1FF5 to 0x1FFF, as reserved. A new constant from that range needs its own case in both.
constexpr WORD kV5PstnAddress = 0x1FF0;
constexpr WORD kV5ControlAddress = 0x1FF1;
constexpr WORD kV5BccAddress = 0x1FF2;
constexpr WORD kV5ProtectionAddress = 0x1FF3;
constexpr WORD kV5LinkAddress = 0x1FF4;

// The text of one cell; appending stops at the cell size, and a text that
// was cut says so with "...".
class Cell {
public:
    Cell() { text_[0] = 0; }
    const char* c_str() const { return text_; }
    bool Cut() const { return cut_; }
    void Clear() {
        length_ = 0;
        text_[0] = 0;
        cut_ = false;
    }
    void Append(const char* s) {
        if (s) Append(s, std::strlen(s));
    }
    // A text of n bytes, whole or not at all.
    void Append(const char* s, size_t n) {
        // Once a piece has been refused, all later ones are refused too, even those that would
        // fit. The text therefore stays an unbroken beginning of the full text, with no gaps in
        // the middle.
        if (cut_) return;
        // The subtraction can't wrap, because length_ never exceeds kRoom before MarkCut, which
        // must be the last thing added.
        if (n > kRoom - length_) {
            cut_ = true;
            return;
        }
        std::memcpy(text_ + length_, s, n);
        length_ += n;
        text_[length_] = 0;
    }
    void AppendString(UINT id) {
        int length = 0;
        // A string that can't be loaded adds nothing and does not mark the cell as cut.
        if (const char* text = LoadDecoderString(id, &length)) Append(text, static_cast<size_t>(length));
    }
    // " %02X" of an octet.
    void AppendHexOctet(BYTE octet) {
        // Holds a space and two hex digits without a terminating NUL, which is why the length 3 is
        // passed on. Going through Append keeps the octet whole: it appears with both digits or
        // not at all.
        char text[3] = {' '};
        PutHexOctet(text + 1, octet);
        Append(text, 3);
    }
    template <class... A> void AppendFormat(const char* format, const A&... args) {
        char buffer[kCellSize];
        FormatInto(buffer, sizeof(buffer), format, args...);
        Append(buffer);
    }
    void AppendBytes(const BYTE* p, size_t n) {
        if (cut_) return;
        // Unlike Append, raw data is shortened to the room left: with 1000 bytes in the cell and
        // 30 to add, 19 are copied and the cell counts as cut.
        if (n > kRoom - length_) {
            n = kRoom - length_;
            cut_ = true;
        }
        std::memcpy(text_ + length_, p, n);
        length_ += n;
        text_[length_] = 0;
    }
    // Ends a cut text with "..." in the room kept for it.
    void MarkCut() {
        // Copies four bytes, the dots and the NUL. This fits even after a completely filled text,
        // since 1019 + 4 is 1023 of the 1024 bytes. It skips the room check, so call it once and
        // append nothing afterwards.
        std::memcpy(text_ + length_, "...", 4);
        length_ += 3;
    }
    void DropFinalLineBreak() {
        // Element lists end each entry with a line break; taking off the last one keeps an empty
        // line out of the table cell.
        if (length_ && text_[length_ - 1] == '\n') text_[--length_] = 0;
    }

private:
    static constexpr size_t kRoom = kCellSize - 5; // room for "...\n" and the NUL
    char text_[kCellSize];
    size_t length_ = 0;
    bool cut_ = false;
};

class RowBuilder {
public:
    // SetupContext must have run on the context before, because the column map and the row number
    // are taken from it here and not updated later. The number handed out is one higher than the
    // record's own, so record 0 is row 1.
    RowBuilder(DecodeContext& c, void* ctx, TraceColumnCallback column)
        : c_(c), ls_(c.ls), ctx_(ctx), column_(column), map_(ColumnMap(c.protocol)),
          number_(c.rec.number + 1) {}

    // Put sends the value current at the time of the call along with every cell. It has to be set
    // before the first Put of a record, or the cells of one row carry different kinds.
    DWORD kind = TROW_OTHER;

    void Put(int slot, const char* text) {
        const BYTE column = map_[slot];
        // 0xFF in the map means that the protocol has no such column, and the cell is dropped
        // silently. The callback gets an empty text in place of a null one. Most texts lie in
        // local buffers, so the pointer must not be kept after the callback returns.
        if (column != 0xFF) column_(ctx_, column, number_, kind, text ? text : "");
    }
    void Put(int slot, const Cell& cell) { Put(slot, cell.c_str()); }
    void PutString(int slot, UINT id) { Put(slot, LoadDecoderString(id)); }
    void PutFormat(int slot, const char* format, unsigned value) {
        char buffer[32];
        FormatInto(buffer, sizeof(buffer), format, value);
        Put(slot, buffer);
    }

    // ---- D-channel frames ----

    bool IsdnLayer2Cells() {
        // Each field depends on the ones before it. The first one missing gets the can't-decode
        // text, the later cells are not sent, and the false result keeps the caller from going on
        // to layer 3.
        if (!ls_.addressDecoded) return CantDecode(kSlotSapi);
        PutString(kSlotSapi, SapiShortName(ls_.sapi));
        if (!ls_.teiDecoded) return CantDecode(kSlotTei);
        PutFormat(kSlotTei, "%3u", ls_.tei);
        if (!ls_.typeDecoded) return CantDecode(kSlotL2Type);
        PutString(kSlotL2Type, ls_.typeName);
        // SAPI 63 carries TEI management, so the description names the message and then lists each
        // action indicator on a line of its own.
        if (ls_.sapi == 63 && ls_.teiMessageDecoded) {
            Cell cell;
            cell.AppendString(LookupTeiMessage(ls_.teiMessageType));
            for (BYTE i = 0; i < ls_.aiCount; ++i) {
                cell.AppendFormat("\n%3u : ", ls_.ai[i]);
                // Zero means that there is nothing to say about this value; its number then stands
                // alone on the line.
                if (const WORD meaning = TeiAiMeaning(c_, ls_.ai[i])) cell.AppendString(meaning);
            }
            Put(kSlotDescription, cell);
        }
        return true;
    }

    void IsdnLayer3Cells(bool v5Port) {
        // SAPI 16 carries X.25 packets, which have neither protocol discriminator nor call
        // reference, so the packet name is the one cell filled. Without a name the row ends after
        // the layer-2 cells.
        if (ls_.sapi == 16) {
            if (ls_.x25PacketName) PutString(kSlotMessage, ls_.x25PacketName);
            return;
        }
        // Past this test the SAPI is 0, the call-control signalling that the remaining cells
        // describe.
        if (ls_.sapi != 0) {
            PutString(kSlotDescription, IDS_L3_NOT_SUPPORTED);
            return;
        }
        if (!ls_.pdDecoded) {
            CantDecode(kSlotPd);
            return;
        }
        PutString(kSlotPd, ls_.pdShortName);
        if (!ls_.crDecoded) {
            CantDecode(kSlotCr);
            return;
        }
        Cell cell;
        // The length decides how the reference is shown: 0 is the dummy reference, 1 or 2 octets
        // give the number and the flag text, and anything longer is reported as undecodable.
        if (ls_.crLength == 0) {
            cell.AppendString(IDS_DUMMY_CR);
        } else if (ls_.crLength <= 2) {
            // In V5 rows this column also holds port, link and other numbers, so the prefix says
            // which sort of number follows. Plain D-channel rows have a column for call references
            // alone and need none.
            if (v5Port) cell.AppendString(IDS_PREFIX_CR);
            cell.AppendFormat("%5u ", ls_.crValue);
            cell.AppendString(ls_.crFlagText);
        } else {
            cell.AppendString(IDS_CR_UNDECODABLE);
        }
        Put(kSlotCr, cell);
        MessageAndElementCells();
    }

    void V5Cells() {
        if (!ls_.efAddressDecoded) {
            CantDecode(kSlotEfAddress);
            return;
        }
        PutFormat(kSlotEfAddress, "%5u", ls_.efAddress);
        PutString(kSlotV5Protocol, V5ShortName(ls_.efAddress));
        // An ISDN port carries ordinary D-channel frames behind the V5 address, so the ISDN cells
        // are reused. The other V5 protocols have no SAPI or TEI and fill the layer-2 type
        // directly.
        if (ls_.v5Protocol == kV5IsdnPort) {
            if (IsdnLayer2Cells() && ls_.carriesL3) IsdnLayer3Cells(true);
            return;
        }
        if (!ls_.typeDecoded) {
            CantDecode(kSlotL2Type);
            return;
        }
        PutString(kSlotL2Type, ls_.typeName);
        if (!ls_.carriesL3) return;
        if (!ls_.pdDecoded) {
            CantDecode(kSlotPd);
            return;
        }
        PutString(kSlotPd, ls_.pdShortName);
        if (!ls_.v5AddressDecoded) {
            CantDecode(kSlotCr);
            return;
        }
        Cell cell;
        cell.AppendString(V5AddressPrefix(ls_.efAddress));
        cell.AppendFormat("%5u", ls_.v5Address);
        // BCC references get one more text, telling whether the access network (AN) or the local
        // exchange (LE) created the number.
        if (ls_.efAddress == kV5BccAddress) {
            cell.Append(" ");
            cell.AppendString(ls_.v5BccFromAn ? IDS_BCC_AN_CREATED : IDS_BCC_LE_CREATED);
        }
        Put(kSlotCr, cell);
        MessageAndElementCells();
    }

    // ---- Other records ----

    void InfoText() {
        const PreparedRecord& r = c_.rec;
        // The text ends at the first NUL or, when there is none, at the end of the data; the
        // record need not be terminated.
        const BYTE* nul = static_cast<const BYTE*>(std::memchr(r.data, 0, r.dataLen));
        Cell cell;
        cell.AppendBytes(r.data, nul ? static_cast<size_t>(nul - r.data) : r.dataLen);
        Put(kSlotDescription, cell);
    }

    void Bert() {
        const PreparedRecord& r = c_.rec;
        Cell cell;
        cell.AppendString(IDS_BERT);
        // The number is left out when the record is too short for byte 3, while a missing byte 2
        // still yields the unknown text. DecodeBert reads the same two bytes as instance and
        // information type.
        if (r.HasData(3)) cell.AppendFormat(" %u", r.Data(3));
        cell.Append(": ");
        cell.AppendString(r.HasData(2) ? SignalKind(r.Data(2)) : IDS_UNKNOWN);
        Put(kSlotDescription, cell);
    }

    void TestTrace() {
        const PreparedRecord& r = c_.rec;
        Cell cell;
        cell.AppendString(IDS_TEST_TRACE);
        cell.Append(": ");
        const bool haveKind = r.HasData(7);
        // The test number is 16 bits with the low byte first, so bytes 0x01 0x02 give 0x0201. A
        // record that ends before byte 7 gets 0xFFFF, which can't match test 0 and leads to the
        // unknown text.
        const unsigned test = haveKind ? (r.Data(6) | (r.Data(7) << 8)) : 0xFFFF;
        cell.AppendString(test == 0 ? IDS_TEST_IPTV : IDS_UNKNOWN);
        if (test == 0) {
            cell.AppendFormat(" %u, ", r.Data(1));
            cell.AppendString(r.HasData(8) ? SignalKind(r.Data(8)) : IDS_UNKNOWN);
        }
        Put(kSlotDescription, cell);
    }

    void ShdslEoc() {
        WORD message = 0;
        bool netToUser = false;
        // The direction is known only after parsing, so the row kind is set from it before the
        // cell is sent. A message that parses but has no name gives 0 and is shown as unknown.
        const bool parsed = ParseShdslEocForRow(c_, &message, &netToUser);
        Cell cell;
        cell.AppendString(IDS_SHDSL_EOC);
        cell.Append(": ");
        if (!parsed) {
            kind = TROW_OTHER;
            cell.AppendString(IDS_CODING_UNKNOWN);
        } else {
            kind = netToUser ? TROW_NET_USER : TROW_USER_NET;
            cell.AppendString(message ? message : IDS_UNKNOWN);
        }
        Put(kSlotDescription, cell);
    }

    void LineTrace() {
        const PreparedRecord& r = c_.rec;
        Cell cell;
        // 0xFF stands in for a missing byte and falls through to the unknown text, as it does for
        // the line type below.
        const BYTE signal = r.HasData(6) ? r.Data(6) : 0xFF;
        cell.AppendString(signal == 0   ? IDS_LINE_TRACE_START
                          : signal == 1 ? IDS_LINE_TRACE_RESULT
                          : signal == 2 ? IDS_LINE_TRACE_STOP
                                        : IDS_UNKNOWN);
        if (r.Data(0) == 1 && r.HasData(0)) {
            // Result records hold the line type one byte later than start and stop records, at
            // byte 8 and not 7.
            const DWORD at = signal == 1 ? 8 : 7;
            const BYTE line = r.HasData(at) ? r.Data(at) : 0xFF;
            const UINT lineType = line == 0   ? IDS_LINE_ADSL
                                  : line == 1 ? IDS_LINE_SHDSL
                                  : line == 2 ? IDS_LINE_VDSL
                                              : IDS_UNKNOWN;
            const char* name = LoadDecoderString(lineType);
            // The name is checked for null first, because passing a null pointer to %s is
            // undefined.
            cell.AppendFormat(": %s [%d]", name ? name : "", r.Data(1));
        }
        Put(kSlotDescription, cell);
    }

    void TraceInfo() {
        const PreparedRecord& r = c_.rec;
        Cell cell;
        cell.AppendString(IDS_SESSION_START);
        if (r.HasData(1)) {
            const unsigned version = r.Data(0) | (r.Data(1) << 8);
            // The session text field: 17 bytes, ended early by a NUL.
            constexpr DWORD kSessionLength = 17;
            // The place of the session text depends on the version: byte 39 up to version 2, byte
            // 33 in version 3. For later versions the start is set to the data length, so the next
            // test fails and only the fixed text remains.
            const DWORD from = version <= 2 ? 39 : version == 3 ? 33 : r.dataLen;
            if (from < r.dataLen) {
                const BYTE* p = r.data + from;
                // A record may end inside the field. In version 3 with 40 data bytes, 40 - 33
                // leaves 7 bytes to search and copy in place of 17.
                const DWORD field = r.dataLen - from < kSessionLength ? r.dataLen - from : kSessionLength;
                const BYTE* nul = static_cast<const BYTE*>(std::memchr(p, 0, field));
                cell.AppendBytes(p, nul ? static_cast<size_t>(nul - p) : field);
            }
        }
        Put(kSlotDescription, cell);
    }

    void RemoteSignal() {
        const PreparedRecord& r = c_.rec;
        Cell cell;
        cell.AppendString(IDS_REMOTE_PREFIX);
        cell.AppendString(r.HasData(1) ? RemoteSignalName(r.Data(1)) : IDS_UNKNOWN);
        Put(kSlotDescription, cell);
    }

private:
    bool CantDecode(int slot) {
        PutString(slot, IDS_CANT_DECODE);
        return false;
    }

    void MessageAndElementCells() {
        if (!ls_.messageDecoded) {
            CantDecode(kSlotMessage);
            return;
        }
        Cell cell;
        cell.AppendString(ls_.messageName);
        // Message type 0 is an escape to a national message type, whose name goes on a second
        // line. With protocol 1 and discriminator 0x48 a type of 0 is an ordinary message, and its
        // name stands alone.
        if (ls_.messageType == 0 && !(c_.protocol == 1 && ls_.pd == 0x48)) {
            cell.Append("\n");
            cell.AppendString(ls_.nationalDecoded ? ls_.nationalName : IDS_CANT_DECODE);
        }
        Put(kSlotMessage, cell);
        ElementCell();
    }

    void ElementCell() {
        Cell cell;
        // Stops at the first element that doesn't fit. Within that element the remaining appends
        // do nothing, since the cell is already cut.
        for (BYTE i = 0; i < ls_.rowIeCount && !cell.Cut(); ++i) {
            const RowIe& e = ls_.rowIes[i];
            cell.AppendString(e.name);
            cell.Append(":");
            DWORD count = e.length;
            // An element may claim more octets than the frame has. Comparing with end - start
            // avoids overflow in a sum: start 10, length 8 and end 15 give 5 octets, and a start
            // at or past the end gives none.
            if (e.start >= c_.end)
                count = 0;
            else if (count > c_.end - e.start)
                count = c_.end - e.start;
            for (DWORD k = 0; k < count; ++k)
                cell.AppendHexOctet(c_.frame[e.start + k]);
            cell.Append("\n");
        }
        // "..." closes a list that had more elements than were noted (or
        // did not fit); otherwise the final line break goes.
        if (cell.Cut() || ls_.rowIeMore)
            cell.MarkCut();
        else
            cell.DropFinalLineBreak();
        Put(kSlotElements, cell);
    }

    static WORD LookupTeiMessage(BYTE type) {
        static const WORD kNames[] = {IDS_TEI_MSG_REQUEST,   IDS_TEI_MSG_ASSIGNED,  IDS_TEI_MSG_DENIED,
                                      IDS_TEI_MSG_CHECK_REQ, IDS_TEI_MSG_CHECK_RSP, IDS_TEI_MSG_REMOVE,
                                      IDS_TEI_MSG_VERIFY};
        // Types count from 1 and the table from 0, so type 7 reads the last entry. The range test
        // must cover the table exactly when names are added.
        return type >= 1 && type <= 7 ? kNames[type - 1] : IDS_CODING_UNKNOWN;
    }

    static WORD SignalKind(BYTE kind) {
        return kind == 0   ? IDS_KIND_START
               : kind == 1 ? IDS_KIND_RESULT
               : kind == 2 ? IDS_KIND_STOP
                           : IDS_UNKNOWN;
    }

    static WORD RemoteSignalName(BYTE signal) {
        switch (signal) {
        case 0x01:
            return IDS_RC_LED;
        case 0x03:
            return IDS_RC_BEEP;
        case 0x04:
            return IDS_RC_RING;
        case 0x05:
            return IDS_RC_KEY;
        case 0x06:
            return IDS_RC_STARTING;
        case 0x07:
            return IDS_RC_STOPPED;
        case 0x10:
            return IDS_RC_DISPLAY_LINE;
        case 0x11:
            return IDS_RC_DISPLAY_READY;
        case 0x88:
            return IDS_RC_TEST_RESULT;
        case 0x8A:
            return IDS_RC_MEASPROT;
        case 0x8B:
            return IDS_RC_CONFIG;
        default:
            return IDS_UNKNOWN;
        }
    }

    static WORD V5ShortName(WORD ef) {
        switch (ef) {
        case kV5PstnAddress:
            return IDS_V5_SHORT_PSTN;
        case kV5ControlAddress:
            return IDS_V5_SHORT_CONTROL;
        case kV5BccAddress:
            return IDS_V5_SHORT_BCC;
        case kV5ProtectionAddress:
            return IDS_V5_SHORT_PROTECTION;
        case kV5LinkAddress:
            return IDS_V5_SHORT_LINK;
        default:
            // Whatever lies outside 0x1FF0 to 0x1FFF belongs to an ISDN port.
            return ef >= 0x1FF5 && ef <= 0x1FFF ? IDS_V5_SHORT_RESERVED : IDS_V5_SHORT_ISDN;
        }
    }

    static UINT V5AddressPrefix(WORD ef) {
        switch (ef) {
        case kV5PstnAddress:
        case kV5ControlAddress:
            return IDS_PREFIX_PORT;
        case kV5BccAddress:
            return IDS_PREFIX_REFNO;
        case kV5ProtectionAddress:
            return IDS_PREFIX_LOGCHID;
        case kV5LinkAddress:
            return IDS_PREFIX_LINK;
        default:
            return ef >= 0x1FF5 && ef <= 0x1FFF ? IDS_EMPTY : IDS_PREFIX_CR;
        }
    }

    DecodeContext& c_;
    // A reference and not a copy: FillRow creates the builder before decoding, and the cells must
    // see what DecodeLayer2 and DecodeLayer3 write later.
    const LayerState& ls_;
    void* ctx_;
    TraceColumnCallback column_;
    const BYTE* map_;
    DWORD number_;
};

} // namespace

int ColumnHeading(const BYTE* protocol, int column, char* buffer, int length) {
    if (!protocol) return 0;
    const int count = ColumnCount(*protocol);
    // Asking for the count uses a special column value, so it has to be answered before the range
    // test, which could reject it.
    if (column == TABINFO_COLUMN_COUNT) return count;
    // A count of 0 also keeps a protocol without columns from being used as an index into
    // kHeadings.
    if (count == 0 || column < 0 || column >= count) return 0;
    return LoadDecoderString(kHeadings[*protocol][column], buffer, length);
}

DWORD FillRow(void* ctx, const _STRACE* rec, HWND owner, TraceColumnCallback column,
              const tDecodeSettings* settings) {
    if (!rec || !column) return DECODE_CANNOT;
    // Without settings the row is built for protocol 0 with directions as recorded. Only these two
    // values are taken over from the caller; the third member stays null.
    tDecodeSettings local = {0, 0, nullptr};
    if (settings) {
        local.protocol = settings->protocol;
        local.swapDirection = settings->swapDirection;
    }
    // Only protocols 0 and 1 have headings here. No cell has been sent when this returns.
    if (local.protocol >= 2) return DECODE_BAD_PROTOCOL;

    tDecodeParam param = {};
    param.rec = rec;
    param.settings = &local;
    param.mask = DCAT_PARSE_ONLY;
    DecodeContext c;
    SetupContext(c, &param, kModeTableRow);
    const PreparedRecord& r = c.rec;

    RowBuilder row(c, ctx, column);
    // The result says whether the record was decoded, not whether a row was produced. It becomes
    // DECODE_OK for frames whose layer 2 decodes and for layer-1 on and off records without data;
    // other records return DECODE_CANNOT with their cells filled.
    DWORD result = DECODE_CANNOT;
    switch (r.type) {
    case STRACE_DCH_TN:
    case STRACE_DCH_NT: {
        row.kind = c.userToNet ? TROW_USER_NET : TROW_NET_USER;
        const UINT direction = c.protocol == 0 ? (c.userToNet ? IDS_DIR_TN : IDS_DIR_NT)
                                               : (c.userToNet ? IDS_DIR_AL : IDS_DIR_LA);
        row.PutString(kSlotDirection, direction);
        // The octets are tested first, so an empty frame never reaches the decoder. On failure the
        // row keeps direction, source, line and time, and the description tells of the wrong
        // coding.
        const bool parsed = r.HasOctets() && DecodeLayer2(c) == DECODE_OK;
        if (!parsed) {
            row.PutString(kSlotDescription, IDS_CODING_WRONG);
            break;
        }
        // The result is not used, since a layer-3 failure shows up in the cells through the flags
        // in the layer state, while the frame as a whole still counts as decoded.
        DecodeLayer3(c);
        result = DECODE_OK;
        if (c.protocol == 0) {
            if (row.IsdnLayer2Cells() && c.ls.carriesL3) row.IsdnLayer3Cells(false);
        } else {
            row.V5Cells();
        }
        break;
    }
    case STRACE_INFO_TEXT:
        row.InfoText();
        break;
    case STRACE_L1_ON:
    case STRACE_L1_OFF:
        row.kind = r.type == STRACE_L1_ON ? TROW_L1_ON : TROW_L1_OFF;
        row.PutString(kSlotDescription, r.type == STRACE_L1_ON ? IDS_L1_ON : IDS_L1_OFF);
        if (r.dataLen == 0) result = DECODE_OK;
        break;
    case STRACE_BERT:
        row.kind = TROW_BERT;
        row.Bert();
        break;
    case STRACE_TEST_TRACE:
        row.kind = TROW_TEST;
        row.TestTrace();
        break;
    case STRACE_SHDSL_EOC:
        row.ShdslEoc();
        break;
    case STRACE_LINE_TRACE:
        row.kind = TROW_TEST;
        row.LineTrace();
        break;
    case STRACE_L1_STATUS:
        row.kind = c.userToNet ? TROW_USER_NET : TROW_NET_USER;
        row.PutString(kSlotDirection, c.userToNet ? IDS_DIR_TN : IDS_DIR_NT);
        row.PutString(kSlotDescription, IDS_L1_STATUS);
        break;
    case STRACE_TRACE_INFO:
        row.TraceInfo();
        break;
    case STRACE_REMOTE:
        row.RemoteSignal();
        break;
    default:
        // The description goes out with the unknown kind, and the source, line and time cells that
        // follow go out as TROW_OTHER.
        row.kind = TROW_UNKNOWN;
        row.PutString(kSlotDescription, IDS_UNKNOWN_SIGNAL);
        row.kind = TROW_OTHER;
        break;
    }

    char name[kCellSize];
    QuerySourceName(owner, r.devId, name, sizeof(name));
    // The name is filled in through another window, so the last byte is set to zero here whatever
    // was written.
    name[kCellSize - 1] = 0;
    row.Put(kSlotSource, name);

    char buffer[64];
    // Frames with 1 in byte 2 of the device id show their first data byte in brackets: device byte
    // 3 of 2 and data byte 5 give "2 [5]". Other records show the device byte alone.
    if (r.IsFrame() && r.DevIdByte(2) == 1 && r.HasData(0))
        FormatInto(buffer, sizeof(buffer), "%u [%u]", r.DevIdByte(3), r.Data(0));
    else
        FormatInto(buffer, sizeof(buffer), "%u", r.DevIdByte(3));
    row.Put(kSlotLine, buffer);

    // The time is left in the context's shared text buffer, so it must be handed over before
    // anything else formats into it.
    FormatTime(c, r);
    row.Put(kSlotTime, c.text);
    return result;
}

} // namespace qxdec
