// Version information of a module's file: GetFileVersionInfoSize,
// GetFileVersionInfo and VerQueryValue.
//
// A module declares its version block with QX_VERSION_INFO (see
// win/module_exports.h). The block is a self-contained constant (no
// pointers) placed in the ELF section ".qx_version" of the module's file.
// GetFileVersionInfo reads that section from the file named, whether or not
// the module is loaded, and never runs any of the module's code (as Windows
// reads a version resource without loading the module). A bare library name
// is found as LoadLibrary finds it.
//
// The block answers VerQueryValue for "\" (VS_FIXEDFILEINFO),
// "\VarFileInfo\Translation" (one language and code page pair, by default
// {0x0407, 0x04B0}) and "\StringFileInfo\040704b0\<name>" for the string
// values below; the names and the language-code page part are compared
// without regard to case. Whatever else is asked for gives FALSE with
// ERROR_RESOURCE_TYPE_NOT_FOUND.
#pragma once
#pragma GCC visibility push(default)

#include "win/errors.h"

#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u
#define VS_FFI_FILEFLAGSMASK 0x0000003Fu
#define VS_FF_DEBUG 0x00000001u
#define VS_FF_PRERELEASE 0x00000002u
#define VS_FF_PATCHED 0x00000004u
#define VS_FF_PRIVATEBUILD 0x00000008u
#define VS_FF_INFOINFERRED 0x00000010u
#define VS_FF_SPECIALBUILD 0x00000020u
#define VOS_NT_WINDOWS32 0x00040004u
#define VFT_UNKNOWN 0x00000000u
#define VFT_APP 0x00000001u
#define VFT_DLL 0x00000002u

typedef struct tagVS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

extern "C" {
// The size of the file's version block in bytes; 0 when the file cannot be
// read (ERROR_FILE_NOT_FOUND, ...), is no module of this system
// (ERROR_BAD_FORMAT) or has no block (ERROR_RESOURCE_TYPE_NOT_FOUND).
// *lpdwHandle, when given, is set to 0.
DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle);
// Copies the block (at most dwLen bytes) into lpData.
BOOL WINAPI GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
// *puLen: bytes for "\" and the translation, characters including the NUL
// for a string value (0 for an empty one).
BOOL WINAPI VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen);
}

#define GetFileVersionInfoSize GetFileVersionInfoSizeW
#define GetFileVersionInfo GetFileVersionInfoW
#define VerQueryValue VerQueryValueW

namespace qx {

// The string values a version block holds, in this order.
enum class VersionString {
    FileVersion,
    ProductVersion,
    ProductName,
    CompanyName,
    FileDescription,
    LegalCopyright,
    OriginalFilename,
    InternalName,
    Count
};

inline constexpr int kVersionStringChars = 128; // per value, NUL included
inline constexpr char kVersionBlockMagic[8] = "QXVERS1";

// The block as it lies in the module's file and as GetFileVersionInfo hands
// it out.
struct VersionBlock {
    char magic[8];
    DWORD size; // bytes of the block
    WORD language;
    WORD codePage;
    VS_FIXEDFILEINFO fixed;
    WCHAR strings[int(VersionString::Count)][kVersionStringChars];
};
static_assert(sizeof(VersionBlock) == 68 + 8 * 2 * kVersionStringChars);

// What a module writes in QX_VERSION_INFO (designated initialisers, in this
// order; everything may be left out).
struct VersionInfoSource {
    WORD fileVersion[4] = {0, 0, 0, 0}; // major, minor, build, revision
    WORD productVersion[4] = {0, 0, 0, 0};
    const char16_t* FileVersion = u"";
    const char16_t* ProductVersion = u"";
    const char16_t* ProductName = u"";
    const char16_t* CompanyName = u"";
    const char16_t* FileDescription = u"";
    const char16_t* LegalCopyright = u"";
    const char16_t* OriginalFilename = u"";
    const char16_t* InternalName = u"";
    DWORD fileType = VFT_DLL; // VFT_APP for a program
    DWORD fileFlags = 0;
    WORD language = 0x0407;
    WORD codePage = 0x04B0;
};

// Builds the block at compile time; a value longer than
// kVersionStringChars - 1 characters stops the compilation.
constexpr VersionBlock MakeVersionBlock(const VersionInfoSource& s) {
    VersionBlock b{};
    for (int i = 0; i < 8; ++i)
        b.magic[i] = kVersionBlockMagic[i];
    b.size = sizeof(VersionBlock);
    b.language = s.language;
    b.codePage = s.codePage;
    b.fixed.dwSignature = VS_FFI_SIGNATURE;
    b.fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
    b.fixed.dwFileVersionMS = DWORD(s.fileVersion[0]) << 16 | s.fileVersion[1];
    b.fixed.dwFileVersionLS = DWORD(s.fileVersion[2]) << 16 | s.fileVersion[3];
    b.fixed.dwProductVersionMS = DWORD(s.productVersion[0]) << 16 | s.productVersion[1];
    b.fixed.dwProductVersionLS = DWORD(s.productVersion[2]) << 16 | s.productVersion[3];
    b.fixed.dwFileFlagsMask = VS_FFI_FILEFLAGSMASK;
    b.fixed.dwFileFlags = s.fileFlags;
    b.fixed.dwFileOS = VOS_NT_WINDOWS32;
    b.fixed.dwFileType = s.fileType;
    const char16_t* values[8] = {s.FileVersion,     s.ProductVersion, s.ProductName,      s.CompanyName,
                                 s.FileDescription, s.LegalCopyright, s.OriginalFilename, s.InternalName};
    for (int v = 0; v < 8; ++v) {
        const char16_t* p = values[v] ? values[v] : u"";
        int n = 0;
        for (; p[n]; ++n) {
            if (n >= kVersionStringChars - 1) throw "version value too long";
            b.strings[v][n] = p[n];
        }
    }
    return b;
}

} // namespace qx

#pragma GCC visibility pop
