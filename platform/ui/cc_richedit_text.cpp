// Plain-text helpers of the rich edit control: paragraph marks in and out,
// find, and CHARFORMAT conversion.
#include "ui/cc_richedit.h"

#include <algorithm>
#include <cstring>

namespace qx::ui::rich {

// Turns plain text into text whose paragraphs end in a lone CR and back, searches the document
// text, and moves character formats to and from CHARFORMATW. Normalize brings text in with one CR
// per paragraph end; WithCrLf takes it out again into a string sized by CrLfLength, which adds one
// unit per CR. Find works on offsets into doc.text, and the functions keep no state between calls.
size_t CrLfLength(const std::u16string& s) {
    return s.size() + (size_t)std::count(s.begin(), s.end(), u'\r');
}

std::u16string WithCrLf(const std::u16string& s) {
    // Filling with LF first means the loop only has to step over a slot after each CR: "a\rb" gets
    // length 4 and becomes "a\r\nb".
    std::u16string o(CrLfLength(s), u'\n');
    size_t j = 0;
    for (char16_t c : s) {
        o[j++] = c;
        if (c == u'\r') ++j; // its LF is there already
    }
    return o;
}

// Plain text coming in: CR LF, LF and CR all end paragraphs.
std::u16string Normalize(const std::u16string& s) {
    std::u16string o;
    for (size_t i = 0; i < s.size(); ++i) {
        // The CR of a CR LF pair is dropped and its LF then becomes the CR, so the pair yields one
        // mark, not two.
        if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') continue;
        o += s[i] == u'\n' ? u'\r' : s[i];
    }
    return o;
}

bool IsWordChar(char16_t c) {
    return c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           c >= 0xC0;
}

static char16_t Fold(char16_t c) {
    if (c >= u'A' && c <= u'Z') return (char16_t)(c + 32);
    // 0xD7 is the multiplication sign, not a letter; 0xC9 folds to 0xE9.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return (char16_t)(c + 32);
    return c;
}

LONG Find(const Doc& doc, DWORD flags, CHARRANGE r, const std::u16string& what, CHARRANGE* found) {
    int n = (int)doc.text.size(), m = (int)what.size();
    if (m == 0) return -1;
    bool down = (flags & FR_DOWN) != 0;
    int from = std::clamp((int)r.cpMin, 0, n);
    int to = r.cpMax < 0 ? (down ? n : 0) : std::clamp((int)r.cpMax, 0, n);
    auto matchAt = [&](int p) {
        if (p < 0 || p + m > n) return false;
        for (int k = 0; k < m; ++k) {
            char16_t a = doc.text[(size_t)(p + k)], b = what[(size_t)k];
            if (flags & FR_MATCHCASE ? a != b : Fold(a) != Fold(b)) return false;
        }
        if (flags & FR_WHOLEWORD) {
            if (p > 0 && IsWordChar(doc.text[(size_t)p - 1])) return false;
            if (p + m < n && IsWordChar(doc.text[(size_t)(p + m)])) return false;
        }
        return true;
    };
    if (down) {
        for (int p = from; p + m <= to; ++p)
            if (matchAt(p)) {
                if (found) *found = CHARRANGE{p, p + m};
                return p;
            }
    } else {
        // Searching upwards, cpMin is where the search starts and cpMax its lower limit, and a
        // match must end at or before cpMin. From 6 with three characters to find, the first try
        // is p = 3.
        for (int p = from - m; p >= to; --p)
            if (matchAt(p)) {
                if (found) *found = CHARRANGE{p, p + m};
                return p;
            }
    }
    return -1;
}

CharFmt FromCharFormat(const CharFmt& base, const CHARFORMATW& cf) {
    CharFmt f = base;
    if (cf.dwMask & CFM_FACE) {
        f.face.assign(cf.szFaceName, std::find(cf.szFaceName, cf.szFaceName + LF_FACESIZE_RE, u'\0'));
        f.pitchFamily = cf.bPitchAndFamily;
    }
    if (cf.dwMask & CFM_SIZE && cf.yHeight > 0) f.height = cf.yHeight;
    if (cf.dwMask & CFM_COLOR) {
        f.autoColor = (cf.dwEffects & CFE_AUTOCOLOR) != 0;
        f.color = cf.crTextColor;
    }
    // The CFE_ and CFM_ values of these four are equal, so one constant tests the mask and picks
    // the effect.
    const DWORD bits[] = {CFE_BOLD, CFE_ITALIC, CFE_UNDERLINE, CFE_STRIKEOUT};
    for (DWORD b : bits)
        if (cf.dwMask & b) f.effects = (f.effects & ~b) | (cf.dwEffects & b);
    return f;
}

void ToCharFormat(const CharFmt& f, CHARFORMATW& cf) {
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    cf.dwEffects = f.effects | (f.autoColor ? CFE_AUTOCOLOR : 0);
    cf.yHeight = f.height;
    cf.crTextColor = f.color;
    cf.bPitchAndFamily = f.pitchFamily;
    std::memset(cf.szFaceName, 0, sizeof cf.szFaceName);
    // One slot is left for the terminating zero.
    std::copy(f.face.begin(), f.face.begin() + (ptrdiff_t)std::min<size_t>(f.face.size(), LF_FACESIZE_RE - 1),
              cf.szFaceName);
}

} // namespace qx::ui::rich
