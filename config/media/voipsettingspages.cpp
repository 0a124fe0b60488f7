// Main-table VoIP blocks: the SIP settings in three layouts, the
// destination tables and the common settings with their ranked codec
// pairs and the destination named from the first destination table.
#include "mediapages.h"

#include <algorithm>

namespace {

const HcfgOption kUse[] = {{u"No", 0}, {u"Yes", 1}};

constexpr HcfgRow Use(const char16_t* label, int offset) {
    return {.kind = HcfgRowKind::Choice, .pszLabel = label, .nOffset = offset, .options = kUse};
}
// The character limit is one below the field width, so a 50-byte field takes 49 characters.
constexpr HcfgRow VoipText(const char16_t* label, int offset, int width) {
    return {.kind = HcfgRowKind::Text,
            .pszLabel = label,
            .nOffset = offset,
            .nWidth = width,
            .nMaxChars = width - 1};
}
constexpr HcfgRow VoipNumber(const char16_t* label, int offset, const char16_t* format = u"%d") {
    return {
        .kind = HcfgRowKind::Number, .pszLabel = label, .nOffset = offset, .nWidth = 2, .pszFormat = format};
}
// The row covers two neighbouring bytes: Tos(250) has its count at 250 and its single value byte
// at 251.
constexpr HcfgRow Tos(int countOffset) {
    return {.kind = HcfgRowKind::HexBytes,
            .pszLabel = u"Type of service:",
            .nOffset = countOffset,
            .nMaxChars = 1,
            .nAux = countOffset + 1};
}

// ---- SIP settings ------------------------------------------------------------------------------

const HcfgRow kSipRows[] = {
    Use(u"Use registrar:", 5),         VoipText(u"Registrar server type:", 6, 50),
    VoipText(u"User agent:", 56, 20),  VoipText(u"SIP Domain:", 76, 20),
    VoipNumber(u"Port:", 96),          Use(u"Use STUN server:", 98),
    VoipText(u"STUN server:", 99, 50), VoipText(u"Authentification name:", 149, 50),
};
// A macro, because it expands to ten initializers inside a larger list. The proxy flag and its
// 50-byte text move the later fields 51 bytes from their place in kSipRows: the port goes from 96
// to 147. The last text ends at 249.
#define HCFG_SIP_ROWS_WITH_PROXY                                                                             \
    Use(u"Use registrar:", 5), VoipText(u"Registrar server type:", 6, 50), Use(u"Use proxy:", 56),           \
        VoipText(u"Proxy type:", 57, 50), VoipText(u"User agent:", 107, 20),                                 \
        VoipText(u"SIP Domain:", 127, 20), VoipNumber(u"Port:", 147), Use(u"Use STUN server:", 149),         \
        VoipText(u"STUN server:", 150, 50), VoipText(u"Authentification name:", 200, 50)
const HcfgRow kSip02Rows[] = {HCFG_SIP_ROWS_WITH_PROXY, Tos(250)};
// Rows stand in display order, not block order: the type of service at 253 is shown before the
// qualify flag at 250 and the expiry at 251.
const HcfgRow kSip03Rows[] = {HCFG_SIP_ROWS_WITH_PROXY, Tos(253), Use(u"Qualify:", 250),
                              VoipNumber(u"Expiry:", 251, u"%d s")};
#undef HCFG_SIP_ROWS_WITH_PROXY

// nRow counts from 1 in the order of the row table, so inserting a row above the port means
// changing this number as well.
const HcfgLimit kSipLimits[] = {{.nRow = 5, .nMin = 0, .nMax = 65535}};
const HcfgLimit kSip02Limits[] = {{.nRow = 7, .nMin = 0, .nMax = 65535}};
// Ten shared rows, then type of service and qualify, put the expiry in row 13.
const HcfgLimit kSip03Limits[] = {{.nRow = 7, .nMin = 0, .nMax = 65535},
                                  {.nRow = 13, .nMin = 10, .nMax = 6000, .pszUnit = u" s"}};
// One list serves all three layouts because it goes by label. "Proxy type:" simply has no row in
// the first layout.
const HcfgLength kSipLengths[] = {
    {u"Registrar server type:", 49}, {u"Proxy type:", 49}, {u"STUN server:", 49},
    {u"Authentification name:", 49}, {u"User agent:", 19}, {u"SIP Domain:", 19},
};

// ---- common settings -------------------------------------------------------------------------

const HcfgOption kSilence[] = {{u"On", 1}, {u"Off", 0}};
constexpr const char16_t* kNotAvailable = u"Not available";
// The numbers are stored codec values, not list positions. The later lists leave out G.728, and
// G.729A/B still keeps 4 there.
const HcfgOption kCommonCodecs[] = {{u"G.711 µLaw", 0}, {u"G.711 ALaw", 1},  {u"G.723.1", 2},
                                    {u"G.728", 3},      {u"G.729A/B", 4},    {u"G.729B", 5},
                                    {u"G.726", 6},      {kNotAvailable, 255}};
const HcfgOption kCommon02Codecs[] = {{u"G.711 µLaw", 0},  {u"G.711 ALaw", 1}, {u"G.723.1", 2},
                                      {u"G.729A/B", 4},    {u"G.729B", 5},     {u"G.726", 6},
                                      {kNotAvailable, 255}};
const HcfgOption kCommon03Codecs[] = {{u"G.711 µLaw", 0}, {u"G.711 ALaw", 1},  {u"G.723.1", 2},
                                      {u"G.729A/B", 4},   {u"G.729B", 5},      {u"G.726", 6},
                                      {u"ILBC", 7},       {kNotAvailable, 255}};

constexpr HcfgRow VoipChoice(const char16_t* label, int offset, std::span<const HcfgOption> options) {
    return {.kind = HcfgRowKind::Choice, .pszLabel = label, .nOffset = offset, .options = options};
}
// Each codec takes two bytes, the codec itself and a state byte right behind it, so consecutive
// codec rows are two offsets apart: 83 and 84, then 85 and 86.
constexpr HcfgRow Codec(const char16_t* label, int offset, std::span<const HcfgOption> options) {
    return {.kind = HcfgRowKind::Choice,
            .pszLabel = label,
            .nOffset = offset,
            .options = options,
            .nStateOffset = offset + 1,
            .pszUnused = kNotAvailable};
}
constexpr HcfgRow Destination(int offset) {
    return {.kind = HcfgRowKind::NameList,
            .pszLabel = u"Destination entry:",
            .nOffset = offset,
            .pNames = &kHcfgVoipDestinations};
}
// Unlike the other texts this one is padded with blanks and may fill its whole field of 15
// characters.
constexpr HcfgRow VoipProfileName(int offset) {
    return {.kind = HcfgRowKind::Text,
            .pszLabel = u"Profile name:",
            .nOffset = offset,
            .nWidth = 15,
            .text = HcfgText::BlankPadded,
            .nMaxChars = 15};
}
// The offset is fixed because in every common layout the password follows the 50-byte username at
// 6.
constexpr HcfgRow VoipPassword() {
    return {.kind = HcfgRowKind::Masked,
            .pszLabel = u"Password:",
            .nOffset = 56,
            .nWidth = 20,
            .nMaxChars = 19,
            .bPasswordCell = true};
}

// Seven codec pairs from 83 end at 96, directly before the destination byte at 97, which is
// nevertheless shown first. Nine rows precede Codec 1, and the ranked list below depends on that.
const HcfgRow kCommonRows[] = {
    Destination(97),
    VoipChoice(u"Protocol:", 5, kHcfgVoipProtocols),
    VoipText(u"Username:", 6, 50),
    VoipPassword(),
    VoipChoice(u"Answer call:", 76, kHcfgVoipAnswers),
    VoipChoice(u"Silence detection:", 77, kSilence),
    VoipChoice(u"Jitter buffer type:", 82, kHcfgJitterBufferTypes),
    VoipNumber(u"Jitter buffer min:", 78),
    VoipNumber(u"Jitter buffer max:", 80),
    Codec(u"Codec 1:", 83, kCommonCodecs),
    Codec(u"Codec 2:", 85, kCommonCodecs),
    Codec(u"Codec 3:", 87, kCommonCodecs),
    Codec(u"Codec 4:", 89, kCommonCodecs),
    Codec(u"Codec 5:", 91, kCommonCodecs),
    Codec(u"Codec 6:", 93, kCommonCodecs),
    Codec(u"Codec 7:", 95, kCommonCodecs),
    VoipProfileName(98),
};
// The 50-byte caller ID moves the following fields from 76 to 126 and onward. The destination is a
// parameter because it lies behind the codec pairs, whose number differs between the two layouts.
// These are ten rows, so Codec 1 becomes row 11.
#define HCFG_COMMON_HEAD_ROWS(destination)                                                                   \
    Destination(destination), VoipChoice(u"Protocol:", 5, kHcfgVoipProtocols),                               \
        VoipText(u"Username:", 6, 50), VoipPassword(), VoipText(u"Caller ID:", 76, 50),                      \
        VoipChoice(u"Answer call:", 126, kHcfgVoipAnswers),                                                  \
        VoipChoice(u"Silence detection:", 127, kSilence),                                                    \
        VoipChoice(u"Jitter buffer type:", 132, kHcfgJitterBufferTypes),                                     \
        VoipNumber(u"Jitter buffer min:", 128), VoipNumber(u"Jitter buffer max:", 130)
// Six pairs end at 144. Bytes 145 and 146 belong to no row and the destination follows at 147.
const HcfgRow kCommon02Rows[] = {
    HCFG_COMMON_HEAD_ROWS(147),
    Codec(u"Codec 1:", 133, kCommon02Codecs),
    Codec(u"Codec 2:", 135, kCommon02Codecs),
    Codec(u"Codec 3:", 137, kCommon02Codecs),
    Codec(u"Codec 4:", 139, kCommon02Codecs),
    Codec(u"Codec 5:", 141, kCommon02Codecs),
    Codec(u"Codec 6:", 143, kCommon02Codecs),
    VoipProfileName(148),
};
// The seventh pair moves the destination and the name two bytes further, again with two bytes in
// between that no row covers.
const HcfgRow kCommon03Rows[] = {
    HCFG_COMMON_HEAD_ROWS(149),
    Codec(u"Codec 1:", 133, kCommon03Codecs),
    Codec(u"Codec 2:", 135, kCommon03Codecs),
    Codec(u"Codec 3:", 137, kCommon03Codecs),
    Codec(u"Codec 4:", 139, kCommon03Codecs),
    Codec(u"Codec 5:", 141, kCommon03Codecs),
    Codec(u"Codec 6:", 143, kCommon03Codecs),
    Codec(u"Codec 7:", 145, kCommon03Codecs),
    VoipProfileName(150),
};
#undef HCFG_COMMON_HEAD_ROWS

// Shared by label among the three layouts, although the first one has no caller ID row.
const HcfgLength kCommonLengths[] = {
    {u"Username:", 49}, {u"Password:", 19}, {u"Caller ID:", 49}, {u"Profile name:", 15}};
// The list spans rows 10 to 16, the seven codec rows of kCommonRows. nFirstRow, nRows and nGapFrom
// must follow any change to the rows above or among them.
const HcfgRankedList kCommonCodecList[] = {
    {.nFirstRow = 10, .nRows = 7, .pszNone = kNotAvailable, .nGapFrom = 10, .bOnlyWhenEdited = true}};
// Six codec rows, 11 to 16, behind the ten head rows.
const HcfgRankedList kCommon02CodecList[] = {
    {.nFirstRow = 11, .nRows = 6, .pszNone = kNotAvailable, .nGapFrom = 11, .bOnlyWhenEdited = true}};
// Seven codec rows, 11 to 17.
const HcfgRankedList kCommon03CodecList[] = {
    {.nFirstRow = 11, .nRows = 7, .pszNone = kNotAvailable, .nGapFrom = 11, .bOnlyWhenEdited = true}};

} // namespace

CAdslVoipSip::CAdslVoipSip(CWnd* pParent) : CHcfgRowTablePage(pParent, kSipRows, kSipLimits, kSipLengths) {}
CAdslVoipSip02::CAdslVoipSip02(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kSip02Rows, kSip02Limits, kSipLengths) {}
CAdslVoipSip03::CAdslVoipSip03(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kSip03Rows, kSip03Limits, kSipLengths) {}

CAdslVoipCommon::CAdslVoipCommon(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kCommonRows, kHcfgJitterBufferLimits, kCommonLengths) {
    SetRankedLists(kCommonCodecList);
}
CAdslVoipCommon02::CAdslVoipCommon02(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kCommon02Rows, kHcfgJitterBufferLimits, kCommonLengths) {
    SetRankedLists(kCommon02CodecList);
}
CAdslVoipCommon03::CAdslVoipCommon03(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kCommon03Rows, kHcfgJitterBufferLimits, kCommonLengths) {
    SetRankedLists(kCommon03CodecList);
}

// ---- destination tables ----------------------------------------------------------------------

namespace {

// This is both the field width and the distance between entries, so the entries lie back to back.
constexpr int kDestinationWidth = 50;

// The entry counts from 0: entry 9 of a table starting at 5 lies at 5 + 450 = 455. The row has no
// label of its own, since filling supplies a numbered prefix.
HcfgRow DestinationRow(int entry, int first) {
    return {.kind = HcfgRowKind::Text,
            .nOffset = first + kDestinationWidth * entry,
            .nWidth = kDestinationWidth,
            .nMaxChars = kDestinationWidth - 1};
}

} // namespace

CAdslVoipDestTable::CAdslVoipDestTable(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

// The block's entries that lie wholly inside it, and where they start.
int CAdslVoipDestTable::Entries(int* pFirst) {
    // The block id at offset 2 decides the layout. Ids other than 0xB0 and 0x125 announce a
    // hundred entries from offset 4.
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const DWORD id = HcfgGetField(bytes, 2, 2);
    int announced = 100;
    *pFirst = 4;
    if (id == 0xB0) {
        *pFirst = 5;
        // The byte holds the count less one, so 9 announces ten entries. A block too short to
        // contain it has none.
        announced = bytes.Has(4, 1) ? bytes.pData[4] + 1 : 0;
    } else if (id == 0x125) {
        announced = 10;
    }
    // The division drops a partial entry at the end: a 0x125 block of 480 bytes has room for 476 /
    // 50 = 9 entries, although ten are announced.
    const int room = std::max(0, (bytes.nLength - *pFirst) / kDestinationWidth);
    return std::min(announced, room);
}

void CAdslVoipDestTable::FillGrid() {
    int first = 0;
    const int entries = Entries(&first);
    HcfgSetRowCount(m_Grid, entries + 1);
    for (int i = 0; i < entries; ++i) {
        // The context is built anew for each row because it carries that row's numbered prefix.
        // Entry 0 is shown in row 1 as "Destination 1:".
        HcfgRowContext ctx{m_Grid, HcfgBlockBytes(m_pBlock), m_pConfig, CString(), m_pFlags};
        ctx.prefix.Format(u"Destination %d:", i + 1);
        HcfgFillRow(ctx, i + 1, DestinationRow(i, first));
    }
}

void CAdslVoipDestTable::SaveGrid() {
    int first = 0;
    // Limiting the count by the grid keeps saving within existing rows. A grid without rows gives
    // -1 and the loop does not run.
    const int entries = std::min(Entries(&first), m_Grid.GetRowCount() - 1);
    for (int i = 0; i < entries; ++i)
        HcfgSaveRow({m_Grid, HcfgBlockBytes(m_pBlock), m_pConfig, CString(), m_pFlags}, i + 1,
                    DestinationRow(i, first));
}

// The position of the edit is ignored. All entries are held to 49 characters before saving, as the
// save reads every row back from the grid.
void CAdslVoipDestTable::OnEndEditCell(int, int) {
    for (int row = 1; row < m_Grid.GetRowCount(); ++row)
        KeepCellLength(row, 1, 0, kDestinationWidth - 1);
    SaveGrid();
}
