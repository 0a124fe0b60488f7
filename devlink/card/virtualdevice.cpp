/*
 * Turns the driver's flat resource array into a model of boards, lines and entries that callers
 * address by board and line number. BuildModel runs the whole chain: it reads the resources, gives
 * each used one a board of its own, tags the resources of one card, then folds boards and lines
 * with matching tags together and names the result. Refresh later copies new readings into that
 * same structure through the index each entry keeps. Line tracing and line configuration work on
 * the finished model, so they refuse everything until a build has succeeded.
 */
#include "virtualdevice.h"

#include "cardtypes.h"

#include "win/tstring.h"

#include <algorithm>
#include <cstring>

namespace {

// Two resources of one physical card.
bool SameCard(const CARD_RESOURCE& a, const CARD_RESOURCE& b) {
    // The I/O base is left out because it is what differs between resources of one card. Two cards
    // of equal type and IRQ are told apart by the socket key alone, so the keys must be final
    // before this is used.
    return a.dwSocketKey == b.dwSocketKey && a.dwType == b.dwType && a.dwIrq == b.dwIrq;
}

// Two entries of one card and one line tag.
bool Alike(const CARD_ENTRY& a, const CARD_ENTRY& b) {
    return SameCard(a.res, b.res) && a.nTag == b.nTag;
}

DWORD ReadAnswerDword(const BYTE* p) {
    // Copied bytewise because the answer buffer is a plain BYTE array with no promise of DWORD
    // alignment.
    DWORD v;
    memcpy(&v, p, 4);
    return v;
}

// Appends text to the name, keeping the name with its NUL in the field.
void AppendCut(WCHAR (&szName)[CARD_NAME_SIZE], LPCWSTR lpszText) {
    size_t n = 0;
    // The scan is bounded too, so a field without a NUL cannot lead it past the end. At most 127
    // characters are kept; the rest of the text is dropped.
    while (n < CARD_NAME_SIZE - 1 && szName[n])
        ++n;
    for (; *lpszText && n < CARD_NAME_SIZE - 1; ++lpszText)
        szName[n++] = *lpszText;
    szName[n] = 0;
}

// Tags one card's resources (up to four, in collection order): the position
// by I/O base, then the layout of the card type.
void AssignLineTags(CARD_ENTRY** entries, int n) {
    // Only the pointers are sorted; the entries stay in their boards. Resources with equal bases
    // keep their collection order.
    std::stable_sort(entries, entries + n, [](const CARD_ENTRY* a, const CARD_ENTRY* b) {
        return a->res.dwIoBase < b->res.dwIoBase;
    });
    for (int i = 0; i < n; ++i)
        entries[i]->nTag = i;
    // Any entry would do here, since SameCard already requires equal types.
    DWORD dwType = entries[0]->res.dwType;
    if (dwType == 22 && n == 2) {
        // Pairing bit set: both resources carry one line.
        entries[0]->nTag = 0;
        entries[1]->nTag = (entries[0]->res.dwPairing & 1) ? 0 : 1;
    } else if (dwType == 24 && n == 4) {
        // By ascending base the tags become 0, 1, 0, 1, so the first and third resource share one
        // line and the second and fourth the other.
        for (int i = 0; i < n; ++i)
            entries[i]->nTag = i & 1;
    } else if (dwType == 24 && n == 2) {
        entries[0]->nTag = entries[1]->nTag = 0;
    }
}

} // namespace

CVirtualDevice::CVirtualDevice() : m_nResources(0), m_nBoards(0) {
    memset(m_resources, 0, sizeof(m_resources));
    memset(m_boards, 0, sizeof(m_boards));
}

void CVirtualDevice::ClearBoards() {
    m_nBoards = 0;
    memset(m_boards, 0, sizeof(m_boards));
}

int CVirtualDevice::ReadResources() {
    m_nResources = 0;
    memset(m_resources, 0, sizeof(m_resources));
    if (!IsRegistered() || !GetResources(m_resources)) {
        // A refused read may have filled part of the array; clearing it keeps the array in step
        // with the count of 0.
        memset(m_resources, 0, sizeof(m_resources));
        return 0;
    }
    // Must run before the swap below, which therefore also applies to keys taken from card
    // services.
    QueryCardServices();
    // Type-22 and type-24 cards report their socket key with its bytes swapped.
    for (CARD_RESOURCE& r : m_resources) {
        // 0x1234 becomes 0x3412. Keys below 256 stay as they are, and bits above the low 16 are
        // dropped.
        if ((r.dwType == 22 || r.dwType == 24) && r.dwSocketKey >= 256)
            r.dwSocketKey = (r.dwSocketKey % 256) * 256 + (r.dwSocketKey / 256) % 256;
    }
    for (const CARD_RESOURCE& r : m_resources)
        if (r.dwType != 0) ++m_nResources;
    return m_nResources;
}

void CVirtualDevice::QueryCardServices() {
    CDriver services;
    // Without card services, or without a usable answer, the resources keep the keys the driver
    // reported.
    if (!services.Open(CARD_SERVICES_DEVICE)) return;
    BYTE bIn = 0;
    BYTE abAnswer[CARD_SERVICES_ANSWER] = {};
    DWORD dwSize = sizeof(abAnswer);
    if (!services.Control(IOCTL_CARD_SERVICES_QUERY, &bIn, 1, abAnswer, &dwSize) ||
        ReadAnswerDword(abAnswer) == 0)
        return;
    for (CARD_RESOURCE& r : m_resources) {
        if (r.dwType == 0) continue;
        for (int s = 0; s < CARD_MAX_SOCKETS; ++s) {
            const BYTE* p = abAnswer + CARD_SOCKET_BASE + CARD_SOCKET_STRIDE * s;
            DWORD keyA = ReadAnswerDword(p), keyB = ReadAnswerDword(p + 4), irq = ReadAnswerDword(p + 8);
            // Each socket has two I/O windows as base and length: base 0x300 with length 8 covers
            // 0x300 to 0x307, and length 0 matches nothing.
            DWORD base1 = ReadAnswerDword(p + 12), len1 = ReadAnswerDword(p + 16),
                  base2 = ReadAnswerDword(p + 20), len2 = ReadAnswerDword(p + 24);
            // Compared as offsets, so a window at the top of the range cannot wrap.
            bool inWindow1 = r.dwIoBase >= base1 && r.dwIoBase - base1 < len1;
            bool inWindow2 = r.dwIoBase >= base2 && r.dwIoBase - base2 < len2;
            if (irq == r.dwIrq && (inWindow1 || inWindow2)) {
                // Key parts 1 and 2 give 258, shown as 102 in the board name. The first matching
                // socket wins.
                r.dwSocketKey = keyA * 256 + keyB;
                break;
            }
        }
    }
}

BOOL CVirtualDevice::BuildModel() {
    // Cleared before reading, so a failed build leaves an empty model rather than the previous
    // one.
    ClearBoards();
    if (ReadResources() == 0) return FALSE;

    // One board per resource, each with one line of one entry.
    for (DWORD i = 0; i < CARD_MAX_RESOURCES; ++i) {
        if (m_resources[i].dwType == 0) continue;
        CARD_BOARD& b = m_boards[m_nBoards++];
        b.dwFlags &= ~1u;
        b.dwWord = 0x10000001;
        b.nLines = 1;
        CARD_LINE& l = b.lines[0];
        lstrcpynW(l.szName, u"VL", 4);
        l.dwTrace = 0;
        l.dwCaps = CARD_LINE_CAPS;
        l.nEntries = 1;
        // The index is the position in the driver's array, gaps included. Refresh and
        // SetLineTracing rely on it after boards have been merged and moved.
        l.entries[0].dwIndex = i;
        l.entries[0].res = m_resources[i];
        l.entries[0].nTag = CARD_TAG_NONE;
    }
    // The order matters: both merges compare tags, MergeLines only looks within one board, and
    // names are given once the boards are settled.
    AssignTags();
    MergeBoards();
    MergeLines();
    NameBoards();
    return TRUE;
}

void CVirtualDevice::AssignTags() {
    for (int b = 0; b < m_nBoards; ++b)
        for (DWORD l = 0; l < m_boards[b].nLines; ++l)
            for (DWORD e = 0; e < m_boards[b].lines[l].nEntries; ++e) {
                CARD_ENTRY& self = m_boards[b].lines[l].entries[e];
                if (self.nTag != CARD_TAG_NONE) continue;
                // The untagged resources of the same card from here on, at most four.
                CARD_ENTRY* same[CARD_MAX_SAME];
                // Ends up at least 1, because the scan starts at this board and meets the untagged
                // entry itself; AssignLineTags relies on that when it reads the first pointer.
                // Everything it is handed leaves tagged, so later rounds skip it.
                int n = 0;
                for (int b2 = b; b2 < m_nBoards && n < CARD_MAX_SAME; ++b2)
                    for (DWORD l2 = 0; l2 < m_boards[b2].nLines && n < CARD_MAX_SAME; ++l2)
                        for (DWORD e2 = 0; e2 < m_boards[b2].lines[l2].nEntries && n < CARD_MAX_SAME; ++e2) {
                            CARD_ENTRY& other = m_boards[b2].lines[l2].entries[e2];
                            if (other.nTag == CARD_TAG_NONE && SameCard(other.res, self.res))
                                same[n++] = &other;
                        }
                AssignLineTags(same, n);
            }
}

void CVirtualDevice::MergeBoards() {
    for (int t = 0; t < m_nBoards; ++t) {
        // Repeats for the same board until no later one matches. Since the tag must match as well,
        // resources of one card with different tags stay on separate boards.
        for (;;) {
            const CARD_ENTRY& first = m_boards[t].lines[0].entries[0];
            int found = -1;
            for (int u = t + 1; u < m_nBoards && found < 0; ++u)
                for (DWORD l = 0; l < m_boards[u].nLines; ++l)
                    if (Alike(m_boards[u].lines[l].entries[0], first)) {
                        found = u;
                        break;
                    }
            if (found < 0 || m_boards[t].nLines + m_boards[found].nLines > CARD_MAX_LINES) break;
            CARD_BOARD& into = m_boards[t];
            const CARD_BOARD& from = m_boards[found];
            for (DWORD l = 0; l < from.nLines; ++l)
                into.lines[into.nLines++] = from.lines[l];
            // Closes the gap so that the boards stay contiguous and in order; the vacated last
            // slot is then zeroed.
            for (int u = found; u + 1 < m_nBoards; ++u)
                m_boards[u] = m_boards[u + 1];
            memset(&m_boards[--m_nBoards], 0, sizeof(CARD_BOARD));
        }
    }
}

void CVirtualDevice::MergeLines() {
    for (int b = 0; b < m_nBoards; ++b) {
        CARD_BOARD& board = m_boards[b];
        for (DWORD k = 0; k < board.nLines; ++k) {
            for (;;) {
                int tag = board.lines[k].entries[0].nTag;
                DWORD found = 0;
                for (DWORD j = k + 1; j < board.nLines && !found; ++j)
                    if (board.lines[j].entries[0].nTag == tag) found = j;
                // With two entries per line at most, two single-entry lines can join, but a full
                // line takes no more.
                if (!found || board.lines[k].nEntries + board.lines[found].nEntries > CARD_MAX_ENTRIES) break;
                CARD_LINE& into = board.lines[k];
                const CARD_LINE& from = board.lines[found];
                for (DWORD e = 0; e < from.nEntries; ++e)
                    into.entries[into.nEntries++] = from.entries[e];
                for (DWORD j = found; j + 1 < board.nLines; ++j)
                    board.lines[j] = board.lines[j + 1];
                memset(&board.lines[--board.nLines], 0, sizeof(CARD_LINE));
            }
        }
    }
}

void CVirtualDevice::NameBoards() {
    for (int b = 0; b < m_nBoards; ++b) {
        CARD_BOARD& board = m_boards[b];
        for (DWORD l = 0; l < board.nLines; ++l)
            for (DWORD e = 0; e < board.lines[l].nEntries; ++e) {
                const CARD_ENTRY& entry = board.lines[l].entries[e];
                // Each entry rewrites the whole name, so the board ends up named after the last
                // entry of its last line.
                if (!BuildBoardName(entry.res.dwType, entry.res, board.szName))
                    lstrcpynW(board.szName, u"???", CARD_NAME_SIZE);
            }
    }
}

BOOL CVirtualDevice::Refresh() {
    // On failure the model keeps its old resource copies and names, although the resource array
    // itself has been emptied.
    if (ReadResources() == 0) return FALSE;
    for (int b = 0; b < m_nBoards; ++b)
        for (DWORD l = 0; l < m_boards[b].nLines; ++l)
            for (DWORD e = 0; e < m_boards[b].lines[l].nEntries; ++e) {
                CARD_ENTRY& entry = m_boards[b].lines[l].entries[e];
                // Only the resource copy changes. Tags, grouping and the tracing state stay as
                // BuildModel and SetLineTracing left them.
                entry.res = m_resources[entry.dwIndex];
            }
    NameBoards();
    return TRUE;
}

BOOL CVirtualDevice::BuildBoardName(DWORD dwType, const CARD_RESOURCE& res, WCHAR (&szName)[CARD_NAME_SIZE]) {
    szName[0] = 0;
    const CARD_TYPE* type = FindCardType(dwType);
    if (!type) return FALSE;
    // Large enough for the longest case: eight hex digits, brackets, space and NUL take 12
    // characters.
    WCHAR szKey[16];
    wsprintfW(szKey, u"[%X] ", res.dwSocketKey);
    AppendCut(szName, szKey);
    AppendCut(szName, type->lpszName);
    // Bit 0 takes precedence over bit 2, so an edition value of 5 gets the first suffix.
    if (res.dwEdition & 1)
        AppendCut(szName, u"-Probalo ");
    else if (res.dwEdition & 4)
        AppendCut(szName, u"-basic ");
    else
        AppendCut(szName, u" ");
    return TRUE;
}

BOOL CVirtualDevice::SetLineTracing(int nBoard, int nLine, BOOL bOn) {
    if (nBoard < 0 || nBoard >= m_nBoards || nLine < 0 || DWORD(nLine) >= m_boards[nBoard].nLines)
        return FALSE;
    CARD_LINE& line = m_boards[nBoard].lines[nLine];
    DWORD dwState = bOn ? 1 : 0;
    // Switching off passes for every line, as no capability bit is needed for state 0; switching
    // on needs bit 0.
    if ((line.dwCaps & dwState) != dwState) return FALSE;
    CARD_TRACE_MODE modes[CARD_MAX_RESOURCES];
    // The driver gets the array for all resources at once; those outside this line are passed as
    // zeros.
    memset(modes, 0, sizeof(modes));
    for (DWORD e = 0; e < line.nEntries; ++e) {
        CARD_TRACE_MODE& m = modes[line.entries[e].dwIndex];
        m.dwMode = CARD_TRACE_MODE_BASE + dwState;
        m.dwWord2 = CARD_TRACE_WORD2;
    }
    if (!SetTraceMode(modes)) return FALSE;
    // Recorded only after the driver has accepted, so the model does not claim a state that was
    // refused.
    line.dwTrace = dwState;
    return TRUE;
}

BOOL CVirtualDevice::GetLineConfig(int nBoard, int nLine, void* pBuffer, DWORD dwLen) const {
    if (nBoard < 0 || nBoard >= m_nBoards || nLine < 0 || DWORD(nLine) >= m_boards[nBoard].nLines)
        return FALSE;
    if (!pBuffer || dwLen % sizeof(CARD_RESOURCE) != 0) return FALSE;
    // The buffer is cleared before the room check, so one that is too small comes back zeroed
    // along with FALSE. Space beyond the line's entries stays zero.
    memset(pBuffer, 0, dwLen);
    const CARD_LINE& line = m_boards[nBoard].lines[nLine];
    if (line.nEntries > dwLen / sizeof(CARD_RESOURCE)) return FALSE;
    BYTE* p = static_cast<BYTE*>(pBuffer);
    for (DWORD e = 0; e < line.nEntries; ++e)
        memcpy(p + e * sizeof(CARD_RESOURCE), &line.entries[e].res, sizeof(CARD_RESOURCE));
    return TRUE;
}
