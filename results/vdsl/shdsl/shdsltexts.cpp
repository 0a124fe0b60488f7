/*
 * Turns one-byte codes into display texts by mapping each code to a string id and loading that
 * string. Sparse codes are searched in small tables of pairs, while the sub states index an array
 * directly. A code without an entry gives a sentinel text, where the caller asks for one, or the
 * unknown text.
 */
#include "shdsltexts.h"

#include "formatters.h"
#include "mpstrings.h"
#include "shdslresource.h"

#include <iterator>

namespace {

struct ShdslCodeText {
    BYTE code;
    UINT id;
};

// Code 4 has no entry and gives the unknown text.
const ShdslCodeText kMainStates[] = {{0, 60479}, {1, 60480}, {2, 60481}, {3, 60482}, {5, 60483}, {6, 60484}};

// Indexed by the code.
const UINT kSubStates[] = {60565, 60566, 60567, 60485, 60486, 60487, 60488, 60489, 60490, 60491, 60492,
                           60493, 60494, 60495, 60496, 60497, 60498, 60499, 60500, 60501, 60502, 60503,
                           60504, 60505, 60506, 60507, 5483,  5484,  5485,  5486,  5487,  5488,  5489,
                           5490,  5491,  5492,  5493,  5494,  5495,  5496,  5497,  5498,  5499};
// Holds the array to the codes 0 to 42: a lost or added entry would shift the later texts. Swapped
// entries are not noticed.
static_assert(std::size(kSubStates) == 43);

const ShdslCodeText kExceptionCauses[] = {
    {0, 60508},   {1, 60509},   {2, 60510},   {3, 60511},   {4, 60512},   {5, 60513},   {6, 60514},
    {7, 60515},   {8, 60516},   {9, 892},     {16, 60517},  {32, 60518},  {48, 60519},  {49, 60520},
    {50, 60521},  {64, 60522},  {80, 60523},  {96, 60524},  {112, 60525}, {144, 60526}, {145, 60527},
    {163, 60528}, {166, 60529}, {169, 60530}, {172, 60531}, {179, 60532}, {182, 60533}, {185, 60534},
    {192, 60535}, {193, 60536}, {255, 60537}};

const ShdslCodeText kStuModeIds[] = {{0, 60446}, {1, 60445}};
const ShdslCodeText kLineWires[] = {{0, 499}, {1, 500}, {2, 501}, {3, 502}, {4, 503}};
const ShdslCodeText kTransportModes[] = {{0, 5100}, {1, 5101}, {2, 5102}, {3, 5103}, {4, 5104}, {5, 5475}};

bool IsSentinelCode(BYTE code) {
    return code >= 252;
}

// The text of a listed code; the sentinel texts when asked; else unknown.
template <size_t N> CString LookupShdslText(const ShdslCodeText (&table)[N], BYTE code, bool sentinels) {
    // The table is searched before the sentinel test, so exception cause 255 finds its own entry.
    // Main state 253 has none and goes to FormatScaledU8; main state 7 is unknown.
    for (const ShdslCodeText& entry : table)
        if (entry.code == code) return ShdslText(entry.id);
    if (sentinels && IsSentinelCode(code)) return FormatScaledU8(code, CString(), 0);
    return ShdslText(IDS_SHDSL_UNKNOWN);
}

} // namespace

CString ShdslText(UINT id) {
    return MpLoadString(id);
}

CString ShdslMainStateText(BYTE code) {
    return LookupShdslText(kMainStates, code, true);
}

CString ShdslSubStateText(BYTE code) {
    // The bound is tested before indexing: 42 gives id 5499, 43 the unknown text.
    return code < std::size(kSubStates) ? ShdslText(kSubStates[code]) : ShdslText(IDS_SHDSL_UNKNOWN);
}

CString ShdslExceptionCauseText(BYTE code) {
    return LookupShdslText(kExceptionCauses, code, true);
}

CString ShdslStuModeText(BYTE code) {
    return LookupShdslText(kStuModeIds, code, true);
}

CString ShdslShortStuModeText(BYTE code) {
    return LookupShdslText(kStuModeIds, code, false);
}

CString ShdslLineWireText(BYTE code) {
    return LookupShdslText(kLineWires, code, true);
}

CString ShdslTransportModeText(BYTE code) {
    return LookupShdslText(kTransportModes, code, false);
}
