// Fonts: Windows face names mapped to installed families, faces found with
// fontconfig and realised with Cairo's FreeType backend, and integer metrics
// computed as GDI does from the font's OS/2 table (ascent and descent from
// usWinAscent/usWinDescent, a negative LOGFONT height being the em size and
// a positive one the cell height).
//
// The dialog faces ("MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2",
// "Microsoft Sans Serif", "Tahoma") map to Liberation Sans with metrics
// corrected to those of the Windows dialog font: at 8 points (11 pixels) the
// cell is 13 pixels high (ascent 11, descent 2), the average character width
// is 6, and glyph advances are scaled horizontally so that the 52 letters
// A-Z a-z measure 52 x 6 = 312 pixels. Dialog base units therefore come out
// as 6 x 13, as on Windows; other sizes scale in proportion.
#include "gdi/gdi_internal.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cctype>
#include <cstring>

namespace qx::gdi {

namespace {

// Folds a face name for comparison with the lower-case ASCII literals in this file: "  Tahoma "
// becomes "tahoma", and a name of spaces only becomes empty. Each non-ASCII unit turns into '?',
// so the result cannot be turned back into the name and must not be handed to fontconfig.
std::string Lower(const std::u16string& s) {
    std::string out;
    for (char16_t c : s)
        out += (c < 128) ? (char)std::tolower((int)c) : '?';
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    while (!out.empty() && out.front() == ' ')
        out.erase(out.begin());
    return out;
}

// Realize and HonourPitch compare the mapped family with these strings by content to choose pitch
// and family bits, so MapFaceName has to return exactly these spellings.
const char* const kSans = "Liberation Sans";
const char* const kSerif = "Liberation Serif";
const char* const kMono = "Liberation Mono";

// Returns a borrowed face: the cache holds the reference for the life of the process, and a caller
// that keeps the face takes its own, as Realize does.
cairo_font_face_t* FaceFor(const std::string& family, bool bold, bool italic) {
    static std::map<std::string, cairo_font_face_t*> cache;
    // Bold italic Liberation Sans is keyed "Liberation Sans|bi", the plain face "Liberation
    // Sans|rn".
    std::string key = family + (bold ? "|b" : "|r") + (italic ? "i" : "n");
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    cairo_font_face_t* face = nullptr;
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, (const FcChar8*)family.c_str());
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions have to run before FcFontMatch, which expects a pattern completed with
    // the configured aliases and the defaults.
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult res;
    // The match is the nearest font, not necessarily the family asked for, so a name that is not
    // installed can still yield a face.
    FcPattern* m = FcFontMatch(nullptr, p, &res);
    if (m) {
        // The same rendering everywhere, whatever the user's fontconfig says.
        FcPatternDel(m, FC_HINTING);
        // Adding to a pattern appends to the values already there, so without the deletion before
        // it the user's setting would stay first and win.
        FcPatternAddBool(m, FC_HINTING, FcTrue);
        FcPatternDel(m, FC_HINT_STYLE);
        FcPatternAddInteger(m, FC_HINT_STYLE, FC_HINT_SLIGHT);
        FcPatternDel(m, FC_ANTIALIAS);
        FcPatternAddBool(m, FC_ANTIALIAS, FcTrue);
        FcPatternDel(m, FC_RGBA);
        FcPatternAddInteger(m, FC_RGBA, FC_RGBA_NONE);
        FcPatternDel(m, FC_AUTOHINT);
        FcPatternAddBool(m, FC_AUTOHINT, FcFalse);
        face = cairo_ft_font_face_create_for_pattern(m);
        FcPatternDestroy(m);
    }
    FcPatternDestroy(p);
    // Cairo reports failure through an error object rather than null, hence the status check. The
    // fallback face is cached under the same key, so the lookup is not repeated.
    if (!face || cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS)
        face = cairo_toy_font_face_create("sans", italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                          bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cache[key] = face;
    return face;
}

// The font matrix carries the size in pixels, with the horizontal scale apart from the vertical so
// that glyphs can be widened without growing taller. The caller owns the result and destroys it.
cairo_scaled_font_t* MakeScaled(cairo_font_face_t* face, double sx, double sy) {
    cairo_matrix_t fm, ctm;
    cairo_matrix_init_scale(&fm, sx, sy);
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    // Hinted metrics round advances to whole pixels, which the integer widths in this file build
    // on.
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
    cairo_scaled_font_t* sf = cairo_scaled_font_create(face, &fm, &ctm, o);
    cairo_font_options_destroy(o);
    return sf;
}

// All values are in font design units; multiplying by em / upem gives pixels, so a winD of 434 at
// an em of 16 is 434 x 16 / 2048 = 3.39. winD is positive below the baseline, while hheaD and
// ulPos are negative there. The defaults serve when the face cannot be locked.
struct FaceMetrics {
    double upem = 2048, winA = 1854, winD = 434, xAvg = 1208, maxAdv = 2048, lineGap = 67, hheaA = 1854,
           hheaD = -434, ulPos = -217, ulThick = 150, stPos = 530, stSize = 102;
};

// Fills in general FreeType values first, then lets the OS/2 and hhea tables override them where
// present. The results are unscaled, so the size of the font passed in does not matter.
FaceMetrics ReadMetrics(cairo_scaled_font_t* sf) {
    FaceMetrics m;
    FT_Face f = cairo_ft_scaled_font_lock_face(sf);
    if (!f) return m;
    // upem is a divisor in every later conversion, and FreeType may report zero for a face without
    // outlines.
    m.upem = f->units_per_EM ? f->units_per_EM : 2048;
    m.maxAdv = f->max_advance_width;
    m.ulPos = f->underline_position;
    m.ulThick = f->underline_thickness;
    m.hheaA = f->ascender;
    m.hheaD = f->descender;
    m.winA = f->ascender;
    m.winD = -f->descender;
    // What the line height leaves beyond ascent and descent: a height of 2355 with 1854 and -434
    // gives 67. A smaller height gives 0.
    m.lineGap = std::max(0, f->height - (f->ascender - f->descender));
    m.xAvg = m.upem / 2;
    m.stPos = m.upem * 0.26;
    m.stSize = m.upem * 0.05;
    if (TT_OS2* os2 = (TT_OS2*)FT_Get_Sfnt_Table(f, FT_SFNT_OS2)) {
        // The two are replaced as a pair, and only when their sum is positive, because Realize
        // divides a requested cell height by that sum.
        if (os2->usWinAscent + os2->usWinDescent > 0) m.winA = os2->usWinAscent, m.winD = os2->usWinDescent;
        if (os2->xAvgCharWidth > 0) m.xAvg = os2->xAvgCharWidth;
        if (os2->yStrikeoutSize > 0) m.stPos = os2->yStrikeoutPosition, m.stSize = os2->yStrikeoutSize;
    }
    if (TT_HoriHeader* hh = (TT_HoriHeader*)FT_Get_Sfnt_Table(f, FT_SFNT_HHEA))
        m.hheaA = hh->Ascender, m.hheaD = hh->Descender, m.lineGap = hh->Line_Gap;
    // The tables belong to the face, so they are read before this. The lock must also be gone
    // before other Cairo calls use the font, which is why GlyphIndex gives it back before Advance
    // measures.
    cairo_ft_scaled_font_unlock_face(sf);
    return m;
}

// The advance in whole pixels, including any horizontal scale in the font's matrix. Index 0
// measures the font's missing-glyph shape.
int Advance(cairo_scaled_font_t* sf, unsigned long index) {
    cairo_glyph_t g{index, 0, 0};
    cairo_text_extents_t e;
    cairo_scaled_font_glyph_extents(sf, &g, 1, &e);
    return Round(e.x_advance);
}

// Gives 0 both when the face has no glyph for the character and when it cannot be locked.
unsigned long GlyphIndex(cairo_scaled_font_t* sf, char32_t c) {
    FT_Face f = cairo_ft_scaled_font_lock_face(sf);
    if (!f) return 0;
    unsigned long i = FT_Get_Char_Index(f, c);
    cairo_ft_scaled_font_unlock_face(sf);
    return i;
}

// Sums the rounded advances of the 52 letters. Callers divide 52 times the wanted average by this,
// so they test for zero first.
int AlphabetWidth(cairo_scaled_font_t* sf) {
    int w = 0;
    for (char32_t c = 'A'; c <= 'Z'; ++c)
        w += Advance(sf, GlyphIndex(sf, c));
    for (char32_t c = 'a'; c <= 'z'; ++c)
        w += Advance(sf, GlyphIndex(sf, c));
    return w;
}

// "Small Fonts" is a raster face with six sizes (2 to 7 points at 96 dots
// per inch). A request takes the largest size whose em (negative height)
// or cell (positive height) is not above it, the smallest when none is;
// beyond 7 points the largest size is scaled in proportion.
struct RasterSize {
    int em, height, ascent, aveWidth;
};
// Rows must ascend in both em and height: the search below keeps the last row that fits and treats
// the final row as the largest.
constexpr RasterSize kSmallFontsSizes[] = {
    {3, 3, 2, 2}, {4, 5, 4, 2}, {5, 6, 5, 3}, {7, 8, 7, 4}, {8, 10, 8, 5}, {9, 11, 9, 5},
};

// The em stays fractional when the largest size is scaled up, while the cell values are rounded to
// pixels.
struct FixedMetrics {
    double em;
    int height, ascent, aveWidth;
};

// The sign picks the column to compare. A request of -6 takes the row with em 5 (cell 6, ascent 5,
// width 3); a cell of 22 is twice the largest row, giving em 18, cell 22, ascent 18, width 10.
FixedMetrics SmallFontsMetrics(int devHeight) {
    constexpr int n = sizeof(kSmallFontsSizes) / sizeof(kSmallFontsSizes[0]);
    if (devHeight == 0) devHeight = -kSmallFontsSizes[4].em; // the 6-point size
    const bool byEm = devHeight < 0;
    const int want = byEm ? -devHeight : devHeight;
    const RasterSize& largest = kSmallFontsSizes[n - 1];
    if (want > (byEm ? largest.em : largest.height)) {
        double k = (double)want / (byEm ? largest.em : largest.height);
        return FixedMetrics{largest.em * k, Round(largest.height * k), Round(largest.ascent * k),
                            std::max(1, Round(largest.aveWidth * k))};
    }
    // Starting from the smallest row covers requests below every size, such as a cell of 2.
    const RasterSize* pick = &kSmallFontsSizes[0];
    for (const RasterSize& r : kSmallFontsSizes)
        if ((byEm ? r.em : r.height) <= want) pick = &r;
    return FixedMetrics{(double)pick->em, pick->height, pick->ascent, pick->aveWidth};
}

// The length bound comes first, so a name that fills the whole array without a terminator is still
// read within it.
std::u16string FaceOf(const LOGFONTW& lf) {
    std::u16string s;
    for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i)
        s += lf.lfFaceName[i];
    return s;
}

// Gives a realised font the cell, ascent and average width of a raster
// size; glyphs are scaled so that A-Z a-z average that width.
void ApplyRasterMetrics(FontInstance& fi, const FixedMetrics& fm, LONG width, const FaceMetrics& m) {
    fi.em = fm.em;
    fi.height = fm.height;
    fi.ascent = fm.ascent;
    fi.descent = fm.height - fm.ascent;
    fi.internalLeading = std::max(0, fm.height - Round(fm.em));
    fi.externalLeading = 0;
    fi.aveCharWidth = width > 0 ? width : fm.aveWidth;
    // Measured without stretching, since xscale is the ratio of the wanted alphabet width to this
    // one: width 5 wants 260 pixels, and letters measuring 312 give 0.83.
    cairo_scaled_font_t* plain = MakeScaled(fi.face, fm.em, fm.em);
    double alpha = AlphabetWidth(plain);
    cairo_scaled_font_destroy(plain);
    fi.xscale = alpha > 0 ? fi.aveCharWidth * 52.0 / alpha : 1.0;
    // Realize has already stored a font here; its reference would be lost if it were overwritten.
    if (fi.scaled) cairo_scaled_font_destroy(fi.scaled);
    fi.scaled = MakeScaled(fi.face, fm.em * fi.xscale, fm.em);
    fi.maxCharWidth = std::max(fi.aveCharWidth, Round(m.maxAdv * fm.em / m.upem * fi.xscale));
    // The font's position is negative below the baseline, so it is negated, then held within the
    // descent but at least one pixel down.
    fi.ulPos = std::max(1, std::min(fi.descent, Round(-m.ulPos * fm.em / m.upem)));
    fi.ulThick = 1;
    fi.stPos = std::max(1, Round(m.stPos * fm.em / m.upem));
    fi.stThick = 1;
    // A raster face: neither vector nor TrueType, variable pitch.
    fi.pitchFamily = (BYTE)(FF_SWISS | TMPF_FIXED_PITCH);
}

// Builds a new instance for one device height, which the caller owns; DcFont stores it in the
// Font. The height comes from devHeight alone, not lf.lfHeight: negative is an em, positive a
// cell. Vertical metrics are settled first, then the horizontal scale, and only then the font that
// glyphs are measured with.
FontInstance* Realize(const LOGFONTW& lf, int devHeight) {
    std::u16string faceName = FaceOf(lf);
    bool dialog = IsDialogFace(faceName);
    bool smallFonts = Lower(faceName) == "small fonts";
    auto* fi = new FontInstance;
    fi->weight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    fi->italic = lf.lfItalic;
    fi->underline = lf.lfUnderline;
    fi->strike = lf.lfStrikeOut;
    fi->charSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
    std::string family = MapFaceName(faceName, lf.lfPitchAndFamily);
    // The instance takes its own reference, released in its destructor. Weights from 600 up use
    // the bold face, so 500 still gets the regular one.
    fi->face = cairo_font_face_reference(FaceFor(family, fi->weight >= FW_SEMIBOLD, fi->italic));
    bool mono = family == kMono;
    BYTE fam = mono ? FF_MODERN : family == kSerif ? FF_ROMAN : FF_SWISS;
    // TMPF_FIXED_PITCH has the opposite sense to its name: a set bit means variable pitch, so the
    // monospaced family leaves it clear.
    fi->pitchFamily = (BYTE)(fam | TMPF_VECTOR | TMPF_TRUETYPE | (mono ? 0 : TMPF_FIXED_PITCH));

    cairo_scaled_font_t* probe = MakeScaled(fi->face, 100, 100);
    FaceMetrics m = ReadMetrics(probe);
    cairo_scaled_font_destroy(probe);
    // Cell height in ems: (1854 + 434) / 2048 = 1.117, so a cell of 16 pixels needs an em of
    // 14.32.
    double cellEm = (m.winA + m.winD) / m.upem;
    if (devHeight == 0) devHeight = 16;
    double em;
    if (dialog)
        em = devHeight < 0 ? -devHeight : devHeight * 11.0 / 13.0;
    else
        em = devHeight < 0 ? -devHeight : devHeight / cellEm;
    // A zero em would give Cairo a font matrix that cannot be inverted.
    em = std::max(1.0, std::min(em, 8000.0));
    fi->em = em;
    if (dialog) {
        // A requested cell is kept exactly and split 11 to 2; a requested em builds the cell
        // instead, so -22 gives ascent 22, descent 4 and cell 26.
        if (devHeight > 0) {
            fi->height = devHeight;
            fi->ascent = Round(devHeight * 11.0 / 13.0);
        } else {
            fi->ascent = Round(em);
            fi->height = fi->ascent + Round(em * 2.0 / 11.0);
        }
    } else {
        // For a requested cell the descent takes up the rounding: 16 pixels give ascent 13 and
        // descent 3. An em of 16 gives 14 + 3 = 17.
        fi->ascent = Round(m.winA * em / m.upem);
        fi->height = devHeight > 0 ? devHeight : fi->ascent + Round(m.winD * em / m.upem);
    }
    fi->descent = fi->height - fi->ascent;
    fi->internalLeading = std::max(0, fi->height - Round(em));
    // The line gap less whatever the Windows cell already adds over the hhea height. With equal
    // heights and a gap of 67, an em of 16 gives 0.52, rounded to 1.
    double gap = m.lineGap - ((m.winA + m.winD) - (m.hheaA - m.hheaD));
    fi->externalLeading = std::max(0, Round(gap * em / m.upem));

    double avgPlain = m.xAvg * em / m.upem;
    fi->xscale = 1;
    // Only these fonts need the alphabet measured; others keep a scale of 1.
    if (dialog || lf.lfWidth > 0) {
        cairo_scaled_font_t* plain = MakeScaled(fi->face, em, em);
        double alpha = AlphabetWidth(plain);
        cairo_scaled_font_destroy(plain);
        if (dialog && alpha > 0) fi->xscale = (em * 6.0 / 11.0 * 52.0) / alpha;
        // Comes after the dialog scale so that an explicit width wins: width 8 wants 8 x 52 = 416
        // pixels of letters.
        if (lf.lfWidth > 0 && alpha > 0) fi->xscale = lf.lfWidth * 52.0 / alpha;
    }
    fi->scaled = MakeScaled(fi->face, em * fi->xscale, em);
    fi->aveCharWidth =
        dialog && lf.lfWidth <= 0 ? Round(em * 6.0 / 11.0) : std::max(1, Round(avgPlain * fi->xscale));
    if (lf.lfWidth > 0) fi->aveCharWidth = lf.lfWidth;
    fi->maxCharWidth = std::max(fi->aveCharWidth, Round(m.maxAdv * em / m.upem * fi->xscale));
    fi->ulPos = std::max(1, Round(-m.ulPos * em / m.upem));
    fi->ulThick = std::max(1, Round(m.ulThick * em / m.upem));
    fi->stPos = std::max(1, Round(m.stPos * em / m.upem));
    fi->stThick = std::max(1, Round(m.stSize * em / m.upem));
    // Escapement is in tenths of a degree: 900 becomes a quarter turn, and 3600 becomes 0, which
    // Rendered treats as unrotated.
    fi->angle = (lf.lfEscapement % 3600) / 10.0 * M_PI / 180.0;
    // Has to come last, as it replaces the scaled font and most metrics set above.
    if (smallFonts) ApplyRasterMetrics(*fi, SmallFontsMetrics(devHeight), lf.lfWidth, m);
    return fi;
}

} // namespace

// Decides which faces get the corrected dialog metrics. MapFaceName lists the same names
// separately, so a face added here needs an entry there too.
bool IsDialogFace(const std::u16string& face) {
    std::string f = Lower(face);
    return f == "ms sans serif" || f == "ms shell dlg" || f == "ms shell dlg 2" ||
           f == "microsoft sans serif" || f == "tahoma";
}

namespace {

// Whether fontconfig holds a family of that name, and whether its faces
// are monospaced; looked up once per name.
struct InstalledFamily {
    bool installed = false, mono = false;
};

// FcFontList returns only fonts that really match, unlike FcFontMatch, so an empty set means the
// family is absent. Absence is remembered too.
InstalledFamily LookUpFamily(const std::string& family) {
    static std::map<std::string, InstalledFamily> known;
    auto it = known.find(family);
    if (it != known.end()) return it->second;
    InstalledFamily r;
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, (const FcChar8*)family.c_str());
    FcObjectSet* os = FcObjectSetBuild(FC_SPACING, nullptr);
    if (FcFontSet* fs = FcFontList(nullptr, p, os)) {
        r.installed = fs->nfont > 0;
        r.mono = r.installed;
        for (int i = 0; i < fs->nfont; ++i) {
            // A font without a spacing entry leaves this value untouched and so counts as
            // proportional; one such face makes the whole family not monospaced.
            int spacing = FC_PROPORTIONAL;
            FcPatternGetInteger(fs->fonts[i], FC_SPACING, 0, &spacing);
            if (spacing < FC_MONO) r.mono = false;
        }
        FcFontSetDestroy(fs);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(p);
    known[family] = r;
    return r;
}

// A font that asks for fixed pitch gets a fixed-pitch face whatever its
// name, as the pitch weighs more than the name when GDI matches a font; a
// modern family (the fixed-pitch faces) stands in for a face that is not
// installed.
std::string HonourPitch(const std::string& family, bool known, BYTE pitchFamily) {
    // The low two bits hold the pitch and the high four the family, so 0x31 asks for both fixed
    // pitch and modern.
    const bool fixed = (pitchFamily & 3) == FIXED_PITCH;
    const bool modern = (pitchFamily & 0xF0) == FF_MODERN;
    if (family == kMono || (!fixed && !modern)) return family;
    // A mapped name such as Arial yields to fixed pitch but not to the modern family alone.
    if (known) return fixed ? kMono : family;
    const InstalledFamily installed = LookUpFamily(family);
    if (installed.installed && (installed.mono || !fixed)) return family;
    return kMono;
}

} // namespace

// Turns a requested face into the family name given to fontconfig. Names in the tables become one
// of the three Liberation families; others pass through unless HonourPitch replaces them.
std::string MapFaceName(const std::u16string& face, BYTE pitchFamily) {
    std::string f = Lower(face);
    static const char* const sans[] = {"arial",        "helvetica",      "ms sans serif",
                                       "ms shell dlg", "ms shell dlg 2", "microsoft sans serif",
                                       "tahoma",       "verdana",        "calibri",
                                       "segoe ui",     "system",         "small fonts",
                                       "trebuchet ms", "arial narrow",   "liberation sans"};
    static const char* const serif[] = {"times new roman", "times",        "ms serif", "georgia",
                                        "cambria",         "book antiqua", "garamond", "liberation serif"};
    static const char* const mono[] = {"courier new",
                                       "courier",
                                       "fixedsys",
                                       "terminal",
                                       "consolas",
                                       "lucida console",
                                       "lucida sans typewriter",
                                       "liberation mono"};
    for (const char* s : sans)
        if (f == s) return HonourPitch(kSans, true, pitchFamily);
    for (const char* s : serif)
        if (f == s) return HonourPitch(kSerif, true, pitchFamily);
    for (const char* s : mono)
        if (f == s) return kMono;
    // With no name the bits decide alone, pitch before family: fixed pitch with a roman family
    // still gives the monospaced face.
    if (f.empty()) {
        if ((pitchFamily & 3) == FIXED_PITCH || (pitchFamily & 0xF0) == FF_MODERN) return kMono;
        if ((pitchFamily & 0xF0) == FF_ROMAN) return kSerif;
        return kSans;
    }
    // Uses the original spelling, since f has lost its non-ASCII characters.
    return HonourPitch(Utf16ToUtf8(face.data(), face.size()), false, pitchFamily);
}

// Rendered returns scaled without storing it in rendered when there is no rotation, so the two
// never share one reference.
FontInstance::~FontInstance() {
    if (scaled) cairo_scaled_font_destroy(scaled);
    if (rendered) cairo_scaled_font_destroy(rendered);
    if (face) cairo_font_face_destroy(face);
}

// Looks a character up once and remembers it, low codes in an array and the rest in a map.
// Advances come from the unrotated font, whatever the angle.
GlyphInfo FontInstance::Glyph(char32_t c) {
    const bool low = c < kLowGlyphs;
    if (low) {
        if (lowKnown[c]) return lowGlyphs[c];
    } else {
        auto it = glyphs.find(c);
        if (it != glyphs.end()) return it->second;
    }
    GlyphInfo g;
    // Tab and line breaks (0x09, 0x0A, 0x0D) fall here as well, so their effect on layout cannot
    // come from glyph widths.
    if (c < 0x20 || c == 0x7F) {
        g.index = kNoGlyph; // control characters take no room and draw nothing
    } else {
        g.index = GlyphIndex(scaled, c);
        g.advance = Advance(scaled, g.index);
    }
    if (low) {
        lowGlyphs[c] = g;
        lowKnown[c] = true;
    } else {
        glyphs[c] = g;
    }
    return g;
}

// The font to draw with, still owned by the instance; the rotated one is made on first use.
cairo_scaled_font_t* FontInstance::Rendered() {
    if (angle == 0) return scaled;
    if (!rendered) {
        cairo_matrix_t fm, ctm;
        double c = std::cos(angle), s = std::sin(angle);
        // Device y runs downwards, so the negated sine turns text counter-clockwise: at 90 degrees
        // the glyph's x axis becomes (0, -em x xscale), straight up.
        cairo_matrix_init(&fm, em * xscale * c, -em * xscale * s, em * s, em * c, 0, 0);
        cairo_matrix_init_identity(&ctm);
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        rendered = cairo_scaled_font_create(face, &fm, &ctm, o);
        cairo_font_options_destroy(o);
    }
    return rendered;
}

// Pointers handed out by DcFont end with the Font.
Font::~Font() {
    for (auto& [k, v] : instances)
        delete v;
}

// Instances are keyed by signed device height, so one Font used under different mappings holds one
// instance for each resulting size.
FontInstance* DcFont(DC& dc) {
    Font& f = *dc.st.font;
    int h = f.lf.lfHeight;
    int dev = 0;
    if (h != 0) {
        // The scale may be negative on a flipped axis, so its sign is dropped and that of h
        // restored: -10 at a scale of 2 or -2 gives -20.
        dev = Round(std::abs(h * ScaleY(dc.st)));
        // Zero would be taken as a request for the default height.
        if (dev == 0) dev = 1;
        if (h < 0) dev = -dev;
    }
    auto it = f.instances.find(dev);
    if (it != f.instances.end()) return it->second;
    FontInstance* fi = Realize(f.lf, dev);
    f.instances[dev] = fi;
    return fi;
}

} // namespace qx::gdi

extern "C" {

// Only records the request; no face is looked up until DcFont needs it, so an unknown face name
// does not fail here.
HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lf) {
    using namespace qx::gdi;
    if (!lf) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto f = std::make_shared<Font>();
    f->lf = *lf;
    // Terminates the copy, leaving the caller's structure as it was.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return (HFONT)Register(f);
}

HFONT WINAPI CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                         DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR face) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Compared before narrowing, since a plain cast would turn 0x100 into 0.
    lf.lfItalic = (BYTE)(italic != 0);
    lf.lfUnderline = (BYTE)(underline != 0);
    lf.lfStrikeOut = (BYTE)(strikeOut != 0);
    lf.lfCharSet = (BYTE)charSet;
    lf.lfOutPrecision = (BYTE)outPrecision;
    lf.lfClipPrecision = (BYTE)clipPrecision;
    lf.lfQuality = (BYTE)quality;
    lf.lfPitchAndFamily = (BYTE)pitchAndFamily;
    // Stops one short of the array, so a longer name is cut and the zero from the initialisation
    // ends it. A null face leaves the name empty.
    for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

} // extern "C"
