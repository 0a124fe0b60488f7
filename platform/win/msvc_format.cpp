/*
 * Expands printf templates into a string of char or char16_t. The entry points wrap their
 * arguments in a source, over a va_list or an array of typed values, and pass it to the Run
 * template, which scans the format and takes arguments in the order width, precision, value.
 * Integers become digit text inside Run; doubles go through ToDecimal, RoundTo and a layout
 * function. Numbers are built as narrow text and widened last, while string and character
 * arguments go through the code page where the widths differ. Emit joins prefix, padding and body.
 */
#include "win/msvc_format.h"
#include "win/codepage.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace qx {
namespace {

// One bit per flag, so a conversion can carry several at once. Conflicts are settled later: Emit
// lets kLeft win over kZero, and Run drops kZero from an integer that has a precision.
enum Flags : unsigned {
    kLeft = 1,  // '-'
    kSign = 2,  // '+'
    kSpace = 4, // ' '
    kAlt = 8,   // '#'
    kZero = 16, // '0'
};

// Argument sizes of integer conversions.
enum class Size { Default, Char, Short, Long, LongLong, Ptr, Wide, Narrow };

// ---- argument sources ------------------------------------------------------

class VaSource {
public:
    // Works on its own copy, so the caller's list is not advanced by the formatting. The copy
    // needs the va_end in the destructor, and copying the object is forbidden because two objects
    // would then end the same list.
    explicit VaSource(va_list ap) { va_copy(m_ap, ap); }
    ~VaSource() { va_end(m_ap); }
    VaSource(const VaSource&) = delete;
    VaSource& operator=(const VaSource&) = delete;

    int NextInt() { return va_arg(m_ap, int); }
    // Integer of the given width in bits (32 or 64), as raw bits.
    uint64_t NextBits(int bits) {
        if (bits == 64) return static_cast<uint64_t>(va_arg(m_ap, long long));
        // Going through uint32_t leaves the upper half zero: -1 arrives as 0x00000000FFFFFFFF. Run
        // extends the sign afterwards, when it knows that the conversion is signed.
        return static_cast<uint32_t>(va_arg(m_ap, int));
    }
    double NextDouble() { return va_arg(m_ap, double); }
    // A string argument: the pointer, read as the width the format asks for.
    const void* NextString(bool wide, bool* isWide) {
        *isWide = wide;
        // A va_list carries no types, so the width that the format asks for is passed back as the
        // real one. A caller that passes the other width gets its text misread.
        return va_arg(m_ap, const void*);
    }
    bool Typed() const { return false; }

private:
    va_list m_ap;
};

// Reads typed values in order from an array it does not own, so the array must outlive the source.
// A kind that does not suit the conversion is converted or replaced, which is how a mismatched
// format stays within the array.
class ArgSource {
public:
    ArgSource(const FormatArg* args, size_t count) : m_args(args), m_count(count) {}

    // Keeps the low 32 bits: a 64-bit argument of 4294967301 used as a width or character reads as
    // 5.
    int NextInt() { return static_cast<int>(static_cast<uint32_t>(AsInteger(Next()))); }
    uint64_t NextBits(int bits) {
        uint64_t v = AsInteger(Next());
        return bits == 64 ? v : static_cast<uint32_t>(v);
    }
    // Integers are converted by value, so %f with the integer 3 prints 3.000000. Strings and
    // pointers read as 0.0.
    double NextDouble() {
        FormatArg a = Next();
        switch (a.kind) {
        case FormatArg::Double:
            return a.d;
        case FormatArg::Int:
            return static_cast<double>(a.i);
        case FormatArg::UInt:
            return static_cast<double>(a.u);
        default:
            return 0.0;
        }
    }
    // The string as it was given; anything that is not a string reads as null.
    const void* NextString(bool wide, bool* isWide) {
        // The kind of the argument overrides the width in the format, so a narrow string under a
        // wide %s is still read as narrow. A null result makes Run print its "(null)" text.
        FormatArg a = Next();
        *isWide = wide;
        if (a.kind == FormatArg::Str) {
            *isWide = false;
            return a.s;
        }
        if (a.kind == FormatArg::WStr) {
            *isWide = true;
            return a.ws;
        }
        return nullptr;
    }
    bool Typed() const { return true; }

private:
    FormatArg Next() {
        // Past the end m_next stays put and an integer zero is returned, so a missing argument
        // prints as 0 under %d and as "(null)" under %s.
        if (m_next < m_count) return m_args[m_next++];
        FormatArg zero;
        zero.kind = FormatArg::Int;
        zero.i = 0;
        return zero;
    }
    static uint64_t AsInteger(const FormatArg& a) {
        switch (a.kind) {
        case FormatArg::Int:
            return static_cast<uint64_t>(a.i);
        case FormatArg::UInt:
            return a.u;
        case FormatArg::Double:
            // Converting a NaN or an out-of-range double to int64_t is undefined in C++, so these
            // cases are settled before the cast. The limits are plus and minus 2^63; values
            // between them are cut toward zero, -2.7 to -2.
            if (std::isnan(a.d)) return 0;
            if (a.d >= 9.2233720368547758e18) return static_cast<uint64_t>(INT64_MAX);
            if (a.d <= -9.2233720368547758e18) return static_cast<uint64_t>(INT64_MIN);
            return static_cast<uint64_t>(static_cast<int64_t>(a.d));
        case FormatArg::Str:
            return reinterpret_cast<uintptr_t>(a.s);
        case FormatArg::WStr:
            return reinterpret_cast<uintptr_t>(a.ws);
        case FormatArg::Ptr:
            return reinterpret_cast<uintptr_t>(a.p);
        }
        return 0;
    }

    const FormatArg* m_args;
    size_t m_count;
    size_t m_next = 0;
};

// ---- floating point ----------------------------------------------------------

// A number as decimal digits: value = 0.d1d2d3... x 10^decpt. Special values
// carry the old runtime's pseudo digits ("1#INF") with decpt 1.
struct Decimal {
    // Characters, not numeric values, with no decimal point among them: 123.45 is held as "12345"
    // plus zeros with decpt 3, and 0.00123 as "123" plus zeros with decpt -2.
    std::string digits;
    int decpt = 1;
    bool negative = false;

    // Positions outside the text read as '0'. The layout functions rely on this both for the zeros
    // after the point of a small number (negative k) and for precision beyond the stored digits.
    char At(int k) const { return k >= 0 && k < int(digits.size()) ? digits[size_t(k)] : '0'; }
};

// Keeps n digits, rounding half up on the digit text as the old runtime did
// (which also "rounds" the letters of special values: 1.#INF at two decimals
// is 1.#J). n <= 0 keeps nothing.
void RoundTo(Decimal& d, int n) {
    // The rounding place lies more than one position above the first digit, so the value is too
    // small to round up. 0.0004 at two decimals has decpt -3 and n -1, and prints as 0.00.
    if (n < 0) {
        d.digits.clear();
        return;
    }
    // Must be read before the resize, which cuts off the digit that decides.
    bool up = d.At(n) >= '5';
    d.digits.resize(size_t(n), '0');
    if (!up) return;
    int k = n - 1;
    // The carry runs left through nines. 9.996 cut to three digits turns 999 into 000, then gets a
    // leading 1 and loses its last zero: "100" with decpt raised from 1 to 2, which is 10.0.
    while (k >= 0 && d.digits[size_t(k)] == '9')
        d.digits[size_t(k--)] = '0';
    if (k >= 0) {
        ++d.digits[size_t(k)];
    } else {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.decpt;
        // With n 0 the inserted 1 was popped again, so it is put back. 0.006 at two decimals has
        // decpt -2 and n 0; it becomes "1" with decpt -1, which prints as 0.01.
        if (n == 0) d.digits = "1";
    }
}

Decimal ToDecimal(double x) {
    Decimal d;
    // signbit, unlike a comparison with zero, also sees the sign of negative zero and of a NaN, so
    // -0.0 prints with a minus.
    d.negative = std::signbit(x);
    if (std::isinf(x)) {
        // With decpt 1 the layout functions put the point after the "1" and fill up with zeros, so
        // six decimals give 1.#INF00 without a special path.
        d.digits = "1#INF";
        return d;
    }
    if (std::isnan(x)) {
        uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        // Bit 51, the top bit of the fraction, marks a quiet NaN; the 51 bits below it are the
        // payload. The bits are copied with memcpy because reading a double through an integer
        // pointer is undefined.
        bool quiet = bits & (uint64_t(1) << 51);
        uint64_t payload = bits & ((uint64_t(1) << 51) - 1);
        if (!quiet)
            d.digits = "1#SNAN";
        else if (d.negative && payload == 0)
            d.digits = "1#IND"; // the "indefinite" NaN that 0/0 gives
        else
            d.digits = "1#QNAN";
        return d;
    }
    // 17 significant digits rounded half up from the exact value, as the old
    // runtime produced them before rounding to the precision asked for. The
    // 18 digits that snprintf rounds correctly give the same result, except
    // when their last one is a 5: then the value may lie just below that
    // midpoint, and its exact expansion (a double has at most 767
    // significant digits) decides.
    const double magnitude = std::fabs(x);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", magnitude);
    const char* e = std::strchr(buf, 'e');
    d.digits.push_back(buf[0]);
    d.digits.append(buf + 2, size_t(e - (buf + 2)));
    // The exponent counts from a point after the first digit, decpt from one before it, hence the
    // + 1: 123.45 is printed as 1.2345e+02 and gets decpt 3.
    d.decpt = std::atoi(e + 1) + 1;
    if (d.digits.size() == 18 && d.digits[17] == '5') {
        char exact[820];
        std::snprintf(exact, sizeof exact, "%.800e", magnitude);
        // The exact digits are cut after the 18th, not rounded. If snprintf had rounded ...49 up
        // to ...5, the last digit now reads 4 and RoundTo goes down. The exponent cannot differ
        // between the two texts, so decpt stays valid.
        d.digits.assign(1, exact[0]);
        d.digits.append(exact + 2, 17);
    }
    if (x == 0) d.decpt = 1;
    RoundTo(d, 17);
    return d;
}

// Expects d already rounded to decpt + prec digits, since it only lays them out. 0.05 has decpt
// -1, so its decimals are At(-1) and At(0), the characters 0 and 5.
std::string FixedText(const Decimal& d, int prec, bool alt) {
    std::string s;
    if (d.decpt <= 0) {
        s = "0";
    } else {
        for (int k = 0; k < d.decpt; ++k)
            s.push_back(d.At(k));
    }
    if (prec > 0 || alt) s.push_back('.');
    for (int i = 0; i < prec; ++i)
        s.push_back(d.At(d.decpt + i));
    return s;
}

std::string ExpText(const Decimal& d, int prec, bool alt, char e) {
    std::string s(1, d.At(0));
    if (prec > 0 || alt) s.push_back('.');
    for (int i = 1; i <= prec; ++i)
        s.push_back(d.At(i));
    // A value whose digits are all zero has no leading digit to scale by, so its exponent is fixed
    // at 0. Otherwise it is decpt - 1: 5.86e-6 has decpt -5 and prints e-006.
    int x = d.digits.empty() || d.digits.find_first_not_of('0') == std::string::npos ? 0 : d.decpt - 1;
    s.push_back(e);
    s.push_back(x < 0 ? '-' : '+');
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", x < 0 ? -x : x);
    s += buf;
    return s;
}

// Removes trailing zeros of the fraction (and a bare point), keeping an
// exponent.
void CropZeros(std::string& s) {
    size_t dot = s.find('.');
    // Without a point the zeros belong to the integer part, so "100" must stay as it is.
    if (dot == std::string::npos) return;
    size_t e = s.find_first_of("eE", dot);
    size_t end = e == std::string::npos ? s.size() : e;
    size_t last = end;
    while (last > dot + 1 && s[last - 1] == '0')
        --last;
    // When the whole fraction was zeros the point goes too: "2.000e+010" becomes "2e+010". Only
    // the part between the point and the exponent is erased.
    if (last == dot + 1) last = dot;
    s.erase(last, end - last);
}

// The text of a floating conversion without its sign.
std::string FloatText(double x, char conv, int prec, unsigned flags, bool* negative) {
    Decimal d = ToDecimal(x);
    *negative = d.negative;
    bool alt = flags & kAlt;
    if (prec < 0) prec = 6;
    switch (conv) {
    case 'f':
        // Counts significant digits, not decimals: 123.45 at one decimal keeps 3 + 1 digits, 1235
        // after rounding. A carry may raise d.decpt, and FixedText then uses the raised value.
        RoundTo(d, d.decpt + prec);
        return FixedText(d, prec, alt);
    case 'e':
    case 'E':
        RoundTo(d, prec + 1);
        return ExpText(d, prec, alt, conv);
    default: { // g, G
        int p = prec == 0 ? 1 : prec;
        // Rounding comes before the choice of style because it can raise the exponent. 999999.5
        // with six digits becomes 100000 with decpt 7, so x is 6 and the result is 1e+006 rather
        // than 1000000.
        RoundTo(d, p);
        bool zero = d.digits.find_first_not_of('0') == std::string::npos;
        int x = zero ? 0 : d.decpt - 1;
        std::string s = (x < -4 || x >= p) ? ExpText(d, p - 1, alt, conv == 'g' ? 'e' : 'E')
                                           : FixedText(d, p - 1 - x, alt);
        // The precision of %g counts significant digits, so the layouts above pad with zeros up to
        // it. They are removed here unless '#' asks to keep them.
        if (!alt) CropZeros(s);
        return s;
    }
    }
}

// ---- output --------------------------------------------------------------------

template <class C> std::basic_string<C> Widen(std::string_view s) {
    // Copies byte by byte without a code page, which is right just for ASCII. It serves the text
    // built in this engine; text from arguments goes through FromNarrow or FromWide.
    if constexpr (std::is_same_v<C, char>) {
        return std::string(s);
    } else {
        std::u16string w(s.size(), u'\0');
        for (size_t i = 0; i < s.size(); ++i)
            w[i] = char16_t(static_cast<unsigned char>(s[i]));
        return w;
    }
}

// The length is explicit, so a character of value zero passed to %c is handed over as a text of
// length one.
template <class C> std::basic_string<C> FromNarrow(const char* s, size_t n) {
    if constexpr (std::is_same_v<C, char>)
        return std::string(s, n);
    else
        return FromAnsi(std::string_view(s, n));
}

template <class C> std::basic_string<C> FromWide(const char16_t* s, size_t n) {
    if constexpr (std::is_same_v<C, char>)
        return ToAnsi(std::u16string_view(s, n));
    else
        return std::u16string(s, n);
}

// Writes prefix and body into width, padding as the flags say.
template <class C>
void Emit(std::basic_string<C>& out, const std::basic_string<C>& prefix, const std::basic_string<C>& body,
          int width, unsigned flags) {
    size_t len = prefix.size() + body.size();
    // The comparison comes before the subtraction because both are unsigned and a body wider than
    // the field would wrap to a huge count.
    size_t pad = width > 0 && size_t(width) > len ? size_t(width) - len : 0;
    if (!(flags & (kLeft | kZero))) out.append(pad, C(' '));
    out += prefix;
    // Zeros go between prefix and body, spaces before the prefix: -42 in width 6 is "-00042" with
    // '0' and "   -42" without.
    if ((flags & kZero) && !(flags & kLeft)) out.append(pad, C('0'));
    out += body;
    if (flags & kLeft) out.append(pad, C(' '));
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

template <class C, class Src> void Run(std::basic_string<C>& out, const C* fmt, Src& src, unsigned options) {
    constexpr bool kWideOut = !std::is_same_v<C, char>;
    const bool wsprintfRules = options & kFormatWsprintf;
    if (!fmt) return;
    const C* p = fmt;
    while (*p) {
        if (*p != C('%')) {
            out.push_back(*p++);
            continue;
        }
        ++p;
        unsigned flags = 0;
        for (;; ++p) {
            if (*p == C('-'))
                flags |= kLeft;
            else if (*p == C('+'))
                flags |= kSign;
            else if (*p == C(' '))
                flags |= kSpace;
            else if (*p == C('#'))
                flags |= kAlt;
            else if (*p == C('0'))
                flags |= kZero;
            else
                break;
        }
        int width = 0;
        if (*p == C('*')) {
            width = src.NextInt();
            // A negative width from '*' means left alignment in the positive width. INT32_MIN has
            // no positive counterpart, so it is replaced by INT32_MAX instead of being negated.
            if (width < 0) {
                flags |= kLeft;
                width = width == INT32_MIN ? INT32_MAX : -width;
            }
            ++p;
        } else {
            while (IsDigit(*p))
                width = width > 100000000 ? width : width * 10 + int(*p++ - C('0'));
        }
        // -1 stands for "no precision given", which differs from 0: a lone '.' gives 0, and a
        // negative value taken from '*' returns to -1.
        int prec = -1;
        if (*p == C('.')) {
            ++p;
            prec = 0;
            if (*p == C('*')) {
                prec = src.NextInt();
                if (prec < 0) prec = -1;
                ++p;
            } else {
                while (IsDigit(*p))
                    prec = prec > 100000000 ? prec : prec * 10 + int(*p++ - C('0'));
            }
        }
        Size size = Size::Default;
        for (bool more = true; more;) {
            switch (*p) {
            case C('h'):
                // A second h turns Short into Char, and a second l below turns Long into LongLong.
                // With other mixtures the last prefix wins.
                size = size == Size::Short ? Size::Char : Size::Short;
                ++p;
                break;
            case C('l'):
                size = size == Size::Long ? Size::LongLong : Size::Long;
                ++p;
                break;
            case C('w'):
                size = Size::Wide;
                ++p;
                break;
            case C('L'):
            case C('q'):
            case C('j'):
            case C('z'):
            case C('t'):
                size = Size::LongLong;
                ++p;
                break;
            case C('I'):
                // p[2] is looked at only when p[1] matched, so the test does not run past the
                // terminator of a format ending in "%I".
                if (p[1] == C('6') && p[2] == C('4')) {
                    size = Size::LongLong;
                    p += 3;
                } else if (p[1] == C('3') && p[2] == C('2')) {
                    size = Size::Default;
                    p += 3;
                } else {
                    size = Size::Ptr;
                    ++p;
                }
                break;
            default:
                more = false;
            }
        }
        C conv = *p;
        // The format ended inside a conversion: "abc%5" writes "abc" and stops.
        if (!conv) break;
        ++p;
        int bits = (size == Size::LongLong || size == Size::Ptr) ? 64 : 32;
        using Str = std::basic_string<C>;
        switch (conv) {
        case C('d'):
        case C('i'):
        case C('u'):
        case C('o'):
        case C('x'):
        case C('X'):
        case C('p'): {
            bool isSigned = conv == C('d') || conv == C('i');
            unsigned base = conv == C('o')                                         ? 8
                            : (conv == C('x') || conv == C('X') || conv == C('p')) ? 16
                                                                                   : 10;
            bool upper = conv == C('X') || conv == C('p');
            if (conv == C('p')) {
                // %p fixes its own width and precision, replacing what the format gave: 16 digits
                // where pointers have 8 bytes. Having a precision also turns off the zero flag
                // below.
                bits = int(sizeof(void*) * 8);
                prec = int(sizeof(void*) * 2);
            }
            uint64_t raw = src.NextBits(bits);
            // Short and char arguments arrive as a full int, so they are cut to their size and
            // extended again: 65535 prints as -1 with %hd and as 65535 with %hu.
            if (size == Size::Short)
                raw = isSigned ? uint64_t(int64_t(int16_t(raw))) : uint16_t(raw);
            else if (size == Size::Char)
                raw = isSigned ? uint64_t(int64_t(int8_t(raw))) : uint8_t(raw);
            else if (bits == 32 && isSigned)
                raw = uint64_t(int64_t(int32_t(uint32_t(raw))));
            bool negative = isSigned && int64_t(raw) < 0;
            // Subtracting in unsigned arithmetic also works for INT64_MIN, whose magnitude of 2^63
            // does not fit in int64_t.
            uint64_t mag = negative ? 0 - raw : raw;
            // Must come before the next line, which turns a missing precision into 1 and would
            // make it look like a given one.
            if (prec >= 0) flags &= ~kZero;
            if (prec < 0 || (prec == 0 && wsprintfRules)) prec = 1; // wsprintf: a precision of 0 means 1
            std::string digits;
            // Zero yields no digits here. The padding below supplies its "0" when the precision is
            // at least 1, so %.0d of 0 prints an empty body.
            for (uint64_t v = mag; v; v /= base) {
                unsigned dgt = unsigned(v % base);
                digits.insert(digits.begin(), char(dgt < 10 ? '0' + dgt : (upper ? 'A' : 'a') + dgt - 10));
            }
            if (digits.size() < size_t(prec)) digits.insert(0, size_t(prec) - digits.size(), '0');
            std::string prefix;
            if (isSigned) {
                if (negative)
                    prefix = "-";
                else if (flags & kSign)
                    prefix = "+";
                else if (flags & kSpace)
                    prefix = " ";
            }
            // '#' marks nonzero values only; wsprintf's "0x" goes before every hexadecimal value.
            if ((flags & kAlt) && (mag != 0 || (wsprintfRules && base == 16))) {
                // Setting the prefix overwrites no sign, because base 16 is unsigned. The octal
                // zero is added after the precision padding and just when the text does not start
                // with one: 8 under %#.3o is already "010".
                if (base == 16)
                    prefix = upper ? "0X" : "0x";
                else if (base == 8 && digits[0] != '0')
                    digits.insert(0, 1, '0');
            }
            Emit(out, Widen<C>(prefix), Widen<C>(digits), width, flags);
            break;
        }
        case C('e'):
        case C('E'):
        case C('f'):
        case C('g'):
        case C('G'): {
            // No argument is taken, so the next conversion reads the value that was passed for
            // this one.
            if (wsprintfRules) { // no floating point conversions
                out.push_back(conv);
                break;
            }
            double x = src.NextDouble();
            bool negative = false;
            std::string body = FloatText(x, char(conv), prec, flags, &negative);
            std::string prefix = negative ? "-" : (flags & kSign) ? "+" : (flags & kSpace) ? " " : "";
            // Unlike for integers, a precision leaves the zero flag in force: -1.5 under %08.2f
            // gives -0001.50.
            Emit(out, Widen<C>(prefix), Widen<C>(body), width, flags);
            break;
        }
        case C('c'):
        case C('C'): {
            // Without a size prefix, the lower-case letter means the width of the output and the
            // upper-case one the other width. The comparison yields this for both instantiations.
            bool wide = size == Size::Long || size == Size::Wide ? true
                        : size == Size::Short                    ? false
                                                                 : ((conv == C('c')) == kWideOut);
            unsigned v = unsigned(src.NextInt());
            // wsprintf ignores a character of value zero given with an explicit size.
            if (wsprintfRules && v == 0 && size != Size::Default) break;
            Str body;
            if (wide) {
                char16_t ch = char16_t(v);
                body = FromWide<C>(&ch, 1);
            } else {
                char ch = char(v);
                body = FromNarrow<C>(&ch, 1);
            }
            Emit(out, Str(), body, width, flags);
            break;
        }
        case C('s'):
        case C('S'): {
            bool wide = size == Size::Long || size == Size::Wide ? true
                        : size == Size::Short                    ? false
                                                                 : ((conv == C('s')) == kWideOut);
            bool isWide = wide;
            const void* s = src.NextString(wide, &isWide);
            Str body;
            if (!s) {
                body = Widen<C>("(null)");
                if (prec >= 0 && body.size() > size_t(prec)) body.resize(size_t(prec));
            } else if (isWide) {
                auto ws = static_cast<const char16_t*>(s);
                size_t n = 0;
                // The precision is tested before the character is read, so a buffer without a
                // terminator can be printed by giving its length. It counts units of the source,
                // before conversion to the output width.
                while ((prec < 0 || n < size_t(prec)) && ws[n])
                    ++n;
                body = FromWide<C>(ws, n);
            } else {
                auto ns = static_cast<const char*>(s);
                size_t n = 0;
                while ((prec < 0 || n < size_t(prec)) && ns[n])
                    ++n;
                body = FromNarrow<C>(ns, n);
            }
            Emit(out, Str(), body, width, flags);
            break;
        }
        case C('n'):
            // Refused: nothing is written, the argument is used up.
            if (src.Typed()) {
                // Each source steps over one argument in its own way, so the conversions after %n
                // still meet their own values.
                src.NextBits(64);
            } else {
                bool isWide;
                src.NextString(false, &isWide);
            }
            break;
        default:
            // Not a conversion: the character itself ("%%" gives "%").
            out.push_back(conv);
            break;
        }
    }
}

} // namespace

// args may be null when count is 0, since the source compares its index with the count before it
// reads the array.
void FormatAppend(std::string& out, const char* fmt, const FormatArg* args, size_t count, unsigned options) {
    ArgSource src(args, count);
    Run(out, fmt, src, options);
}

void FormatAppend(std::u16string& out, const char16_t* fmt, const FormatArg* args, size_t count,
                  unsigned options) {
    ArgSource src(args, count);
    Run(out, fmt, src, options);
}

void FormatAppendV(std::string& out, const char* fmt, va_list ap, unsigned options) {
    VaSource src(ap);
    Run(out, fmt, src, options);
}

void FormatAppendV(std::u16string& out, const char16_t* fmt, va_list ap, unsigned options) {
    VaSource src(ap);
    Run(out, fmt, src, options);
}

} // namespace qx
