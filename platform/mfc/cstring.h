// CStringT with MFC's interface: CString/CStringW hold WCHAR text, CStringA
// bytes of the ANSI code page (1252). Text of the other width is converted
// through the ANSI code page. Format follows the MSVC printf rules
// (win/msvc_format.h) and takes typed arguments, so a CString can be passed
// to "%s" directly. Case mapping and case-insensitive comparison work as the
// C runtime's do in the "C" locale (a-z only); Collate is ordinal.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"
#include "win/codepage.h"
#include "win/msvc_format.h"

#include <cstdarg>
#include <string>
#include <string_view>
#include <type_traits>

namespace qx {
// The text of string resource id, not terminated, and its length. A null
// module means the current resource module first, then every other module.
// Null when there is no such string. (Defined by the resource modules; until
// they are linked in, string resources are simply not found.)
const WCHAR* FindStringResource(HINSTANCE module, UINT id, int* length) __attribute__((weak));

namespace cstr {
// Counts up to the first NUL; null counts as length 0, so callers need no test of their own.
template <class T> inline size_t Len(const T* s) {
    if (!s) return 0;
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}
// Lower case lies 32 above upper case, so 'a' (97) becomes 'A' (65). Accented letters pass through
// unchanged.
template <class T> inline T AsciiUpper(T c) {
    return c >= T('a') && c <= T('z') ? T(c - 32) : c;
}
template <class T> inline T AsciiLower(T c) {
    return c >= T('A') && c <= T('Z') ? T(c + 32) : c;
}
// Accepts the space and codes 9 to 13, from tab to carriage return. A no-break space is not
// included, so Trim keeps it.
template <class T> inline bool IsSpace(T c) {
    return c == T(' ') || (c >= T(9) && c <= T(13));
}
// A null or empty set contains nothing: trimming with it removes nothing, and SpanExcluding
// returns the whole text.
template <class T> inline bool InSet(T c, const T* set) {
    if (set)
        for (; *set; ++set)
            if (*set == c) return true;
    return false;
}
// Ordinal comparison (-1, 0, 1), optionally with a-z folded.
template <class T> inline int Compare(const T* a, size_t na, const T* b, size_t nb, bool fold) {
    using U = std::make_unsigned_t<T>;
    size_t n = na < nb ? na : nb;
    for (size_t i = 0; i < n; ++i) {
        // Units are compared unsigned, so byte 0xE9 sorts after 'z' even where char is signed.
        // Folding goes to lower case, which puts '_' (95) before "A" (compared as 97) although it
        // sorts after 'A' (65) without folding.
        U x = U(fold ? AsciiLower(a[i]) : a[i]), y = U(fold ? AsciiLower(b[i]) : b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // When the common part is equal, the shorter text comes first: "ab" against "abc" gives -1.
    return na == nb ? 0 : na < nb ? -1 : 1;
}
// Text of the other width in this width, through the ANSI code page.
inline std::u16string Convert(const char* s, size_t n, char16_t*) {
    return FromAnsi(std::string_view(s, n));
}
// The unnamed pointer only selects the overload by the wanted result type and is not read; Other
// passes a null one.
inline std::string Convert(const char16_t* s, size_t n, char*) {
    return ToAnsi(std::u16string_view(s, n));
}
} // namespace cstr
} // namespace qx

// The text lives in one standard string, so copies own their characters and an embedded NUL counts
// towards the length. Pointers obtained from GetString or the buffer methods must not be used
// after a change that may reallocate or shorten the text.
template <class T> class CStringT {
    static_assert(std::is_same_v<T, char> || std::is_same_v<T, char16_t>);

public:
    typedef T XCHAR;
    // The character type of the other width; overloads that take it convert before they store.
    typedef std::conditional_t<std::is_same_v<T, char>, char16_t, char> YCHAR;
    typedef T* PXSTR;
    typedef const T* PCXSTR;
    typedef YCHAR* PYSTR;
    typedef const YCHAR* PCYSTR;
    typedef std::basic_string<T> StringType;

    // ---- construction ---------------------------------------------------------
    CStringT() = default;
    CStringT(const CStringT&) = default;
    // The noexcept matters to containers such as std::vector, which move elements when they grow
    // only if moving cannot throw, and otherwise copy them.
    CStringT(CStringT&&) noexcept = default;
    CStringT& operator=(const CStringT&) = default;
    CStringT& operator=(CStringT&&) noexcept = default;
    ~CStringT() = default;

    // A null pointer gives an empty string; a resource id made with
    // MAKEINTRESOURCE loads that string, as MFC does.
    CStringT(PCXSTR s) { AssignPointer(s); }
    CStringT(PCYSTR s) { AssignPointer(s); }
    // The bytes are treated as char text: CStringA keeps them as they are, CStringW converts them
    // from the ANSI code page.
    CStringT(const unsigned char* s) : CStringT(reinterpret_cast<const char*>(s)) {}
    // Takes exactly length characters, including embedded NULs, and does not check for a resource
    // id as the form without a length does.
    CStringT(PCXSTR s, int length) { SetString(s, length); }
    CStringT(PCYSTR s, int length) {
        if (s && length > 0) m_str = Other(s, size_t(length));
    }
    // A repeat of zero or less gives an empty string.
    CStringT(XCHAR ch, int repeat = 1) : m_str(repeat > 0 ? size_t(repeat) : 0, ch) {}
    // Explicit, unlike the form above, so a character of the other width does not silently turn
    // into a string. It is converted once and the result is repeated.
    explicit CStringT(YCHAR ch, int repeat = 1) {
        if (repeat > 0) m_str.assign(size_t(repeat), Other(&ch, 1)[0]);
    }
    CStringT(const CStringT<YCHAR>& other) : m_str(Other(other.GetString(), size_t(other.GetLength()))) {}

    // ---- size and characters ------------------------------------------------------
    int GetLength() const { return int(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    PCXSTR GetString() const { return m_str.c_str(); }
    operator PCXSTR() const { return m_str.c_str(); }
    // Out of range reads give 0 and writes are ignored, instead of MFC's assertion.
    XCHAR GetAt(int i) const { return i >= 0 && size_t(i) < m_str.size() ? m_str[size_t(i)] : XCHAR(0); }
    void SetAt(int i, XCHAR ch) {
        if (i >= 0 && size_t(i) < m_str.size()) m_str[size_t(i)] = ch;
    }
    // A template, so that any integer index matches exactly; with a plain int parameter, s[n] for
    // another integer type could be ambiguous with subscripting the pointer from operator PCXSTR.
    // The character is returned by value, so changes go through SetAt.
    template <class I, class = std::enable_if_t<std::is_integral_v<I>>> XCHAR operator[](I i) const {
        return GetAt(int(i));
    }

    // ---- assignment and concatenation ------------------------------------------------
    CStringT& operator=(PCXSTR s) {
        AssignPointer(s);
        return *this;
    }
    CStringT& operator=(PCYSTR s) {
        AssignPointer(s);
        return *this;
    }
    CStringT& operator=(const unsigned char* s) { return *this = reinterpret_cast<const char*>(s); }
    CStringT& operator=(XCHAR ch) {
        m_str.assign(1, ch);
        return *this;
    }
    CStringT& operator=(YCHAR ch) {
        m_str = Other(&ch, 1);
        return *this;
    }
    CStringT& operator=(const CStringT<YCHAR>& other) {
        m_str = Other(other.GetString(), size_t(other.GetLength()));
        return *this;
    }
    CStringT& operator+=(const CStringT& s) {
        m_str += s.m_str;
        return *this;
    }
    CStringT& operator+=(PCXSTR s) {
        if (s) m_str.append(s); // append copes with s inside this string
        return *this;
    }
    CStringT& operator+=(PCYSTR s) {
        // The conversion yields a separate string before anything is appended, so the source is
        // fully read first.
        if (s) m_str += Other(s, qx::cstr::Len(s));
        return *this;
    }
    CStringT& operator+=(XCHAR ch) {
        m_str.push_back(ch);
        return *this;
    }
    CStringT& operator+=(YCHAR ch) {
        m_str += Other(&ch, 1);
        return *this;
    }
    CStringT& operator+=(const CStringT<YCHAR>& s) {
        m_str += Other(s.GetString(), size_t(s.GetLength()));
        return *this;
    }
    void SetString(PCXSTR s) { AssignPointer(s); }
    void SetString(PCXSTR s, int length) {
        // Null or a length of zero or less empties the string, whereas Append with the same
        // arguments leaves it unchanged.
        if (!s || length <= 0)
            m_str.clear();
        else
            m_str.assign(s, size_t(length));
    }
    void Append(PCXSTR s) { *this += s; }
    void Append(PCXSTR s, int length) {
        if (s && length > 0) m_str.append(s, size_t(length));
    }
    void Append(const CStringT& s) { m_str += s.m_str; }
    void AppendChar(XCHAR ch) { m_str.push_back(ch); }

    friend CStringT operator+(const CStringT& a, const CStringT& b) {
        CStringT r(a);
        r.m_str += b.m_str;
        return r;
    }
    friend CStringT operator+(const CStringT& a, PCXSTR b) {
        CStringT r(a);
        r += b;
        return r;
    }
    friend CStringT operator+(PCXSTR a, const CStringT& b) {
        // A null left operand becomes an empty string here, so the result is just b.
        CStringT r(a);
        r.m_str += b.m_str;
        return r;
    }
    friend CStringT operator+(const CStringT& a, XCHAR ch) {
        CStringT r(a);
        r.m_str.push_back(ch);
        return r;
    }
    friend CStringT operator+(XCHAR ch, const CStringT& b) {
        CStringT r(ch);
        r.m_str += b.m_str;
        return r;
    }

    // ---- comparison -------------------------------------------------------------------
    int Compare(PCXSTR s) const { return Cmp(s, false); }
    int CompareNoCase(PCXSTR s) const { return Cmp(s, true); }
    // The same ordinal comparison as Compare, so the order does not depend on the user's locale.
    int Collate(PCXSTR s) const { return Cmp(s, false); }
    int CollateNoCase(PCXSTR s) const { return Cmp(s, true); }

    // Compares the full stored lengths. The pointer forms below stop at the pointer's first NUL,
    // so a string holding "a", NUL, "b" differs from the literal "a".
    friend bool operator==(const CStringT& a, const CStringT& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CStringT& a, PCXSTR b) { return a.Cmp(b, false) == 0; }
    friend bool operator==(PCXSTR a, const CStringT& b) { return b.Cmp(a, false) == 0; }
    friend bool operator==(const CStringT& a, XCHAR ch) { return a.m_str.size() == 1 && a.m_str[0] == ch; }
    friend bool operator!=(const CStringT& a, const CStringT& b) { return !(a == b); }
    friend bool operator!=(const CStringT& a, PCXSTR b) { return !(a == b); }
    friend bool operator!=(PCXSTR a, const CStringT& b) { return !(a == b); }
    friend bool operator!=(const CStringT& a, XCHAR ch) { return !(a == ch); }
    friend bool operator<(const CStringT& a, const CStringT& b) { return a.Cmp(b, false) < 0; }
    friend bool operator<(const CStringT& a, PCXSTR b) { return a.Cmp(b, false) < 0; }
    // The operands are swapped to reach Cmp, so the sign is tested the other way round: a < b
    // holds when b compares greater than a.
    friend bool operator<(PCXSTR a, const CStringT& b) { return b.Cmp(a, false) > 0; }
    friend bool operator>(const CStringT& a, const CStringT& b) { return a.Cmp(b, false) > 0; }
    friend bool operator>(const CStringT& a, PCXSTR b) { return a.Cmp(b, false) > 0; }
    friend bool operator>(PCXSTR a, const CStringT& b) { return b.Cmp(a, false) < 0; }
    friend bool operator<=(const CStringT& a, const CStringT& b) { return a.Cmp(b, false) <= 0; }
    friend bool operator<=(const CStringT& a, PCXSTR b) { return a.Cmp(b, false) <= 0; }
    friend bool operator<=(PCXSTR a, const CStringT& b) { return b.Cmp(a, false) >= 0; }
    friend bool operator>=(const CStringT& a, const CStringT& b) { return a.Cmp(b, false) >= 0; }
    friend bool operator>=(const CStringT& a, PCXSTR b) { return a.Cmp(b, false) >= 0; }
    friend bool operator>=(PCXSTR a, const CStringT& b) { return b.Cmp(a, false) <= 0; }

    // ---- extraction ---------------------------------------------------------------------
    CStringT Left(int count) const {
        if (count < 0) count = 0;
        // substr cuts a count beyond the end, so Left(10) of "abc" is "abc".
        return FromStd(m_str.substr(0, size_t(count)));
    }
    CStringT Right(int count) const {
        if (count < 0) count = 0;
        // Handles large counts first; otherwise the unsigned subtraction below would wrap round
        // and substr would throw.
        if (size_t(count) >= m_str.size()) return *this;
        return FromStd(m_str.substr(m_str.size() - size_t(count)));
    }
    // The full length is more than remains after first, and the other overload cuts it at the end.
    CStringT Mid(int first) const { return Mid(first, GetLength()); }
    CStringT Mid(int first, int count) const {
        if (first < 0) first = 0;
        if (count < 0) count = 0;
        // substr throws for a start beyond the end, so such a start gives an empty string here
        // instead.
        if (size_t(first) >= m_str.size()) return CStringT();
        return FromStd(m_str.substr(size_t(first), size_t(count)));
    }
    CStringT SpanIncluding(PCXSTR set) const {
        size_t n = 0;
        while (n < m_str.size() && qx::cstr::InSet(m_str[n], set))
            ++n;
        return Left(int(n));
    }
    CStringT SpanExcluding(PCXSTR set) const {
        size_t n = 0;
        while (n < m_str.size() && !qx::cstr::InSet(m_str[n], set))
            ++n;
        return Left(int(n));
    }
    // The next token after pos that is delimited by characters of set; pos
    // moves past it, and becomes -1 (with an empty result) when there is none.
    CStringT Tokenize(PCXSTR set, int& pos) const {
        if (pos >= 0 && size_t(pos) < m_str.size()) {
            // Without delimiters the rest is one token; pos then equals the length, so the next
            // call reports the end.
            if (!set || !*set) {
                CStringT rest = Mid(pos);
                pos = GetLength();
                return rest;
            }
            size_t from = size_t(pos);
            // Leading delimiters are skipped as a run, so empty fields give no tokens. For "a,,b"
            // from 0 the first call returns "a" with pos 2, the next skips to 3 and returns "b".
            while (from < m_str.size() && qx::cstr::InSet(m_str[from], set))
                ++from;
            if (from < m_str.size()) {
                size_t until = from;
                while (until < m_str.size() && !qx::cstr::InSet(m_str[until], set))
                    ++until;
                // One past the delimiter, or length + 1 after a token that reaches the end; both
                // are valid input for the next call. In "a,,b" the last pos is 5, which then turns
                // into -1.
                pos = int(until) + 1;
                return FromStd(m_str.substr(from, until - from));
            }
        }
        pos = -1;
        return CStringT();
    }

    // ---- searching ------------------------------------------------------------------------
    int Find(XCHAR ch, int start = 0) const {
        if (start < 0) start = 0;
        if (size_t(start) >= m_str.size()) return -1;
        size_t i = m_str.find(ch, size_t(start));
        return i == StringType::npos ? -1 : int(i);
    }
    int Find(PCXSTR sub, int start = 0) const {
        if (!sub) return -1;
        if (start < 0) start = 0;
        // Unlike the character form, a start equal to the length is allowed, so an empty sub is
        // found there and its index is the length.
        if (size_t(start) > m_str.size()) return -1;
        size_t i = m_str.find(sub, size_t(start));
        return i == StringType::npos ? -1 : int(i);
    }
    int ReverseFind(XCHAR ch) const {
        size_t i = m_str.rfind(ch);
        return i == StringType::npos ? -1 : int(i);
    }
    int FindOneOf(PCXSTR set) const {
        // The result is the earliest position in this string, whatever the order of the characters
        // in set.
        for (size_t i = 0; i < m_str.size(); ++i)
            if (qx::cstr::InSet(m_str[i], set)) return int(i);
        return -1;
    }

    // ---- changes ------------------------------------------------------------------------------
    int Replace(XCHAR oldCh, XCHAR newCh) {
        int n = 0;
        // Equal characters report 0 replacements even if the character occurs.
        if (oldCh == newCh) return 0;
        for (auto& c : m_str)
            if (c == oldCh) {
                c = newCh;
                ++n;
            }
        return n;
    }
    int Replace(PCXSTR oldText, PCXSTR newText) {
        size_t oldLen = qx::cstr::Len(oldText);
        // An empty search text would match at every position without moving forward, and the loop
        // below would not end.
        if (oldLen == 0) return 0;
        // Both texts are copied first, so they may point into this string. A null newText removes
        // the matches.
        StringType from(oldText, oldLen), to(newText ? newText : StringType());
        StringType out;
        int n = 0;
        size_t at = 0;
        // Matches are taken from left to right without overlap, and inserted text is not searched
        // again: replacing "aa" by "b" in "aaa" gives "ba" and returns 1.
        for (size_t hit; (hit = m_str.find(from, at)) != StringType::npos; at = hit + oldLen, ++n) {
            out.append(m_str, at, hit - at);
            out += to;
        }
        // Without a match the original buffer stays untouched.
        if (n) {
            out.append(m_str, at, StringType::npos);
            m_str.swap(out);
        }
        return n;
    }
    int Remove(XCHAR ch) {
        size_t before = m_str.size();
        size_t w = 0;
        // Kept characters move down in place; w never passes r, so nothing unread is overwritten.
        // Removing 'a' from "banana" leaves "bnn" and returns 3.
        for (size_t r = 0; r < before; ++r)
            if (m_str[r] != ch) m_str[w++] = m_str[r];
        m_str.resize(w);
        return int(before - w);
    }
    int Insert(int index, XCHAR ch) { return Insert(index, StringType(1, ch)); }
    // Building a separate string first lets s point into this one; null inserts nothing. The
    // private overload does the index clamping.
    int Insert(int index, PCXSTR s) { return Insert(index, StringType(s ? s : StringType())); }
    int Delete(int index, int count = 1) {
        if (index < 0) index = 0;
        // erase cuts a count that runs past the end; an index beyond the text deletes nothing. The
        // new length is returned either way.
        if (count > 0 && size_t(index) < m_str.size()) m_str.erase(size_t(index), size_t(count));
        return GetLength();
    }
    CStringT& TrimRight() {
        return TrimRightIf([](XCHAR c) { return qx::cstr::IsSpace(c); });
    }
    CStringT& TrimRight(XCHAR ch) {
        return TrimRightIf([ch](XCHAR c) { return c == ch; });
    }
    CStringT& TrimRight(PCXSTR set) {
        return TrimRightIf([set](XCHAR c) { return qx::cstr::InSet(c, set); });
    }
    CStringT& TrimLeft() {
        return TrimLeftIf([](XCHAR c) { return qx::cstr::IsSpace(c); });
    }
    CStringT& TrimLeft(XCHAR ch) {
        return TrimLeftIf([ch](XCHAR c) { return c == ch; });
    }
    CStringT& TrimLeft(PCXSTR set) {
        return TrimLeftIf([set](XCHAR c) { return qx::cstr::InSet(c, set); });
    }
    // The right side goes first, so trimming the left has fewer characters to shift.
    CStringT& Trim() { return TrimRight().TrimLeft(); }
    CStringT& Trim(XCHAR ch) { return TrimRight(ch).TrimLeft(ch); }
    CStringT& Trim(PCXSTR set) { return TrimRight(set).TrimLeft(set); }
    CStringT& MakeUpper() {
        for (auto& c : m_str)
            c = qx::cstr::AsciiUpper(c);
        return *this;
    }
    CStringT& MakeLower() {
        for (auto& c : m_str)
            c = qx::cstr::AsciiLower(c);
        return *this;
    }
    CStringT& MakeReverse() {
        // Stops at the middle, since going on would swap each pair back; with an odd length the
        // middle character stays in place.
        for (size_t i = 0, n = m_str.size(); i < n / 2; ++i)
            std::swap(m_str[i], m_str[n - 1 - i]);
        return *this;
    }

    // ---- formatting -------------------------------------------------------------------------------
    template <class... A> void Format(PCXSTR fmt, const A&... args) {
        // The result is built apart from m_str, so this string may itself be an argument, as in
        // s.Format("%s!", s).
        StringType out;
        qx::FormatAppendArgs(out, fmt, args...);
        m_str.swap(out);
    }
    template <class... A> void Format(UINT formatId, const A&... args) {
        CStringT fmt;
        // When the resource is not found the current text stays, with no formatting done.
        if (fmt.LoadString(formatId)) Format(fmt.GetString(), args...);
    }
    template <class... A> void AppendFormat(PCXSTR fmt, const A&... args) {
        StringType out;
        qx::FormatAppendArgs(out, fmt, args...);
        m_str += out;
    }
    template <class... A> void AppendFormat(UINT formatId, const A&... args) {
        CStringT fmt;
        if (fmt.LoadString(formatId)) AppendFormat(fmt.GetString(), args...);
    }
    void FormatV(PCXSTR fmt, va_list args) {
        StringType out;
        qx::FormatAppendV(out, fmt, args);
        m_str.swap(out);
    }
    void AppendFormatV(PCXSTR fmt, va_list args) {
        StringType out;
        qx::FormatAppendV(out, fmt, args);
        m_str += out;
    }

    // ---- resources ------------------------------------------------------------------------------
    BOOL LoadString(UINT id) { return LoadString(nullptr, id); }
    BOOL LoadString(HINSTANCE module, UINT id) {
        // The function is a weak symbol whose address is null when nothing defines it, so it must
        // be tested before the call.
        if (!qx::FindStringResource) return FALSE;
        int length = 0;
        const WCHAR* text = qx::FindStringResource(module, id, &length);
        // A failed lookup returns before m_str is touched; AssignPointer clears the string itself
        // in that case.
        if (!text || length < 0) return FALSE;
        if constexpr (std::is_same_v<T, WCHAR>)
            m_str.assign(text, size_t(length));
        else
            m_str = qx::ToAnsi(std::u16string_view(text, size_t(length)));
        return TRUE;
    }

    // ---- buffer access ----------------------------------------------------------------------------
    // GetBuffer(n) gives room for at least n characters and a terminator;
    // ReleaseBuffer(-1) takes the length up to the first NUL.
    PXSTR GetBuffer() { return m_str.data(); }
    PXSTR GetBuffer(int minLength) {
        // Grows with NULs but never shrinks. After GetBuffer(10) on "abc", GetLength is 10 until
        // ReleaseBuffer cuts the text back to what was written.
        if (minLength > 0 && size_t(minLength) > m_str.size()) m_str.resize(size_t(minLength));
        return m_str.data();
    }
    PXSTR GetBufferSetLength(int length) {
        // Sets the exact length, cutting the text or filling it up with NULs.
        m_str.resize(length > 0 ? size_t(length) : 0);
        return m_str.data();
    }
    void ReleaseBuffer(int newLength = -1) {
        if (newLength < 0) newLength = int(std::char_traits<T>::length(m_str.c_str()));
        // Can only shorten: a newLength above the current size is ignored, so the buffer must have
        // been enlarged beforehand.
        if (size_t(newLength) < m_str.size()) m_str.resize(size_t(newLength));
    }
    // Negative values become 0 here because ReleaseBuffer would read them as a request to search
    // for the NUL.
    void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength < 0 ? 0 : newLength); }
    void Preallocate(int length) {
        if (length > 0) m_str.reserve(size_t(length));
    }
    void FreeExtra() { m_str.shrink_to_fit(); }
    // Each object owns its characters, so there is no sharing to switch off and UnlockBuffer has
    // nothing to undo.
    PXSTR LockBuffer() { return m_str.data(); }
    void UnlockBuffer() {}

    // The text as a standard string (for the layer's own code).
    const StringType& Std() const { return m_str; }

private:
    template <class C> static StringType Other(const C* s, size_t n) {
        return qx::cstr::Convert(s, n, static_cast<T*>(nullptr));
    }
    // For text of the same width this non-template overload wins over the template above, so Other
    // copies without conversion. AssignPointer relies on that to serve both widths with one body.
    static StringType Other(const T* s, size_t n) { return StringType(s, n); }
    static CStringT FromStd(StringType s) {
        CStringT r;
        r.m_str = std::move(s);
        return r;
    }
    template <class C> void AssignPointer(const C* s) {
        // The order of the tests matters: null also counts as an integer resource, and a resource
        // id such as MAKEINTRESOURCE(5) is no readable address, so both must be sorted out before
        // Len reads through the pointer.
        if (!s) {
            m_str.clear();
        } else if (IS_INTRESOURCE(s)) {
            if (!LoadString(UINT(reinterpret_cast<uintptr_t>(s)))) m_str.clear();
        } else {
            m_str = Other(s, qx::cstr::Len(s)); // a copy first: s may point into this string
        }
    }
    int Cmp(PCXSTR s, bool fold) const {
        static const T empty[1] = {};
        // Null compares as an empty string, so it equals an empty CString.
        return qx::cstr::Compare(m_str.data(), m_str.size(), s ? s : empty, qx::cstr::Len(s), fold);
    }
    int Cmp(const CStringT& s, bool fold) const {
        // Uses the stored lengths, so text after an embedded NUL takes part, unlike in the pointer
        // form.
        return qx::cstr::Compare(m_str.data(), m_str.size(), s.m_str.data(), s.m_str.size(), fold);
    }
    int Insert(int index, const StringType& s) {
        // A negative index inserts at the front and one past the end appends; std::string would
        // throw for the latter.
        if (index < 0) index = 0;
        if (size_t(index) > m_str.size()) index = GetLength();
        m_str.insert(size_t(index), s);
        return GetLength();
    }
    template <class F> CStringT& TrimRightIf(F f) {
        size_t n = m_str.size();
        while (n > 0 && f(m_str[n - 1]))
            --n;
        m_str.resize(n);
        return *this;
    }
    // Counts the matching characters first and erases them in one step, so the rest moves only
    // once.
    template <class F> CStringT& TrimLeftIf(F f) {
        size_t n = 0;
        while (n < m_str.size() && f(m_str[n]))
            ++n;
        m_str.erase(0, n);
        return *this;
    }

    StringType m_str;
};

typedef CStringT<WCHAR> CStringW;
typedef CStringT<char> CStringA;
// CString is the wide form here unconditionally, with no switch to a narrow build.
typedef CStringW CString;
typedef CStringW CAtlString;
typedef CStringA CAtlStringA;
typedef CStringW CAtlStringW;

namespace std {
// Lets the strings serve as keys in unordered containers. Hash and operator== both cover all of
// m_str, so equal strings have equal hashes.
template <class T> struct hash<CStringT<T>> {
    size_t operator()(const CStringT<T>& s) const noexcept { return hash<basic_string<T>>()(s.Std()); }
};
} // namespace std

#pragma GCC visibility pop
