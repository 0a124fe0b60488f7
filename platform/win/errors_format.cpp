// FormatMessage for the system's error texts, and the reason told to the user.
#include "win/errors.h"
#include "win/errors_reason.h"
#include "win/msvc_format.h"
#include "win/system.h"

#include <cstring>
#include <string>

namespace {

// The system's texts are plain ASCII.
std::u16string Widened(const char* ascii) {
    std::u16string text;
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended where char is
    // signed: 0xE9 would turn into 0xFFE9.
    for (const char* p = ascii; *p; ++p)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return text;
}

} // namespace

std::u16string qx::Win32ErrorReason(DWORD code) {
    const char* text = Win32ErrorText(code);
    return *text ? Widened(text) : qx::Format(u"Error %lu.", code);
}

extern "C" DWORD WINAPI FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                                       LPWSTR lpBuffer, DWORD nSize, void* Arguments) {
    // Needed in both modes: when allocating, lpBuffer is the address of the caller's pointer, not
    // a text buffer.
    if (!lpBuffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string text;
    // Tested first, so the caller's string wins when both source flags are set.
    if (dwFlags & FORMAT_MESSAGE_FROM_STRING) {
        if (!lpSource) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        text = static_cast<const char16_t*>(lpSource);
    } else if (dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) {
        const char* sys = qx::Win32ErrorText(dwMessageId);
        if (!*sys) {
            SetLastError(ERROR_MR_MID_NOT_FOUND);
            return 0;
        }
        text = Widened(sys) + u"\r\n";
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Counts without the NUL: "Access is denied." has 17 characters, 19 with the line end, and
    // needs room for 20.
    const DWORD len = static_cast<DWORD>(text.size());
    if (dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // When allocating, nSize is a minimum in characters: with len 19, an nSize of 64 allocates
        // 64 and an nSize of 0 allocates 20.
        DWORD chars = len + 1 > nSize ? len + 1 : nSize;
        auto* mem = static_cast<WCHAR*>(LocalAlloc(LMEM_FIXED, chars * sizeof(WCHAR)));
        if (!mem) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        std::memcpy(mem, text.c_str(), (len + 1) * sizeof(WCHAR));
        *reinterpret_cast<WCHAR**>(lpBuffer) = mem;
        return len;
    }
    // A text that does not fit is not cut short; the buffer stays untouched.
    if (nSize < len + 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpBuffer, text.c_str(), (len + 1) * sizeof(WCHAR));
    return len;
}
