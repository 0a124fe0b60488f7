// The scramble of stored passwords, shared by every configuration page and
// by the tester that reads them back. Key and addend are editor settings
// (HcfgReadEditorSetting): "PasswordScrambleKey", 100 hexadecimal digits
// (50 bytes), and "PasswordScrambleAddend", 2 digits; a missing or
// malformed value gives the built-in default. Passwords are never
// unscrambled, and neither they nor the key are logged.
#pragma once

#include <afxwin.h>

#include <array>

#define HCFG_SCRAMBLE_KEY_DEFAULT                                                                            \
    u"7D2C5FDE2DE1EC13FAFB4963090E5C554B3446B12D4E020C882638AFD37EFFF255C0D217595F802480D00CFBF596BA5B1383"
#define HCFG_SCRAMBLE_ADDEND_DEFAULT u"A7"

struct HcfgScrambleKey {
    std::array<BYTE, 50> key;
    BYTE addend;
};
// The key and addend in force, read from the settings at each call.
HcfgScrambleKey HcfgPasswordScrambleKey();

// Scrambles n bytes in place, from the first: byte i becomes (scrambled
// byte i - 1, 0 for the first) + (byte i XOR key byte i) - addend, modulo
// 256. Positions from 50 on use the key again from its start.
void HcfgScramblePassword(BYTE* pField, int n);
void HcfgScramblePassword(BYTE* pField, int n, const HcfgScrambleKey& key);
