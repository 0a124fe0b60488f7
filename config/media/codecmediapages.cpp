// Codec lists and media settings of a VoIP profile. The codec pages show a
// row per entry the tester offers (state 2: no row), offer the codecs the
// blocks mark available, and keep the chosen codecs together at the top.
#include "mediapages.h"

#include "configarray.h"

#include <vector>

namespace {

// Handed over as text, so the spelling must match the label of value 0 in both codec tables.
constexpr const char16_t* kDefaultCodec = u"G.711 µLaw";
// FillGrid and SaveGrid must test this state alike, because the position of a row in the grid is
// what ties it to its entry.
constexpr BYTE kNoRow = 2;

// The order here is also the order of the marks below: a codec added or moved in this table needs
// its mark added or moved too.
const HcfgOption kCodecs[] = {
    {u"G.711 µLaw", 0}, {u"G.711 ALaw", 1}, {u"G.723.1", 2}, {u"G.728", 3},       {u"G.729A/B", 4},
    {u"G.729B", 5},     {u"G.726", 6},      {u"ILBC", 7},    {kHcfgNotUsed, 255},
};
const HcfgOption kCodecs2[] = {
    {u"G.711 ALaw", 1}, {u"G.711 µLaw", 0}, {u"G.722", 8},    {u"G.722.1", 9},   {u"G.723.1", 2},
    {u"G.726-16", 11},  {u"G.726-24", 12},  {u"G.726-32", 6}, {u"G.726-40", 13}, {u"G.728", 3},
    {u"G.729A/B", 4},   {u"G.729B", 5},     {u"G.729E", 10},  {u"ILBC", 7},      {kHcfgNotUsed, 255},
};
// Only "Not used" is offered until a block lists a codec.
HcfgOfferMarks g_CodecMarks(kCodecs, {0, 0, 0, 0, 0, 0, 0, 0, 1});
// Fifteen marks for the fifteen options, in table order, with the last one for "Not used". The
// object lives at file scope, so all pages of this kind share it and it outlasts a single fill.
HcfgOfferMarks g_Codec2Marks(kCodecs2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});

// The row of entry i: the codec byte and its state byte behind it.
HcfgRow CodecRow(int entry, const HcfgOfferMarks& marks) {
    // Entry 0 has its codec at offset 7 and its state at 8; entry 3 has them at 13 and 14. There
    // is no label here, so the label comes from the prefix of the row context.
    return {.kind = HcfgRowKind::Choice,
            .nOffset = 7 + 2 * entry,
            .options = marks.Options(),
            .pMarks = &marks,
            .nStateOffset = 8 + 2 * entry,
            .pszUnused = kHcfgNotUsed};
}

// The grid order differs from the block order: the type is the first row but lies behind both
// sizes, at offset 11.
const HcfgRow kJitterRows[] = {
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"Jitter buffer type:",
     .nOffset = 11,
     .options = kHcfgJitterBufferTypes},
    {.kind = HcfgRowKind::Number, .pszLabel = u"Jitter buffer min:", .nOffset = 7, .nWidth = 2},
    {.kind = HcfgRowKind::Number, .pszLabel = u"Jitter buffer max:", .nOffset = 9, .nWidth = 2},
};
// Offset 9 is the same as in the full table, so switching tables changes the rows shown and not
// the place where the maximum is stored.
const HcfgRow kJitterMaxOnlyRows[] = {
    {.kind = HcfgRowKind::Number, .pszLabel = u"Jitter buffer max:", .nOffset = 9, .nWidth = 2},
};
// An index into the feature flags of the tester, read in CVoipJitterBuffer::FillGrid.
constexpr int kJitterMaxOnlyFeature = 110;

const HcfgRow kJitterTypeRows[] = {
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"Jitter buffer type:",
     .nOffset = 7,
     .options = kHcfgJitterBufferTypes},
};
// The save of the adaptive page reads offsets 7, 9 and 11 directly as minimum, maximum and initial
// size, so a change of these offsets has to be made there as well.
const HcfgRow kAdaptiveRows[] = {
    {.kind = HcfgRowKind::Number, .pszLabel = u"Jitter buffer min:", .nOffset = 7, .nWidth = 2},
    {.kind = HcfgRowKind::Number, .pszLabel = u"Jitter buffer max:", .nOffset = 9, .nWidth = 2},
    {.kind = HcfgRowKind::Number, .pszLabel = u"Jitter buffer init:", .nOffset = 11, .nWidth = 2},
};
// These limits go by grid row number, counted from 1 behind the header row. Reordering the rows
// above means renumbering them.
const HcfgLimit kAdaptiveLimits[] = {{.nRow = 1, .nMin = 20, .nMax = 600},
                                     {.nRow = 2, .nMin = 20, .nMax = 600},
                                     {.nRow = 3, .nMin = 20, .nMax = 600}};
const HcfgRow kStaticRows[] = {
    {.kind = HcfgRowKind::Number, .pszLabel = u"Jitter buffer nominal:", .nOffset = 7, .nWidth = 2},
};
const HcfgLimit kStaticLimits[] = {{.nRow = 1, .nMin = 20, .nMax = 200}};

// Value 2 has a text only in this table; the plain silence page uses the two-value list instead.
const HcfgOption kOffOnUnused[] = {{u"Off", 0}, {u"On", 1}, {u"Unused", 2}};
const HcfgRow kSilenceRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Silence detection:", .nOffset = 7, .options = kHcfgOnOff},
};
const HcfgRow kSilence02Rows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Silence detection:", .nOffset = 7, .options = kOffOnUnused},
};

const HcfgOption kDtmfModes[] = {{u"Auto", 0}, {u"SIP info", 1}, {u"RFC 2833", 2}, {u"Inband", 3}};
// The stored value is the time in milliseconds itself. Values such as 260 or 1000 do not fit one
// byte, hence the field width of 2 in the row below.
const HcfgOption kPulseTimes[] = {
    {u"40 ms", 40},   {u"50 ms", 50},   {u"60 ms", 60},   {u"70 ms", 70},     {u"80 ms", 80},
    {u"90 ms", 90},   {u"100 ms", 100}, {u"110 ms", 110}, {u"120 ms", 120},   {u"130 ms", 130},
    {u"140 ms", 140}, {u"150 ms", 150}, {u"160 ms", 160}, {u"170 ms", 170},   {u"180 ms", 180},
    {u"190 ms", 190}, {u"200 ms", 200}, {u"220 ms", 220}, {u"240 ms", 240},   {u"260 ms", 260},
    {u"280 ms", 280}, {u"300 ms", 300}, {u"400 ms", 400}, {u"500 ms", 500},   {u"600 ms", 600},
    {u"700 ms", 700}, {u"800 ms", 800}, {u"900 ms", 900}, {u"1000 ms", 1000},
};
const HcfgRow kDtmfRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Mode:", .nOffset = 7, .options = kDtmfModes},
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"Pulse time:",
     .nOffset = 8,
     .nWidth = 2,
     .options = kPulseTimes},
};
const HcfgRow kRtpRows[] = {
    {.kind = HcfgRowKind::Number, .pszLabel = u"Range begin:", .nOffset = 7, .nWidth = 2},
    {.kind = HcfgRowKind::Number, .pszLabel = u"Range end:", .nOffset = 9, .nWidth = 2},
};

} // namespace

// ---- codec lists --------------------------------------------------------------------------

CVoipCodecListPage::CVoipCodecListPage(CWnd* pParent, int nEntries, HcfgOfferMarks& marks)
    : CHcfgFillSavePage(pParent), m_nEntries(nEntries), m_Marks(marks) {}

// Works in two passes, because the row descriptions point at the marks: the offer has to be
// settled before the first cell is filled from it.
void CVoipCodecListPage::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // Marks first: a later entry naming the same codec decides.
    for (int i = 0; i < m_nEntries; ++i)
        if (bytes.Has(7 + 2 * i, 2))
            m_Marks.MarkValue(bytes.pData[7 + 2 * i], bytes.pData[8 + 2 * i] != kNoRow);
    // Back to the header alone, then one row is appended per entry shown. With entry 0 in state 2,
    // entry 1 takes row 1 but is still labelled "Codec 2:".
    HcfgSetRowCount(m_Grid, 1);
    for (int i = 0; i < m_nEntries; ++i) {
        // An entry that the block is too short to hold is passed over in the same way as one in
        // state 2.
        if (!bytes.Has(7 + 2 * i, 2) || bytes.pData[8 + 2 * i] == kNoRow) continue;
        const int row = m_Grid.GetRowCount();
        m_Grid.SetRowCount(row + 1);
        HcfgRowContext ctx{m_Grid, bytes, m_pConfig, CString(), m_pFlags};
        ctx.prefix.Format(u"Codec %d:", i + 1);
        HcfgFillRow(ctx, row, CodecRow(i, m_Marks));
    }
}

// Walks the entries with the same skip test as FillGrid and counts the rows alongside. If entry 0
// has no row, row 1 is saved to entry 1, at offsets 9 and 10.
void CVoipCodecListPage::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // Rows go back into the entries that had rows, in order; an entry
    // without a row keeps its bytes.
    int row = 1;
    // The bound on the row ends the walk when the grid holds fewer rows than the block has entries
    // to show, for example just the header.
    for (int i = 0; i < m_nEntries && row < m_Grid.GetRowCount(); ++i) {
        if (!bytes.Has(7 + 2 * i, 2) || bytes.pData[8 + 2 * i] == kNoRow) continue;
        // The row advances only here, for an entry that has one; advancing it for a skipped entry
        // would put each later codec one entry too far.
        HcfgSaveRow({m_Grid, bytes, m_pConfig, CString(), m_pFlags}, row++, CodecRow(i, m_Marks));
    }
}

// An edit can move texts between rows, so the list is ranked as a whole and then saved as a whole,
// not just the edited cell.
void CVoipCodecListPage::OnEndEditCell(int nRow, int) {
    if (nRow >= 1 && nRow < m_Grid.GetRowCount())
        HcfgApplyRankedList(m_Grid,
                            {.nFirstRow = 1, .nRows = m_nEntries, .pszNone = kHcfgNotUsed, .nGapFrom = 2});
    // This second pass covers row 1 alone and carries a default codec. The ranking above passes
    // none, so the rows further down can stay at "Not used".
    HcfgApplyRankedList(m_Grid,
                        {.nFirstRow = 1, .nRows = 1, .pszNone = kHcfgNotUsed, .pszDefault = kDefaultCodec});
    // Comes last, so that the block receives the ranked texts and not the raw edit.
    SaveGrid();
}

// Eight entries, as many as kCodecs has real codecs, in bytes 7 to 22 of the block.
CVoipCodec::CVoipCodec(CWnd* pParent) : CVoipCodecListPage(pParent, 8, g_CodecMarks) {}
// Fourteen entries, again one per real codec of kCodecs2, in bytes 7 to 34.
CVoipCodec2::CVoipCodec2(CWnd* pParent) : CVoipCodecListPage(pParent, 14, g_Codec2Marks) {}

// ---- jitter buffers, silence detection, DTMF, RTP ports ---------------------------------------

CVoipJitterBuffer::CVoipJitterBuffer(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kJitterRows, kHcfgJitterBufferLimits) {}

// The rows are chosen anew at each fill and before the base class fills, since the flags are not
// looked at in the constructor.
void CVoipJitterBuffer::FillGrid() {
    // The tester that keeps only a maximum shows and takes that row alone.
    const bool maxOnly = m_pFlags && (*m_pFlags)[kJitterMaxOnlyFeature];
    // Without the explicit spans both arrays would decay to plain pointers, and their lengths of
    // one and three rows would be lost.
    m_Rows = maxOnly ? std::span<const HcfgRow>(kJitterMaxOnlyRows) : std::span<const HcfgRow>(kJitterRows);
    CHcfgRowTablePage::FillGrid();
}

CVoipJitterBufferType::CVoipJitterBufferType(CWnd* pParent) : CHcfgRowTablePage(pParent, kJitterTypeRows) {}

CVoipAdaptivJitterBuffer::CVoipAdaptivJitterBuffer(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kAdaptiveRows, kAdaptiveLimits) {}

// Saves the cells first and then repairs the order inside the block, so the repair works on the
// stored numbers and not on cell texts.
void CVoipAdaptivJitterBuffer::SaveGrid() {
    // The order is corrected only when one of the three was edited.
    const bool edited = HcfgAnyCellEdited(m_Grid, 1, m_Grid.GetRowCount());
    CHcfgRowTablePage::SaveGrid();
    // The block keeps min <= init <= max; the cells show the entries until the next fill.
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // All three two-byte fields, bytes 7 to 12, must be present. A shorter block keeps what the
    // base save wrote.
    if (!edited || !bytes.Has(7, 6)) return;
    DWORD min = HcfgGetField(bytes, 7, 2), max = HcfgGetField(bytes, 9, 2), init = HcfgGetField(bytes, 11, 2);
    // The maximum wins: it is never changed, which is why it is not written back. With min 300,
    // max 100 and init 50, min becomes 100 and then init is raised to 100.
    if (min > max) min = max;
    if (init < min) init = min;
    if (init > max) init = max;
    HcfgSetField(bytes, 7, 2, min);
    HcfgSetField(bytes, 11, 2, init);
}

CVoipStatJitterBuffer::CVoipStatJitterBuffer(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kStaticRows, kStaticLimits) {}
CVoipSilenceDetection::CVoipSilenceDetection(CWnd* pParent) : CHcfgRowTablePage(pParent, kSilenceRows) {}
CVoipSilenceDetection02::CVoipSilenceDetection02(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kSilence02Rows) {}
CVoipDtmf::CVoipDtmf(CWnd* pParent) : CHcfgRowTablePage(pParent, kDtmfRows) {}
CVoipRtpPort::CVoipRtpPort(CWnd* pParent) : CHcfgRowTablePage(pParent, kRtpRows) {}
