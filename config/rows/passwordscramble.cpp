/*
 * Turns clear password bytes into their stored form in place, with a key and an addend parsed from
 * hexadecimal settings. A caller with several fields can fetch the key once and pass it to the
 * three-argument form.
 */
#include "passwordscramble.h"

#include "gridrows.h"
#include "hcfgeditorsettings.h"

#include <optional>

namespace {

// Exactly 2 * N hexadecimal digits as N bytes.
template <size_t N> std::optional<std::array<BYTE, N>> HexBytes(const CString& text) {
    if (text.GetLength() != int(2 * N)) return std::nullopt;
    std::array<BYTE, N> out{};
    for (size_t i = 0; i < N; ++i) {
        const int high = HcfgHexDigit(text[int(2 * i)]), low = HcfgHexDigit(text[int(2 * i + 1)]);
        if (high < 0 || low < 0) return std::nullopt;
        out[i] = BYTE(high << 4 | low);
    }
    return out;
}

template <size_t N> std::array<BYTE, N> Setting(LPCWSTR pszName, LPCWSTR pszDefault) {
    if (auto value = HexBytes<N>(HcfgReadEditorSetting(pszName, pszDefault))) return *value;
    // The default is dereferenced unchecked, so it must itself be exactly 2 * N hexadecimal
    // digits.
    return *HexBytes<N>(pszDefault);
}

} // namespace

HcfgScrambleKey HcfgPasswordScrambleKey() {
    return {Setting<50>(u"PasswordScrambleKey", HCFG_SCRAMBLE_KEY_DEFAULT),
            Setting<1>(u"PasswordScrambleAddend", HCFG_SCRAMBLE_ADDEND_DEFAULT)[0]};
}

void HcfgScramblePassword(BYTE* pField, int n, const HcfgScrambleKey& key) {
    BYTE previous = 0;
    for (int i = 0; i < n; ++i) {
        // With key bytes 0F 0F and addend 1, the bytes 30 30 become 3E 7C: each result feeds the
        // next, so the loop must run upwards.
        previous = BYTE(previous + (pField[i] ^ key.key[size_t(i) % key.key.size()]) - key.addend);
        pField[i] = previous;
    }
}

void HcfgScramblePassword(BYTE* pField, int n) {
    HcfgScramblePassword(pField, n, HcfgPasswordScrambleKey());
}
