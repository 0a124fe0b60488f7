/*
 * Maps the line-settings record types to their body offsets and writes their CSV lines. A type is
 * looked up as stored; its row then tells where the diagnostic byte, the configuration head and
 * the rating block lie. A type without a row yields just the "Common" line and counts as success.
 */
#include "vdslex2common_data.h"

#include "csvline.h"

namespace {

// The rating block follows the head directly: for type 513 the head starts at 1 and takes 20
// bytes, so the rating starts at 21.
const VdslEx2Layout kEx2Layouts[] = {
    {345, kVdslNone, VdslHead::Vtu00, 0, 19}, {368, kVdslNone, VdslHead::Vtu01, 0, 19},
    {381, 0, VdslHead::Vtu01, 1, 20},         {513, 0, VdslHead::Vtu02, 1, 21},
    {528, 0, VdslHead::Vtu03, 1, 22},         {531, 0, VdslHead::None, 0, 1},
};

} // namespace

const VdslEx2Layout* FindVdslEx2Layout(WORD storedType) {
    for (const VdslEx2Layout& l : kEx2Layouts)
        if (l.type == storedType) return &l;
    return nullptr;
}

bool VdslDiagnosticRow(const CMpRecordReader& r, const VdslEx2Layout& layout, VdslParamRow* row) {
    if (layout.diagnostic == kVdslNone || !r.Has(layout.diagnostic, 1)) return false;
    const BYTE code = r.GetByte(layout.diagnostic);
    if (code == 251) return false;
    *row = {u"Diagnostic mode:", code == 0 ? u"No" : u"Yes"};
    return true;
}

BOOL WriteCsvVdslEx2Common(const CMpRecordReader& r, HANDLE file) {
    const CString none;
    if (!WriteCsvLine(0, u"Common", none, none, none, none, file, TRUE)) return FALSE;
    // The type as stored: a flagged record matches no layout.
    const WORD stored = WORD(r.GetType() | (r.IsBigEndian() ? MP_TYPE_BIG_ENDIAN : 0));
    const VdslEx2Layout* layout = r.IsValid() ? FindVdslEx2Layout(stored) : nullptr;
    if (!layout) return TRUE;
    if (!WriteCsvLine(0, u"VDSL", none, none, none, none, file, TRUE)) return FALSE;
    if (!WriteCsvVdslConfigItems(r, layout->block, layout->head, file)) return FALSE;
    VdslParamRow diagnostic;
    // A missing diagnostic row is no failure: the write is tried only when there is a row.
    return !VdslDiagnosticRow(r, *layout, &diagnostic) ||
           WriteCsvLine(1, diagnostic.label, diagnostic.value, none, none, none, file, TRUE);
}
