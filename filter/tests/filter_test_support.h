// Shared by the filter tests: a temporary folder, file helpers, a small set
// of value lists in the decoder's list format, and trace record builders.
#pragma once

#include "../filter_info.h"
#include "../filter_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace filtertest {

// Owns one temporary folder for the lifetime of the object. Cleanup is one level deep: files put
// straight into the folder go with it, but a subfolder would make the final rmdir fail and stay
// behind.
class TempFolder {
public:
    TempFolder() {
        char tmpl[] = "/tmp/qxfilter-XXXXXX";
        // mkdtemp overwrites the X characters in place, so the template has to be a writable
        // array. If it fails, path_ stays empty and the destructor then removes nothing.
        if (mkdtemp(tmpl)) path_ = tmpl;
    }
    ~TempFolder() {
        if (path_.empty()) return;
        // Names() has read the whole folder and closed it before the first unlink, so no entry is
        // deleted while the listing is still running.
        for (const std::string& name : Names())
            unlink((path_ + "/" + name).c_str());
        rmdir(path_.c_str());
    }
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Names of the entries in the folder, "." and ".." left out.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // A folder that cannot be opened gives an empty list, the same as an empty folder.
        if (DIR* d = opendir(path_.c_str())) {
            while (dirent* e = readdir(d))
                if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }

private:
    std::string path_;
};

// Widens each char to one UTF-16 unit without decoding UTF-8, so it suits ASCII text such as the
// temporary paths.
inline std::u16string Wide(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

inline std::vector<BYTE> ReadBytes(const std::string& path) {
    // A file that cannot be opened reads as an empty vector, so check the size where a missing
    // file matters.
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
}

// A byte pattern in which nearby offsets differ, so that a block copied to
// a wrong place shows.
inline BYTE PatternByte(size_t offset) {
    // The quotient term keeps the pattern from repeating every 251 bytes: offset 0 gives 7 and
    // offset 1 gives 138, but offset 251 gives 8, not 7 again. The sequence repeats only after 251
    // * 251 = 63001 bytes.
    return BYTE((offset * 131 + offset / 251 + 7) % 251);
}

inline std::vector<BYTE> Pattern(size_t size) {
    std::vector<BYTE> v(size);
    for (size_t i = 0; i < size; ++i)
        v[i] = PatternByte(i);
    return v;
}

// Copies the four bytes instead of casting the pointer, so the offset, counted in bytes, need not
// be aligned.
inline DWORD DwordAt(const void* base, size_t offset) {
    DWORD v;
    std::memcpy(&v, static_cast<const BYTE*>(base) + offset, 4);
    return v;
}

inline void PutDwordAt(void* base, size_t offset, DWORD value) {
    std::memcpy(static_cast<BYTE*>(base) + offset, &value, 4);
}

// ---- value lists in the decoder's format ----------------------------------------

using qx::filter::CodeText;
using qx::filter::IeEntry;
using qx::filter::ProtTables;

// A small stand-in for the decoder's tables: the lists the reset reads.
struct FilterInfoFixture {
    // Closes each list from the second field of a code entry or the last of an element entry. The
    // code itself cannot mark the end, because 0 is a listed code, as in {0, 3231}.
    static constexpr WORD E = 0xFFFF;
    CodeText sapi[5] = {{0, 3231}, {1, 3232}, {16, 3233}, {63, 3234}, {0, E}};
    CodeText iFrames[2] = {{0, 3261}, {0, E}};
    CodeText uFrames[8] = {{27, 3265}, {3, 3266},  {0, 3267},  {16, 3268},
                           {24, 3269}, {33, 3270}, {43, 3271}, {0, E}};
    CodeText sFrames[4] = {{0, 3262}, {1, 3263}, {2, 3264}, {0, E}};
    CodeText pd[6] = {{8, 4501}, {11, 4502}, {12, 4502}, {64, 4503}, {65, 4504}, {0, E}};

    CodeText q931Messages[5] = {{0x00, 1}, {0x01, 2}, {0x05, 3}, {0x7D, 4}, {0, E}};
    CodeText q931National[4] = {{0x64, 5}, {0x6C, 6}, {0x74, 7}, {0, E}};
    CodeText tr6N0Messages[3] = {{0x61, 8}, {0x77, 9}, {0, E}};
    // A list without codes still needs its closing entry, so it is an array of one and not a null
    // pointer.
    CodeText empty[1] = {{0, E}};
    CodeText singleCs0[6] = {{0x10, 10}, {0x20, 11}, {0x21, 12}, {0x30, 13}, {0x50, 14}, {0, E}};
    CodeText singleShift[2] = {{0x10, 10}, {0, E}};
    CodeText singleCs7[3] = {{0x10, 10}, {0x50, 14}, {0, E}};
    IeEntry variableCs0[5] = {
        {0x04, nullptr, 20}, {0x08, nullptr, 21}, {0x70, nullptr, 22}, {0x18, nullptr, 23}, {0, nullptr, E}};
    IeEntry variableCs6[2] = {{0x01, nullptr, 24}, {0, nullptr, E}};
    IeEntry noElements[1] = {{0, nullptr, E}};

    // These arrays point at the lists inside this same object, so a copied fixture would still
    // refer to the lists of the one it was copied from.
    const CodeText* singleNames[8];
    const IeEntry* variables[8];
    const CodeText* tr6SingleNames[8];
    const IeEntry* tr6Variables[8];
    ProtTables q931;
    ProtTables tr6N0;
    const void* info[qx::filter::kInfoCount];

    FilterInfoFixture() {
        for (int cs = 0; cs < 8; ++cs) {
            // Codeset 0 gets the full list, 7 a list of two codes, and 1 to 6 share the list
            // holding just 0x10.
            singleNames[cs] = cs == 0 ? singleCs0 : cs == 7 ? singleCs7 : singleShift;
            variables[cs] = cs == 0 ? variableCs0 : noElements;
            tr6SingleNames[cs] = singleShift;
            // Here the variable elements sit in codeset 6, while the Q.931 table has them in
            // codeset 0, so a mixed-up codeset index shows.
            tr6Variables[cs] = cs == 6 ? variableCs6 : noElements;
        }
        q931 = {q931Messages, q931National, nullptr, singleNames, variables};
        tr6N0 = {tr6N0Messages, empty, nullptr, tr6SingleNames, tr6Variables};
        info[qx::filter::kInfoSapi] = sapi;
        info[qx::filter::kInfoIFrames] = iFrames;
        info[qx::filter::kInfoUFrames] = uFrames;
        info[qx::filter::kInfoSFrames] = sFrames;
        info[qx::filter::kInfoPd] = pd;
        info[qx::filter::kInfoQ931] = &q931;
        info[qx::filter::kInfo1tr6N0] = &tr6N0;
        info[qx::filter::kInfo1tr6N1] = nullptr; // a missing table leaves its flags 0
        info[qx::filter::kInfoCornet] = &q931;   // CorNet shares the Q.931 lists
        info[qx::filter::kInfoV5Ef] = nullptr;
        info[qx::filter::kInfoV5Protocols] = nullptr;
    }
};

} // namespace filtertest
