// Identity, call and quality pages of a VoIP profile: protocol and
// account, profile names, destination, answer mode, rated MOS and the
// test thresholds with their star values.
#include "mediapages.h"

#include <vector>

namespace {

// The fields follow each other without a gap: the username fills 8 to 57 and the password 58 to
// 77. Each text may use one character less than its width.
const HcfgRow kVoipProtocolRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Protocol:", .nOffset = 7, .options = kHcfgVoipProtocols},
    {.kind = HcfgRowKind::Text, .pszLabel = u"Username:", .nOffset = 8, .nWidth = 50, .nMaxChars = 49},
    {.kind = HcfgRowKind::Masked,
     .pszLabel = u"Password:",
     .nOffset = 58,
     .nWidth = 20,
     .nMaxChars = 19,
     .bPasswordCell = true},
};
// Entries are keyed by label, so a renamed row needs the same text here. The numbers repeat
// nMaxChars of the rows.
const HcfgLength kProtocolLengths[] = {{u"Username:", 49}, {u"Password:", 19}};

const HcfgRow kDestRows[] = {{.kind = HcfgRowKind::NameList,
                              .pszLabel = u"Destination entry:",
                              .nOffset = 7,
                              .pNames = &kHcfgVoipDestinations}};
const HcfgRow kAnswerRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Answer call:", .nOffset = 7, .options = kHcfgVoipAnswers}};
// The byte holds tenths: 45 is shown as 4.5.
const HcfgRow kMosRows[] = {{.kind = HcfgRowKind::Decimal,
                             .pszLabel = u"Rated value:",
                             .nOffset = 7,
                             .pszFormat = u"%.1f",
                             .nScale = 10}};
// The limits are in shown units, not stored ones, so 1 to 5 stands for bytes 10 to 50.
const HcfgDecimalLimit kMosLimit{.pszLabel = u"Rated value:", .dMin = 1, .dMax = 5, .pszFormat = u"%.1f"};

// The thresholds: a field absent at its marker, a star at the values above.
struct Threshold {
    const char16_t* pszLabel;
    int nOffset;
    int nWidth;
    DWORD dwAbsent; // no row
    DWORD dwStar;   // stored for a star entry; values above dwAbsent show "*"
    int nScale;     // 10: tenths shown with the fill format; 1: whole numbers
    const char16_t* pszFill;
    HcfgDecimalLimit limit;
};
// In a one-byte field 0 to 250 are values, 251 hides the row and 252 to 255 show a star. The
// two-byte field does the same around 65531. The upper limits, stored as 50, 200 and 1000, stay
// below the markers, so a clamped number cannot turn into one.
const Threshold kThresholds[] = {
    {u"MOS:", 7, 1, 251, 253, 10, u"%.1f", {u"MOS:", 1.0, 5.0, u"%.1f", HcfgStar::Keep, true}},
    {u"Jitter:", 8, 1, 251, 253, 1, u"%d ms", {u"Jitter:", 0.0, 200.0, u"%f ms", HcfgStar::Keep, true}},
    {u"RTP LOSS:",
     9,
     2,
     65531,
     65533,
     10,
     u"%.1f %%",
     {u"RTP LOSS:", 0.0, 100.0, u"%.1f %%", HcfgStar::Keep, true}},
};

// Filling and saving both skip thresholds through this test, which keeps their row numbers in
// step. A field outside the block counts as absent too.
bool Present(HcfgBytes bytes, const Threshold& t) {
    return bytes.Has(t.nOffset, t.nWidth) && HcfgGetField(bytes, t.nOffset, t.nWidth) != t.dwAbsent;
}

} // namespace

CVoipProtocol::CVoipProtocol(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kVoipProtocolRows, {}, kProtocolLengths) {}
CVoipDestNo::CVoipDestNo(CWnd* pParent) : CHcfgRowTablePage(pParent, kDestRows) {}
CVoipAnswerCall::CVoipAnswerCall(CWnd* pParent) : CHcfgRowTablePage(pParent, kAnswerRows) {}

CVoipMos::CVoipMos(CWnd* pParent) : CHcfgRowTablePage(pParent, kMosRows) {}

// The limit is applied to the cell first, because saving reads the cell's text.
void CVoipMos::OnEndEditCell(int, int) {
    HcfgApplyDecimalLimit(m_Grid, 1, kMosLimit);
    SaveGrid();
}

CVoIPThreshold::CVoIPThreshold(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

// Rows are appended only for present thresholds, so positions move: without jitter, RTP loss sits
// in row 2.
void CVoIPThreshold::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    HcfgSetRowCount(m_Grid, 1);
    for (const Threshold& t : kThresholds) {
        if (!Present(bytes, t)) continue;
        const int row = m_Grid.GetRowCount();
        m_Grid.SetRowCount(row + 1);
        HcfgSetLabel(m_Grid, row, t.pszLabel);
        HcfgPlainCell(m_Grid, row);
        const DWORD value = HcfgGetField(bytes, t.nOffset, t.nWidth);
        // The star remains for values above the absent marker. Smaller values replace it, with an
        // int or a double to suit the conversion in the fill format.
        CString text = u"*";
        if (value < t.dwAbsent && t.nScale == 1) text.Format(t.pszFill, int(value));
        if (value < t.dwAbsent && t.nScale != 1) text.Format(t.pszFill, double(value) / t.nScale);
        HcfgShowText(m_Grid, row, text);
    }
}

void CVoIPThreshold::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    int row = 1;
    for (const Threshold& t : kThresholds) {
        if (!Present(bytes, t)) continue;
        // The row is counted before the edit check, otherwise an unedited row would shift all
        // later ones.
        const int at = row++;
        // Skipping unedited cells preserves the exact reserved value: a stored 255 stays 255,
        // while an edited star is written as 253.
        if (!HcfgCellEdited(m_Grid, at)) continue;
        HcfgRememberCell(m_Grid, at);
        const CString text = HcfgCellText(m_Grid, at);
        DWORD value = t.dwStar;
        if (text.IsEmpty() || text[0] != u'*')
            value =
                DWORD(t.nScale == 1 ? HcfgReadInteger(text) : HcfgReadScaledDecimal(text, t.nScale, true));
        HcfgSetField(bytes, t.nOffset, t.nWidth, value);
    }
}

void CVoIPThreshold::OnEndEditCell(int nRow, int) {
    // The edited row only, found by its label; then the stored values shown again.
    for (const Threshold& t : kThresholds) {
        // Since absent thresholds shift the rows, the label and not the index identifies the
        // threshold. The range check comes first and also rules out the header.
        if (nRow < 1 || nRow >= m_Grid.GetRowCount() || m_Grid.GetItemText(nRow, 0) != t.pszLabel) continue;
        // A whole-number row takes no decimal sign.
        if (t.nScale == 1 && HcfgRefuseTypedNumber(m_Grid, nRow, (long long)t.limit.dMin,
                                                   (long long)t.limit.dMax, HcfgFormatUnit(t.pszFill)))
            continue;
        HcfgApplyDecimalLimit(m_Grid, nRow, t.limit);
    }
    SaveGrid();
    Refill();
}

// ---- helpers of the number pages ------------------------------------------------------------

void MediaKeepDigits(CGridCtrl& grid, int row, bool bPlus) {
    if (row < 1 || row >= grid.GetRowCount()) return;
    const CString text = HcfgCellText(grid, row);
    CString kept;
    // With bPlus "+49 (0) 30" becomes "+49030", without it "49030". A plus is kept at any
    // position, and a text without digits can end up empty.
    for (int i = 0; i < text.GetLength(); ++i)
        if ((text[i] >= u'0' && text[i] <= u'9') || (bPlus && text[i] == u'+')) kept += text[i];
    HcfgSetCellText(grid, row, kept);
}
