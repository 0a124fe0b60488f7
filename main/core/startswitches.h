// The start-up switches of the command line (/RC and /WT:abc), the option
// block that carries them with the card link's device property, and the
// command-line reader that keeps the switches out of the file to open.
#pragma once

#include <afxwin.h>

#pragma pack(push, 1)
// Handed whole to the card link library's SetDevProperty, which reads the
// property at its fixed offsets: the layout is an interface (little-endian).
struct QX_OPTION_BLOCK {
    DWORD dwNewTrace;
    DWORD dwFreeDevices;
    DWORD dwSingleShot;
    DWORD dwAutoSelect;
    BYTE reserved1[520];
    DWORD dwSerialPreselect;
    DWORD dwPropertyLength;
    BYTE property[64];
    BYTE reserved2[404];
};
#pragma pack(pop)
static_assert(sizeof(QX_OPTION_BLOCK) == 1012);
static_assert(offsetof(QX_OPTION_BLOCK, dwSerialPreselect) == 536);
static_assert(offsetof(QX_OPTION_BLOCK, dwPropertyLength) == 540);
static_assert(offsetof(QX_OPTION_BLOCK, property) == 544);

struct StartSwitches {
    BOOL bSerialPreselect = FALSE; // /RC
    BOOL bWT = FALSE;              // a complete /WT:abc was found
    DWORD dwAutoSelect = 0, dwSingleShot = 0, dwNewTrace = 0, dwFreeDevices = 0;
};

// Scans the raw command line for a slash and a switch letter pair, in either
// case. /WT takes the next colon of the line and reads three digits from the
// three characters after it ("%1d" each, which skips white space).
StartSwitches ScanStartSwitches(LPCWSTR pszCommandLine);
// Puts the switches into the option block.
void ApplyStartSwitches(const StartSwitches& sw, QX_OPTION_BLOCK& block);

// The framework's reader, except that the program's own switches (and the
// digits of a /WT written apart) are not taken as the file to open.
class CZodovCommandLineInfo : public CCommandLineInfo {
public:
    void ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast) override;

private:
    BOOL m_bAfterWT = FALSE;
};
