// The file dialogs' rules, kept apart from the window so that they can be
// checked one by one.
#include "ui/cdlg_file.h"

#include "win/files.h"
#include "win/paths.h"

#include <cstring>

namespace qx::cdlg {

namespace {

// Folds only A to Z, so accented and other non-ASCII letters must match exactly wherever this is
// used, in patterns and in the extension comparison alike.
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? (char16_t)(c - u'A' + u'a') : c; }

bool IsSep(char16_t c) { return c == u'\\' || c == u'/'; }

// Cuts at each semicolon and trims spaces around the pieces, so "*.c; *.h" gives "*.c" and "*.h".
// Pieces that are empty after trimming are dropped, so ";;" yields an empty list.
std::vector<std::u16string> SplitPatterns(std::u16string_view s) {
    std::vector<std::u16string> out;
    size_t start = 0;
    // With "<=" a start equal to the size still runs one pass over an empty piece. The loop then
    // ends because end + 1 lies past the size.
    while (start <= s.size()) {
        size_t end = s.find(u';', start);
        if (end == std::u16string_view::npos) end = s.size();
        std::u16string_view p = s.substr(start, end - start);
        while (!p.empty() && p.front() == u' ') p.remove_prefix(1);
        while (!p.empty() && p.back() == u' ') p.remove_suffix(1);
        if (!p.empty()) out.emplace_back(p);
        start = end + 1;
    }
    return out;
}

std::vector<FilterEntry> Pairs(const std::vector<std::u16string>& parts) {
    std::vector<FilterEntry> out;
    // Parts alternate between label and patterns. Testing i + 1 drops a last label that has no
    // patterns after it, and copes with an empty list without size_t wrapping round.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) out.push_back({parts[i], SplitPatterns(parts[i + 1])});
    return out;
}

// Walks name and pattern together as half-open ranges. A star is handled by recursion on the rest
// of the pattern, and success needs both ranges used up, so "*.c" does not match "a.cpp".
bool Match(const char16_t* n, const char16_t* ne, const char16_t* p, const char16_t* pe) {
    while (p < pe) {
        if (*p == u'*') {
            ++p;
            if (p == pe) return true;
            // Tries every tail of the name, including the empty one at ne, because the star may
            // stand for no characters or for all of them. For "a.txt" and "*.txt" the tail "a.txt"
            // fails and ".txt" matches.
            for (const char16_t* s = n; s <= ne; ++s)
                if (Match(s, ne, p, pe)) return true;
            return false;
        }
        if (n == ne) return false;
        if (*p != u'?' && Lower(*p) != Lower(*n)) return false;
        ++p;
        ++n;
    }
    return n == ne;
}

// The position of the extension's dot in the last component, or npos.
size_t ExtensionDot(std::u16string_view name) {
    size_t slash = name.find_last_of(u"\\/");
    size_t dot = name.rfind(u'.');
    // A dot before the last separator belongs to a folder: in "\a.b\c" the dot is at 2 and the
    // slash at 4, so the result is npos. A leading dot in the name itself does count.
    if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash)) return std::u16string_view::npos;
    return dot;
}

// The view need not end in a NUL, so it is copied into a string before the call.
DWORD Attributes(std::u16string_view path) { return GetFileAttributesW(std::u16string(path).c_str()); }

} // namespace

// Reads NUL-separated strings up to an empty one, so "Text", NUL, "*.txt", NUL, NUL gives one
// entry. A null filter gives no entries.
std::vector<FilterEntry> ParseFilter(LPCWSTR filter) {
    std::vector<std::u16string> parts;
    if (!filter) return {};
    // Bounded so that a string missing its final terminator pair cannot run away.
    for (const char16_t* p = filter; *p && parts.size() < 512;) {
        size_t n = 0;
        while (p[n] && n < 32768) ++n;
        // A string that reaches the 32768 limit is kept in its cut form, and the loop is left
        // before p is read again.
        parts.emplace_back(p, n);
        p += n + 1;
        if (n == 32768) break;
    }
    return Pairs(parts);
}

// Bar-separated twin of ParseFilter. In "Text|*.txt||" the parts end at 4 and 10, then start and
// end are both 11, which stops the scan. A missing final bar is accepted, as the last part then
// runs to the end of the string.
std::vector<FilterEntry> ParseBarFilter(std::u16string_view filter) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start < filter.size()) {
        size_t end = filter.find(u'|', start);
        if (end == std::u16string_view::npos) end = filter.size();
        if (end == start) break; // "||": the end
        parts.emplace_back(filter.substr(start, end - start));
        start = end + 1;
    }
    return Pairs(parts);
}

// Swaps characters one for one, so the length stays the same and the result holds embedded NULs.
// Code that measures it by its first NUL sees only the first label.
std::u16string BarFilterToNul(std::u16string_view filter) {
    std::u16string out(filter);
    for (auto& c : out)
        if (c == u'|') c = 0;
    return out;
}

bool MatchesPattern(std::u16string_view name, std::u16string_view pattern) {
    // "*.*" needs its own case because Match would demand a real dot, and names such as "Makefile"
    // would be left out.
    if (pattern == u"*.*" || pattern == u"*") return true;
    return Match(name.data(), name.data() + name.size(), pattern.data(), pattern.data() + pattern.size());
}

bool MatchesAny(std::u16string_view name, const std::vector<std::u16string>& patterns) {
    for (auto& p : patterns)
        if (MatchesPattern(name, p)) return true;
    // Reached when nothing matched. An empty list means no filtering and accepts each name, while
    // a list with patterns rejects this one.
    return patterns.empty();
}

// Adds an extension only to a non-empty name without one. A null defExt turns this off entirely,
// even when the filter could supply an extension; a name ending in a dot counts as having one and
// is left alone.
std::u16string WithDefaultExtension(std::u16string_view name, LPCWSTR defExt,
                                    const std::vector<std::u16string>& filterPatterns) {
    std::u16string out(name);
    if (!defExt || out.empty() || ExtensionDot(out) != std::u16string::npos) return out;
    std::u16string ext = defExt;
    if (!filterPatterns.empty()) {
        const std::u16string& p = filterPatterns.front();
        if (p.size() > 2 && p[0] == u'*' && p[1] == u'.' && p.find_first_of(u"*?", 2) == std::u16string::npos)
            ext = p.substr(2);
    }
    while (!ext.empty() && ext.front() == u'.') ext.erase(0, 1);
    // Leading dots were stripped above, so "txt" and ".txt" both add exactly one dot.
    if (!ext.empty()) out += u"." + ext;
    return out;
}

// Tries the caller's initial directory, then the folder part of the preset file name, then the
// current directory. The first two must exist as directories, otherwise the next source is used.
std::u16string InitialFolder(const OPENFILENAMEW& ofn) {
    if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir) {
        std::u16string d = qx::WinPath(qx::LinuxPath(ofn.lpstrInitialDir));
        DWORD a = Attributes(d);
        if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) return d;
    }
    if (ofn.lpstrFile && ofn.nMaxFile && ofn.lpstrFile[0]) {
        std::u16string f(ofn.lpstrFile, std::char_traits<char16_t>::length(ofn.lpstrFile) < ofn.nMaxFile
                                            ? std::char_traits<char16_t>::length(ofn.lpstrFile)
                                            : ofn.nMaxFile);
        size_t slash = f.find_last_of(u"\\/");
        if (slash != std::u16string::npos) {
            // For a file directly under the root, such as "\a.txt", the slash is at 0 and one
            // character is kept, so that the folder is "\" and not empty.
            std::u16string d = qx::WinPath(qx::LinuxPath(f.substr(0, slash == 0 ? 1 : slash).c_str()));
            DWORD a = Attributes(d);
            if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) return d;
        }
    }
    char16_t buf[4096];
    DWORD n = GetCurrentDirectoryW(4096, buf);
    // GetCurrentDirectoryW returns 0 on failure and the needed size when the buffer is too small.
    // Neither case leaves a usable path, so the root is returned.
    return n && n < 4096 ? std::u16string(buf, n) : std::u16string(u"\\");
}

// Joins the typed text to the folder, unless it begins with a separator and so replaces the
// folder, and rebuilds the path with single backslashes. The work is on text alone; the disk is
// not consulted.
std::u16string ResolveName(std::u16string_view folder, std::u16string_view typed) {
    std::u16string joined;
    if (!typed.empty() && IsSep(typed[0])) {
        joined = std::u16string(typed);
    } else {
        joined = std::u16string(folder);
        if (!joined.empty() && !IsSep(joined.back())) joined += u'\\';
        joined += typed;
    }
    // "." and ".." are resolved by name, as the dialog shows folders.
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find_first_of(u"\\/", start);
        if (end == std::u16string::npos) end = joined.size();
        std::u16string part = joined.substr(start, end - start);
        if (part == u"..") {
            // Going up from the root stays at the root, so "\a\..\..\b" becomes "\b".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::u16string out;
    for (auto& p : parts) out += u"\\" + p;
    // The root has no parts left, and an empty string would not name it.
    if (out.empty()) out = u"\\";
    // A trailing separator stays, so that an empty name is still seen as one.
    if (!joined.empty() && IsSep(joined.back()) && out != u"\\") out += u'\\';
    return out;
}

// Tests run in a fixed order and the first failure decides the answer. Only the path is examined
// here; asking the user about AskOverwrite is left to the caller.
OkCheck CheckChosenFile(DWORD flags, bool save, std::u16string_view path) {
    size_t slash = path.find_last_of(u"\\/");
    std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    // Comes before the OFN_NOVALIDATE test, so empty names and names with wildcards are refused
    // even with that flag. ResolveName turns an empty entry in "\a" into "\a\", which ends up here
    // with an empty name.
    if (name.empty() || name.find_first_of(u"<>:\"|?*") != std::u16string_view::npos) return OkCheck::InvalidName;
    if (flags & OFN_NOVALIDATE) return OkCheck::Accept;
    DWORD a = Attributes(path);
    // A directory does not count as an existing file, so opening one with OFN_FILEMUSTEXIST gives
    // FileMissing.
    bool exists = a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
    if (!exists) {
        std::u16string folder(slash == std::u16string_view::npos ? std::u16string_view(u".")
                                                                   : path.substr(0, slash == 0 ? 1 : slash));
        DWORD fa = Attributes(folder);
        bool folderExists = fa != INVALID_FILE_ATTRIBUTES && (fa & FILE_ATTRIBUTE_DIRECTORY);
        // FILEMUSTEXIST implies PATHMUSTEXIST, as on Windows.
        if (!folderExists && (flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST))) return OkCheck::PathMissing;
        // A save may name a new file, so this flag then demands only that the folder exists.
        if (!save && (flags & OFN_FILEMUSTEXIST)) return OkCheck::FileMissing;
        return OkCheck::Accept;
    }
    // Tested ahead of the overwrite prompt, so the user is not asked to replace a file that would
    // then be refused.
    if ((flags & OFN_NOREADONLYRETURN) && (a & FILE_ATTRIBUTE_READONLY)) return OkCheck::ReadOnly;
    if (save && (flags & OFN_OVERWRITEPROMPT)) return OkCheck::AskOverwrite;
    return OkCheck::Accept;
}

std::u16string CheckMessage(OkCheck check, std::u16string_view path) {
    std::u16string p(path);
    size_t slash = p.find_last_of(u"\\/");
    // Messages show only the last component, not the whole path.
    std::u16string name = slash == std::u16string::npos ? p : p.substr(slash + 1);
    switch (check) {
    case OkCheck::Accept:
        return {};
    case OkCheck::FileMissing:
        return name + u"\nFile not found.\nCheck the file name and try again.";
    case OkCheck::PathMissing:
        return name + u"\nPath does not exist.\nCheck the path and try again.";
    case OkCheck::AskOverwrite:
        return name + u" already exists.\nDo you want to replace it?";
    case OkCheck::ReadOnly:
        return name + u"\nThis file is set to read-only.\nTry again with a different file name.";
    case OkCheck::InvalidName:
        return name + u"\nThe file name is not valid.";
    }
    return {};
}

// Builds the whole result in out first and fills ofn only once it is known to fit. On failure
// *error holds the reason, and the structure's offsets and flags keep their old values.
bool WriteResult(OPENFILENAMEW& ofn, std::u16string_view folder, const std::vector<std::u16string>& names,
                 bool readOnlyChecked, DWORD* error) {
    *error = 0;
    if (names.empty()) {
        *error = FNERR_INVALIDFILENAME;
        return false;
    }
    std::u16string dir(folder);
    while (dir.size() > 1 && IsSep(dir.back())) dir.pop_back();
    std::u16string out;
    WORD offset, extension = 0;
    // Several names without OFN_ALLOWMULTISELECT use only the first. A single name with the flag
    // still gives a plain full path.
    bool multi = names.size() > 1 && (ofn.Flags & OFN_ALLOWMULTISELECT);
    if (multi) {
        // Folder and names, each NUL-terminated, then one more NUL.
        out = dir;
        out.push_back(0);
        // Index of the first name, just past the folder's NUL: for "\d" it is 3.
        offset = (WORD)out.size();
        for (auto& n : names) {
            out += n;
            out.push_back(0);
        }
    } else {
        // For folder "\docs" and name "a.txt" the result is "\docs\a.txt", with the offset at 6
        // and the extension at 8.
        out = ResolveName(dir, names.front());
        size_t slash = out.find_last_of(u"\\/");
        offset = (WORD)(slash == std::u16string::npos ? 0 : slash + 1);
        size_t dot = ExtensionDot(out);
        if (dot == std::u16string::npos)
            extension = (WORD)out.size(); // the terminator: no extension
        else if (dot + 1 == out.size())
            extension = 0; // the name ends with a dot
        else
            extension = (WORD)(dot + 1);
    }
    out.push_back(0);
    // out.size() already counts the last NUL, so a buffer of exactly that many characters is
    // enough.
    if (!ofn.lpstrFile || ofn.nMaxFile < out.size()) {
        if (ofn.lpstrFile && ofn.nMaxFile >= 1) {
            // The caller gets the needed size in characters in the first two bytes of its buffer,
            // capped at 65535, and can retry with a larger one.
            WORD need = (WORD)std::min<size_t>(out.size(), 0xFFFF);
            std::memcpy(ofn.lpstrFile, &need, sizeof need);
        }
        *error = FNERR_BUFFERTOOSMALL;
        return false;
    }
    // Copies by count because a multiple selection contains NULs in the middle.
    out.copy(ofn.lpstrFile, out.size());
    ofn.nFileOffset = offset;
    ofn.nFileExtension = multi ? 0 : extension;
    if (!multi && ofn.lpstrFileTitle && ofn.nMaxFileTitle) {
        // out now ends in a NUL, which the "- 1" leaves out of the title.
        std::u16string title = out.substr(offset, out.size() - 1 - offset);
        size_t n = std::min<size_t>(title.size(), ofn.nMaxFileTitle - 1);
        title.copy(ofn.lpstrFileTitle, n);
        ofn.lpstrFileTitle[n] = 0;
    }
    if (readOnlyChecked)
        ofn.Flags |= OFN_READONLY;
    else
        ofn.Flags &= ~OFN_READONLY;
    // Cleared first so that a bit left in the caller's flags from before cannot pass for this
    // result.
    ofn.Flags &= ~OFN_EXTENSIONDIFFERENT;
    if (!multi && ofn.lpstrDefExt && *ofn.lpstrDefExt) {
        // Both special values, 0 for a trailing dot and the terminator's index for no dot, give an
        // empty extension here, which differs from the non-empty default.
        std::u16string ext = extension && extension < out.size() - 1 ? out.substr(extension, out.size() - 1 - extension)
                                                                     : std::u16string();
        std::u16string def = ofn.lpstrDefExt;
        bool same = ext.size() == def.size();
        for (size_t i = 0; same && i < ext.size(); ++i) same = Lower(ext[i]) == Lower(def[i]);
        if (!same) ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    }
    return true;
}

} // namespace qx::cdlg
