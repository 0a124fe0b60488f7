// The printf engine of the layer. It follows the rules of the old MSVC C
// runtime, which the suite's texts assume, not glibc's:
//  - %s/%c take a string/character of the format's own width, %S/%C the other
//    width, %hs/%hc narrow, %ls/%lc/%ws wide;
//  - size prefixes h, hh, l (32-bit), ll, I64, I32, I (pointer size);
//  - %e/%E/%g/%G write at least three exponent digits ("5.86e-006"); digits
//    are rounded half up from 17 significant digits;
//  - infinities and NaNs are written "1.#INF00", "-1.#IND00", "1.#QNAN0";
//  - '#' prefixes only nonzero values ("%#x" of 0 is "0");
//  - %p is pointer-width upper-case hex with leading zeros; %n writes nothing;
//  - a null string prints "(null)"; an unknown conversion prints its character.
// Arguments come either from a va_list or as typed values (FormatArg), which
// lets CString and friends be passed directly and keeps a mismatched argument
// from reading out of bounds.
#pragma once
#pragma GCC visibility push(default)

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace qx {

struct FormatArg {
    enum Kind : unsigned char { Int, UInt, Double, Str, WStr, Ptr };
    Kind kind;
    union {
        int64_t i;
        uint64_t u;
        double d;
        const char* s;
        const char16_t* ws;
        const void* p;
    };
};

// Typed arguments: integers (signed or unsigned by their type), enums,
// floating point, narrow and wide strings (also any class that converts to
// const char16_t* or const char*, such as CString), other pointers.
template <class T> FormatArg MakeFormatArg(const T& v) {
    using D = std::decay_t<T>;
    FormatArg a;
    if constexpr (std::is_enum_v<D>) {
        return MakeFormatArg(static_cast<std::underlying_type_t<D>>(v));
    } else if constexpr (std::is_same_v<D, bool>) {
        a.kind = FormatArg::Int;
        a.i = v ? 1 : 0;
    } else if constexpr (std::is_integral_v<D>) {
        if constexpr (std::is_signed_v<D>) {
            a.kind = FormatArg::Int;
            a.i = static_cast<int64_t>(v);
        } else {
            a.kind = FormatArg::UInt;
            a.u = static_cast<uint64_t>(v);
        }
    } else if constexpr (std::is_floating_point_v<D>) {
        a.kind = FormatArg::Double;
        a.d = static_cast<double>(v);
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
        a.kind = FormatArg::Ptr;
        a.p = nullptr;
    } else if constexpr (std::is_convertible_v<const T&, const char16_t*>) {
        a.kind = FormatArg::WStr;
        a.ws = static_cast<const char16_t*>(v);
    } else if constexpr (std::is_convertible_v<const T&, const char*>) {
        a.kind = FormatArg::Str;
        a.s = static_cast<const char*>(v);
    } else if constexpr (std::is_same_v<D, unsigned char*> || std::is_same_v<D, const unsigned char*> ||
                         std::is_same_v<D, signed char*> || std::is_same_v<D, const signed char*>) {
        a.kind = FormatArg::Str;
        a.s = reinterpret_cast<const char*>(v);
    } else if constexpr (std::is_pointer_v<D>) {
        a.kind = FormatArg::Ptr;
        a.p = reinterpret_cast<const void*>(v);
    } else if constexpr (std::is_same_v<D, std::basic_string<char16_t>>) {
        a.kind = FormatArg::WStr;
        a.ws = v.c_str();
    } else if constexpr (std::is_same_v<D, std::string>) {
        a.kind = FormatArg::Str;
        a.s = v.c_str();
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be a printf argument");
    }
    return a;
}

enum FormatOptions : unsigned {
    kFormatDefault = 0,
    // wsprintf's own rules: %e %f %g are not conversions, a precision of 0
    // means 1 ("%.0d" of 0 is "0"), %hc and %lc of 0 write nothing, and '#'
    // puts "0x" before every hexadecimal value, zero too.
    kFormatWsprintf = 1,
};

// Append the formatted text to out.
void FormatAppend(std::string& out, const char* fmt, const FormatArg* args, size_t count,
                  unsigned options = kFormatDefault);
void FormatAppend(std::u16string& out, const char16_t* fmt, const FormatArg* args, size_t count,
                  unsigned options = kFormatDefault);
void FormatAppendV(std::string& out, const char* fmt, va_list ap, unsigned options = kFormatDefault);
void FormatAppendV(std::u16string& out, const char16_t* fmt, va_list ap, unsigned options = kFormatDefault);

template <class C, class... A>
void FormatAppendArgs(std::basic_string<C>& out, const C* fmt, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        FormatAppend(out, fmt, nullptr, 0);
    } else {
        const FormatArg list[] = {MakeFormatArg(args)...};
        FormatAppend(out, fmt, list, sizeof...(A));
    }
}

// The formatted text as a new string.
template <class... A> std::string Format(const char* fmt, const A&... args) {
    std::string out;
    FormatAppendArgs(out, fmt, args...);
    return out;
}
template <class... A> std::u16string Format(const char16_t* fmt, const A&... args) {
    std::u16string out;
    FormatAppendArgs(out, fmt, args...);
    return out;
}

} // namespace qx

#pragma GCC visibility pop
