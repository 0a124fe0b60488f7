/*
 * Reads a fixed-size version block from a named section of an ELF file and serves it through the
 * Win32 version calls. The size call and the data call each resolve the name, open the file and
 * check it afresh, with nothing cached between them. The data call leaves a plain copy of the
 * block in the caller's buffer. VerQueryValueW works on that copy alone and returns pointers into
 * it, so they last only as long as the buffer.
 */
#include "win/version.h"

#include "win/modules_internal.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

constexpr char kSectionName[] = ".qx_version";

// Loops because pread may deliver fewer bytes than asked. End of file counts as failure, so true
// means all len bytes arrived; after false the buffer may be partly filled.
bool ReadAt(int fd, uint64_t offset, void* buf, size_t len) {
    auto* p = static_cast<char*>(buf);
    while (len > 0) {
        ssize_t n = pread(fd, p, len, off_t(offset));
        if (n <= 0) return false;
        p += n;
        offset += uint64_t(n);
        len -= size_t(n);
    }
    return true;
}

// True when [offset, offset + len) lies within a file of fileSize bytes.
bool Within(uint64_t offset, uint64_t len, uint64_t fileSize) {
    // Subtracts instead of adding because offset + len could wrap: 0x10 plus 0xFFFFFFFFFFFFFFF8
    // gives 8. The first test keeps the subtraction from going below zero.
    return offset <= fileSize && len <= fileSize - offset;
}

// Reads the version block out of an ELF file. Every offset and size the file
// gives is checked against the file before it is used.
DWORD ReadBlockFromFile(const std::string& path, qx::VersionBlock& block) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return qx::Win32ErrorFromErrno(errno);
    // Closes the descriptor on every return path below.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};

    struct stat st;
    if (fstat(fd, &st) != 0) return qx::Win32ErrorFromErrno(errno);
    // A directory can be opened read-only too, so it has to be turned away here.
    if (!S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;
    uint64_t fileSize = uint64_t(st.st_size);

    Elf64_Ehdr eh;
    if (fileSize < sizeof(eh) || !ReadAt(fd, 0, &eh, sizeof(eh))) return ERROR_BAD_FORMAT;
    // The headers are read straight into Elf64 structures without byte swapping, so only 64-bit
    // little-endian files can be understood.
    if (memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
        eh.e_ident[EI_DATA] != ELFDATA2LSB)
        return ERROR_BAD_FORMAT;
    // An ELF file without a section table is valid and merely has no version block, hence a
    // different error from the malformed cases.
    if (eh.e_shoff == 0 || eh.e_shnum == 0) return ERROR_RESOURCE_TYPE_NOT_FOUND;
    // The entry size must match because the table is read as one array. The count is a 16-bit
    // field, so the product stays near 4 MB at most and cannot overflow.
    if (eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shstrndx >= eh.e_shnum ||
        !Within(eh.e_shoff, uint64_t(eh.e_shnum) * sizeof(Elf64_Shdr), fileSize))
        return ERROR_BAD_FORMAT;

    std::vector<Elf64_Shdr> sections(eh.e_shnum);
    if (!ReadAt(fd, eh.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr)))
        return ERROR_BAD_FORMAT;
    const Elf64_Shdr& strtab = sections[eh.e_shstrndx];
    // The 64 MB cap bounds the allocation below, which the file size alone would not.
    if (strtab.sh_type != SHT_STRTAB || !Within(strtab.sh_offset, strtab.sh_size, fileSize) ||
        strtab.sh_size > (64u << 20))
        return ERROR_BAD_FORMAT;
    std::vector<char> names(strtab.sh_size + 1, '\0'); // the extra NUL ends an unterminated last name
    if (!ReadAt(fd, strtab.sh_offset, names.data(), strtab.sh_size)) return ERROR_BAD_FORMAT;

    for (const Elf64_Shdr& sh : sections) {
        // The range test must come first, as sh_name indexes the names buffer. The first section
        // with the right name decides: if its content is bad, the search ends with an error.
        if (sh.sh_name >= strtab.sh_size || strcmp(&names[sh.sh_name], kSectionName) != 0) continue;
        // A NOBITS section occupies no bytes in the file, so its offset leads to no data of its
        // own.
        if (sh.sh_type == SHT_NOBITS || sh.sh_size != sizeof(qx::VersionBlock) ||
            !Within(sh.sh_offset, sh.sh_size, fileSize))
            return ERROR_BAD_FORMAT;
        if (!ReadAt(fd, sh.sh_offset, &block, sizeof(block))) return ERROR_BAD_FORMAT;
        if (memcmp(block.magic, qx::kVersionBlockMagic, sizeof(block.magic)) != 0 ||
            block.size != sizeof(qx::VersionBlock))
            return ERROR_BAD_FORMAT;
        // Ends each string by force, so later readers find a terminator even if the file had none.
        for (auto& s : block.strings)
            s[qx::kVersionStringChars - 1] = 0;
        return ERROR_SUCCESS;
    }
    return ERROR_RESOURCE_TYPE_NOT_FOUND;
}

// The file a name given to GetFileVersionInfo stands for: the path itself
// when it names a file, else the library LoadLibrary would load.
std::string VersionFilePath(const WCHAR* name) {
    // The slash conversion serves only the direct path test; ResolveLibraryFile receives the name
    // as the caller wrote it.
    std::string path = qx::ToUtf8(name);
    for (char& c : path)
        if (c == '\\') c = '/';
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    return qx::modpath::ResolveLibraryFile(name);
}

DWORD LoadBlock(const WCHAR* name, qx::VersionBlock& block) {
    if (!name || !*name) return ERROR_INVALID_PARAMETER;
    std::string path = VersionFilePath(name);
    if (path.empty()) return ERROR_FILE_NOT_FOUND;
    return ReadBlockFromFile(path, block);
}

// Needs exactly eight hex digits, which fill a DWORD without losing any in the shift: "040904b0"
// becomes 0x040904B0.
bool HexEqualsNoCase(std::u16string_view text, DWORD value) {
    if (text.size() != 8) return false;
    DWORD parsed = 0;
    for (char16_t c : text) {
        int d = (c >= u'0' && c <= u'9')   ? c - u'0'
                : (c >= u'a' && c <= u'f') ? c - u'a' + 10
                : (c >= u'A' && c <= u'F') ? c - u'A' + 10
                                           : -1;
        if (d < 0) return false;
        parsed = parsed << 4 | DWORD(d);
    }
    return parsed == value;
}

// The position here is the index into block->strings, so the order must follow qx::VersionString;
// the assertion below checks only the count.
constexpr std::u16string_view kStringNames[] = {
    u"FileVersion",     u"ProductVersion", u"ProductName",      u"CompanyName",
    u"FileDescription", u"LegalCopyright", u"OriginalFilename", u"InternalName",
};
static_assert(std::size(kStringNames) == size_t(qx::VersionString::Count));

} // namespace

extern "C" {

DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle) {
    if (lpdwHandle) *lpdwHandle = 0;
    qx::VersionBlock block;
    DWORD err = LoadBlock(lptstrFilename, block);
    if (err != ERROR_SUCCESS) {
        SetLastError(err);
        return 0;
    }
    return block.size;
}

BOOL WINAPI GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData) {
    if (!lpData || dwLen == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    qx::VersionBlock block;
    DWORD err = LoadBlock(lptstrFilename, block);
    if (err != ERROR_SUCCESS) {
        SetLastError(err);
        return FALSE;
    }
    // A short buffer gets the beginning of the block, whose size field then
    // says how much there is, so VerQueryValue never reads past it.
    DWORD n = dwLen < block.size ? dwLen : block.size;
    block.size = n;
    memcpy(lpData, &block, n);
    return TRUE;
}

BOOL WINAPI VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen) {
    // Cleared before any check, so a failed call leaves a null pointer and a zero length.
    if (lplpBuffer) *lplpBuffer = nullptr;
    if (puLen) *puLen = 0;
    if (!pBlock || !lpSubBlock || !lplpBuffer || !puLen) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto* block = static_cast<const qx::VersionBlock*>(pBlock);
    // Everything before the fixed part must be present, since language and code page are read
    // without a further check. A block shortened after that point is still accepted.
    const DWORD headerSize = offsetof(qx::VersionBlock, fixed);
    if (memcmp(block->magic, qx::kVersionBlockMagic, sizeof(block->magic)) != 0 || block->size < headerSize ||
        block->size > sizeof(qx::VersionBlock)) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    auto available = [&](const void* p, size_t len) {
        size_t offset = size_t(static_cast<const char*>(p) - reinterpret_cast<const char*>(block));
        return offset + len <= block->size;
    };

    std::vector<std::u16string_view> parts;
    // Empty pieces are skipped, so leading, doubled and trailing backslashes do not matter: "\"
    // yields no parts and selects the fixed info, "\VarFileInfo\Translation" yields two.
    for (std::u16string_view rest(lpSubBlock); !rest.empty();) {
        size_t sep = rest.find(u'\\');
        if (sep != 0) parts.push_back(rest.substr(0, sep));
        rest = sep == std::u16string_view::npos ? std::u16string_view() : rest.substr(sep + 1);
    }
    using qx::modtext::EqualsNoCase;
    const void* value = nullptr;
    UINT len = 0;
    if (parts.empty()) {
        if (available(&block->fixed, sizeof(VS_FIXEDFILEINFO))) {
            value = &block->fixed;
            len = sizeof(VS_FIXEDFILEINFO);
        }
    } else if (parts.size() == 2 && EqualsNoCase(parts[0], u"VarFileInfo") &&
               EqualsNoCase(parts[1], u"Translation")) {
        value = &block->language; // always inside the header
        len = 2 * sizeof(WORD);
    } else if (parts.size() == 3 && EqualsNoCase(parts[0], u"StringFileInfo") &&
               HexEqualsNoCase(parts[1], DWORD(block->language) << 16 | block->codePage)) {
        for (size_t i = 0; i < std::size(kStringNames); ++i) {
            if (!EqualsNoCase(parts[2], kStringNames[i])) continue;
            const WCHAR* s = block->strings[i];
            // The whole array must lie within the copied bytes, even for a short text; otherwise
            // value stays null and the query fails as not found.
            if (available(s, sizeof(block->strings[i]))) {
                size_t n = 0;
                // Stops one short of the array's end, so the scan stays inside it even if the
                // caller's buffer has lost the terminator.
                while (n < size_t(qx::kVersionStringChars) - 1 && s[n])
                    ++n;
                value = s;
                // Counted in characters with the terminator, so "abc" gives 4, unlike the byte
                // lengths above. An empty string still succeeds, with length 0.
                len = n ? UINT(n + 1) : 0;
            }
            break;
        }
    }
    if (!value) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    *lplpBuffer = const_cast<void*>(value);
    *puLen = len;
    return TRUE;
}

} // extern "C"
