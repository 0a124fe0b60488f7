/*
 * Turns one-byte codes into texts by using the code as an index into a fixed table of string ids.
 * OpticalText then loads the id, and a code past its table gets the id kOpticalUnknownValue
 * instead.
 */
#include "poncodes.h"

#include "mpstrings.h"

#include <iterator>

namespace {

template <size_t N> CString PonTableText(const UINT (&ids)[N], size_t code) {
    return OpticalText(code < N ? ids[code] : kOpticalUnknownValue);
}

} // namespace

CString OpticalText(UINT id) {
    return MpLoadString(id);
}

CString PonFormatText(BYTE code, BYTE lastCode) {
    static const UINT kIds[] = {7469, 7470, 7471, 7472, 8139, 8140};
    // Two limits apply: with lastCode 3, code 4 is unknown although the table has it. The table's
    // size still guards against a larger lastCode.
    if (code > lastCode || code >= std::size(kIds)) return OpticalText(kOpticalUnknownValue);
    return OpticalText(kIds[code]);
}

CString LinkStateText(BYTE code) {
    static const UINT kIds[] = {8005, 8006, 8007, 8008};
    return PonTableText(kIds, code);
}

CString OntStateText(BYTE code) {
    static const UINT kIds[] = {6166, 6167, 6168, 6169, 6170, 6171, 6172,
                                6173, 6174, 6175, 6176, 6177, 7468, 7814};
    return PonTableText(kIds, code);
}

CString OdnClassText(BYTE code) {
    static const UINT kIds[] = {6635, 6627, 6628, 6629, 6630, 6631, 7887,
                                7888, 7889, 7890, 7891, 7892, 7893, 7894};
    return PonTableText(kIds, code);
}
