// Small helpers that many configuration pages share: byte strings as
// hexadecimal text, an integer power, resource strings and numbered texts.
#pragma once

#include <afxwin.h>

// Bytes as hexadecimal text, "%.2X " each: n bytes give 3n characters; a
// count of 0 or less gives an empty text.
CString FormatHexBytes(const BYTE* pBytes, int nCount);
// The text back into bytes: (length + 1) / 3 of them, at most nMax (itself
// at most 255), each from the first two characters of its three; a pair that
// is no hexadecimal number gives 0.
void ParseHexBytes(CString strText, BYTE* pBytes, BYTE* pCount, int nMax);
// base to the power exp in wrapping 32-bit arithmetic; exp below 0 gives base.
int IntPower(int base, int exp);
// The string resource id; empty where there is none.
CString Loaded(UINT id);
// The format with its one integer filled in ("%d. Profile" and 3: "3. Profile").
CString FormatNumbered(const CString& format, int n);
