// Node texts of blocks: the unknown-block title and the name titles.
#include "rubrictitles.h"

#include "rubricregistry.h"
#include "structfile.h"
#include "win/codepage.h"

#include <algorithm>
#include <cstring>

void RubricUnknownTitle(CString& title, const tagSTF_RUBRIC* pBlock) {
    title.Format(u"0x%.2X", (unsigned)RubricBlockWord(pBlock, 2));
}

void RubricNameTitle(CString& title, const tagSTF_RUBRIC* pBlock, int offset, int width, bool trim) {
    char name[32] = {};
    const int length = pBlock ? pBlock->wLength : 0;
    // Only the bytes of the field that lie inside the block; the last byte
    // of the field is always the end.
    const int held = std::clamp(length - offset, 0, width - 1);
    if (held > 0) std::memcpy(name, reinterpret_cast<const BYTE*>(pBlock) + offset, (size_t)held);
    const int chars = (int)strnlen(name, (size_t)held);
    WCHAR wide[32] = {};
    const int n = chars ? MultiByteToWideChar(CP_THREAD_ACP, 0, name, chars, wide, 31) : 0;
    title = CString(wide, std::max(n, 0));
    if (trim) title.TrimRight();
}
