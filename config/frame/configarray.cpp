/*
 * Works out which features a tester offers, as one flag per feature number. The type code picks a
 * preset, the option data then adds or removes features, and the country adds display languages
 * last. That order matters because later steps overwrite earlier ones. Checks that can reject the
 * device come before the first write, so a rejected device leaves the caller's flags alone.
 */
#include "configarray.h"

#include "hxcfgdeviceinfo.h"

#include <cstring>
#include <initializer_list>

namespace {

// In a feature list, TO between two numbers stands for every number between.
constexpr int TO = -1;

// The features every tester of the listed types starts with. A type code stands in one preset
// only, as the search stops at the first match. Feature numbers index the flags directly and must
// stay below CONFIG_FEATURE_COUNT.
struct Preset {
    std::initializer_list<int> types;
    bool needs240; // firmware 2.40 or later required
    std::initializer_list<int> features;
};

// clang-format off
const Preset kPresets[] = {
    {{2, 3, 13}, true,
     {0, 1, 11, 12, 13, 16, 32, 34, 42, 43, 46, TO, 50, 87, 88, 89, 111, 112, 115, 116}},
    {{4}, true,
     {0, 1, 11, TO, 17, 20, 32, 34, 42, 43, 46, TO, 50, 87, 88, 111, 112, 115, 116}},
    {{7}, true,
     {0, TO, 3, 11, TO, 17, 20, 21, 22, 32, 34, 42, 43, 46, TO, 50, 87, 88, 111, 112, 115, 116}},
    {{8}, true,
     {0, 1, 5, 11, 12, 13, 16, 23, 32, 34, 42, 43, 46, TO, 50, 87, 88, 111, 112, 115, 116}},
    {{11}, true,
     {0, 1, 11, 12, 13, 16, 32, 34, 42, 43, 49, 87, 88, 89, 111, 112, 115, 116}},
    {{12}, true,
     {5, 16, 23, 32, 34, 42, 43, 46, TO, 50, 87, 88, 111, 112, 115, 116}},
    {{15}, true,
     {0, 2, 3, 4, 11, TO, 17, 20, 21, 22, 32, TO, 43, 46, TO, 50, 87, 88, 111, 112, 115, 116}},
    {{16}, true,
     {0, 2, 3, 4, 6, 11, TO, 17, 20, 21, 22, 28, 29, 32, TO, 43, 46, TO, 50, 87, 88, 111, 112, 115,
      116}},
    {{18}, true,
     {5, 16, 24, 32, 34, 42, 43, 46, TO, 50, 87, 88, 111, 112, 115, 116}},
    {{19}, true,
     {0, 5, 11, 12, 13, 16, 24, 32, 34, 42, 43, 46, TO, 50, 87, 88, 111, 112, 115, 116}},
    {{23}, true,
     {5, 11, 12, 13, 16, 24, 32, 34, 42, 43, 46, TO, 50, 87, 88, 111, 112, 115, 116}},
    {{25, 28}, false,
     {1, 5, 11, 12, 13, 16, 20, 23, 32, 34, 42, 43, 46, TO, 50, 57, TO, 62, 87, 88, 111, 112, 115,
      116}},
    {{26, 36, 38}, false,
     {1, 2, 4, 5, 11, 12, 13, 16, 20, 23, 32, 34, 42, 43, 46, TO, 50, 57, TO, 62, 87, 88, 111, 112,
      115, 116}},
    {{27, 34, 41, 43, 44}, false,
     {0, 3, 5, 11, 12, 13, 20, 23, 32, 34, 42, 43, 46, TO, 50, 53, 57, TO, 61, 63, TO, 67, 70, 71,
      87, 88, 90, 107, 108, 111, 112, 115, 116}},
    {{29, 30, 31, 32, 33}, false,
     {0, 1, 11, 12, 13, 16, 32, 34, 42, 43, 46, TO, 50, 87, 88, 89, 111, 112, 115, 116}},
    {{39, 40, 42, 45, 46, 47, 48, 50, 54, 57, 58, 59}, false,
     {0, 1, 5, 10, 11, 12, 13, 16, 20, 23, 32, 34, 42, 43, 46, TO, 50, 53, 57, TO, 61, 63, 64, 70,
      71, 87, 88, 111, 112, 115, 116}},
};

// Display languages by country code.
struct CountryLanguages {
    // Each character is a country code of its own, so "EIQT" covers four countries with the same
    // languages.
    const char* codes;
    std::initializer_list<int> features;
};
const CountryLanguages kCountryLanguages[] = {
    {"AKU", {72, 73, 75}},
    {"BF", {73, 75, 76}},
    {"C", {72, 73, 79}},
    {"D", {72, 73, 75, 44, 45}},
    {"EIQT", {72, 73, 74}},
    {"G", {72, 73, 77}},
    {"H", {72, 73, 76}},
    {"L", {72, 73, 82}},
    {"M", {72, 73, 78}},
    {"N", {72, 73, 83}},
    {"O", {72, 73, 80}},
    {"P", {72, 73, 81}},
    {"R", {72, 73, 85}},
};
// clang-format on

void Set(CONFIG_FEATURE_FLAGS& flags, std::initializer_list<int> features, BYTE value = 1) {
    // The last number set, from which a following TO continues. For 46, TO, 50 the first pass sets
    // 46 and the next one 47 to 50.
    int previous = -1;
    bool range = false;
    for (int f : features) {
        if (f == TO) {
            range = true;
            continue;
        }
        for (int n = range ? previous + 1 : f; n <= f; ++n)
            flags[n] = value;
        range = false;
        previous = f;
    }
}

// Both ends are included. The callers use it with 0 to take features away again.
void SetRange(CONFIG_FEATURE_FLAGS& flags, int first, int last, BYTE value) {
    for (int n = first; n <= last; ++n)
        flags[n] = value;
}

bool FirmwareAtLeast(UINT major, UINT minor, UINT wantMajor, UINT wantMinor) {
    // The minor number is compared as a whole number, not as a decimal fraction: 3.5 is older than
    // 3.20.
    return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}

const Preset* FindPreset(UINT typeCode) {
    for (const Preset& preset : kPresets)
        for (int type : preset.types)
            if ((UINT)type == typeCode) return &preset;
    return nullptr;
}

// Option word of structure versions 0 and 1.
void ApplyOptionWord(CONFIG_FEATURE_FLAGS& flags, WORD word, UINT typeCode, UINT fwMajor, UINT fwMinor) {
    // With this bit set the rest of the word is ignored and the preset stands as it is.
    if (word & 0x0001) return;
    if (word & 0x0008) {
        Set(flags, {53, 54, 56});
        if (typeCode != 25) flags[55] = 1;
    }
    if (word & 0x0010) Set(flags, {51, 52});
    // Of a preset's 46 to 50 this leaves 49 and 50.
    if (word & 0x0020) SetRange(flags, 44, 48, 0);
    if (word & 0x0080) Set(flags, {14, 15});
    if (word & 0x1000) {
        // One bit stands for two feature sets: 25 and 26 from firmware 3.20 on, 90 to 93 for older
        // firmware and for type 25 at any version.
        if (typeCode != 25 && FirmwareAtLeast(fwMajor, fwMinor, 3, 20))
            Set(flags, {25, 26});
        else
            Set(flags, {90, 91, 92, 93});
    }
}

} // namespace

CConfigArray::~CConfigArray() = default;

void CConfigArray::ApplyOptionBits(CONFIG_FEATURE_FLAGS& flags, const BYTE* options, int count, UINT typeCode,
                                   UINT fwMajor, UINT fwMinor) {
    // Starts at zero, so a null pointer or a short count reads as options not set, and the tests
    // below need no length checks.
    BYTE b[5] = {};
    for (int i = 0; i < 5 && options && i < count; ++i)
        b[i] = options[i];

    // The same features as bit 0x0008 of the option word, but with type 27 left out altogether and
    // type 28 denied feature 55 along with type 25.
    if ((b[0] & 0x04) && typeCode != 27) {
        Set(flags, {53, 54, 56});
        if (typeCode != 25 && typeCode != 28) flags[55] = 1;
    }
    if ((b[0] & 0x08) && typeCode != 27 && typeCode < 39) Set(flags, {51, 52});
    if (b[0] & 0x10) {
        // The bit means opposite things by type: for type 7 it removes 44 to 48, for the others it
        // adds feature 0.
        if (typeCode == 7)
            SetRange(flags, 44, 48, 0);
        else
            flags[0] = 1;
    }
    if (b[0] & 0x40) Set(flags, {14, 15});

    if (b[1] & 0x02) Set(flags, {3, 21, 22});
    if (b[1] & 0x08) {
        if (typeCode != 25 && FirmwareAtLeast(fwMajor, fwMinor, 3, 20))
            Set(flags, {25, 26});
        else
            Set(flags, {90, 91, 92, 93});
    }

    if (b[2] & 0x01) Set(flags, {6, 29, 95, 101, 103});
    if (b[2] & 0x02) Set(flags, {28, 94});
    if (b[2] & 0x10) flags[7] = 1;

    if (b[3] & 0x02) flags[91] = 1;
    if (b[3] & 0x08) Set(flags, {65, 66, 67});
    if (b[3] & 0x40) Set(flags, {113, 114});
    if (b[3] & 0x80) {
        flags[97] = 1;
        // Feature 96 needs bits from two option bytes, 0x80 of byte 3 and 0x02 of byte 2.
        if (b[2] & 0x02) flags[96] = 1;
    }

    // 0x40 cancels 0x20: a byte of 0x20 sets feature 110, one of 0x60 does not.
    if ((b[4] & 0x20) && !(b[4] & 0x40)) flags[110] = 1;
    if (b[4] & 0x10) flags[9] = 1;
}

int CConfigArray::Build(CONFIG_FEATURE_FLAGS& flags, const HXCFG_DEVICE_INFO* info) {
    if (!info || !info->HasLayout()) return 0;
    const UINT type = info->wTypeCode;
    const Preset* preset = FindPreset(type);
    if (!preset) return 0;
    // The last check before the array is written; a new reason to refuse a device belongs above
    // the memset.
    if (preset->needs240 && !FirmwareAtLeast(info->wFwMajor, info->wFwMinor, 2, 40)) return 0;

    // Clears what an earlier configuration left, since the steps below mostly only set flags.
    std::memset(flags.abFlag, 0, sizeof flags.abFlag);
    Set(flags, preset->features);

    if (info->wStructVersion <= 1)
        ApplyOptionWord(flags, info->wOptionWord, type, info->wFwMajor, info->wFwMinor);
    else
        ApplyOptionBits(flags, info->abOptions, info->nOptionBytes, type, info->wFwMajor, info->wFwMinor);

    for (const CountryLanguages& row : kCountryLanguages)
        for (const char* c = row.codes; *c; ++c)
            if (info->wCountry == (WORD)(BYTE)*c) {
                // Set after the options, so the 44 and 45 of country D hold even when an option
                // bit has just cleared 44 to 48.
                Set(flags, row.features);
                return 1;
            }
    // The flags are already filled in by now, only without languages. A result of 0 therefore
    // doesn't tell whether the array was changed.
    return 0;
}

int CConfigArray::Build(CONFIG_FEATURE_FLAGS& flags, const BYTE* bytes, int length) {
    HXCFG_DEVICE_INFO info;
    // A failed decode returns before the flags are touched, and info is used only after a
    // successful one.
    if (!HxcfgDecodeDeviceInfo(bytes, length, info)) return 0;
    return Build(flags, &info);
}
