// The rich edit control's document (text with a character format per
// character) and its RTF reader and writer. Internal to platform/ui.
#pragma once

#include "ui/cc_util.h"

#include <string>
#include <vector>

namespace qx::ui::rich {

struct CharFmt {
    std::u16string face = u"Arial";
    BYTE pitchFamily = 0; // the face's pitch and family, as a LOGFONT's
    int height = 200;     // twips
    bool autoColor = true;
    COLORREF color = 0;
    DWORD effects = 0; // CFE_BOLD, CFE_ITALIC, CFE_UNDERLINE, CFE_STRIKEOUT
    // Every field; the face last, as formats mostly differ in the others.
    bool operator==(const CharFmt& o) const {
        return color == o.color && autoColor == o.autoColor && effects == o.effects && height == o.height &&
               pitchFamily == o.pitchFamily && face == o.face;
    }
};

// The index of f in fmts, added at the end when absent; `likely` (the format
// of the run before, as a rule) is tried first.
inline uint16_t IndexOfFormat(std::vector<CharFmt>& fmts, const CharFmt& f, size_t likely = 0) {
    if (likely < fmts.size() && fmts[likely] == f) return (uint16_t)likely;
    for (size_t i = 0; i < fmts.size(); ++i)
        if (fmts[i] == f) return (uint16_t)i;
    fmts.push_back(f);
    return (uint16_t)(fmts.size() - 1);
}

// Paragraphs end with '\r' inside the control, as in rich edit; the text
// messages give them as CR LF.
struct Doc {
    std::u16string text;
    std::vector<uint16_t> fmt; // one entry per character of text
    std::vector<CharFmt> fmts; // the formats in use, by index
    CharFmt def;

    uint16_t Index(const CharFmt& f) { return IndexOfFormat(fmts, f); }
    const CharFmt& At(size_t i) const { return fmts[fmt[i]]; }
    // Replaces [from, to) with text in format f.
    void Replace(int from, int to, const std::u16string& s, const std::vector<uint16_t>& f) {
        text.replace((size_t)from, (size_t)(to - from), s);
        fmt.erase(fmt.begin() + from, fmt.begin() + to);
        fmt.insert(fmt.begin() + from, f.begin(), f.end());
    }
};

// A piece of formatted text, as the RTF reader produces it.
struct Formatted {
    std::u16string text;
    std::vector<CharFmt> fmts;
    std::vector<uint16_t> fmt;
};

// Reads RTF (the subset the suite writes and more: groups, font and colour
// tables, \cf \f \fs \b \i \ul \strike \plain \par \line \tab \'hh \u and
// escaped characters; other control words and destinations are skipped).
// base is the format \plain returns to, apart from the font table's face.
Formatted ReadRtf(const std::string& rtf, const CharFmt& base);
// Writes text [from, to) of doc as RTF that ReadRtf reads back the same.
std::string WriteRtf(const Doc& doc, int from, int to);

// Paragraph marks: CR inside, CR LF outside; incoming CR LF, LF and CR all
// end a paragraph.
std::u16string WithCrLf(const std::u16string& s);
size_t CrLfLength(const std::u16string& s); // WithCrLf(s).size(), without making it
std::u16string Normalize(const std::u16string& s);

bool IsWordChar(char16_t c);
// EM_FINDTEXT(EX): FR_DOWN searches [cpMin, cpMax) forward, otherwise
// backward from cpMin down to cpMax; cpMax -1 is the end in that direction.
LONG Find(const Doc& doc, DWORD flags, CHARRANGE r, const std::u16string& what, CHARRANGE* found);

CharFmt FromCharFormat(const CharFmt& base, const CHARFORMATW& cf);
void ToCharFormat(const CharFmt& f, CHARFORMATW& cf);

char16_t FromCp1252(unsigned char c);
int ToCp1252(char16_t c); // -1 when the code page has no such character

} // namespace qx::ui::rich
