/*
 * Vets the files and folders named to the simulator and turns each failure into one sentence for
 * the person who gave the path. The file checks share a first step that rules out missing,
 * unreadable and folder paths, so the later steps report only what is wrong with the content.
 * After it each check opens the file by its own means: as a trace, as a typed block file, or as
 * plain bytes scanned for control characters. The reason is written only on failure.
 */
#include "simfiles.h"

#include "simconfig.h"

#include "hxcfgconfigwrap.h"
#include "structfile_io.h"
#include "tracefile.h"
#include "win/codepage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace testersim {

namespace {

// True when path is a regular file that can be read; else the reason.
bool Readable(const std::string& path, std::string* why) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        *why = "cannot read " + path + ": " + strerror(errno);
        return false;
    }
    // An ifstream can open a folder on Linux without failing, so folders are told apart here
    // before the open is tried.
    if (S_ISDIR(st.st_mode)) {
        *why = path + " is a folder, not a file";
        return false;
    }
    if (!std::ifstream(path, std::ios::binary)) {
        *why = "cannot read " + path + ": " + strerror(errno);
        return false;
    }
    return true;
}

} // namespace

bool CheckTraceFile(const std::string& path, std::string* why) {
    if (!Readable(path, why)) return false;
    const std::u16string wide = qx::FromUtf8(path);
    CTraceFile file;
    if (!file.Open(reinterpret_cast<LPCTSTR>(wide.c_str()), nullptr, nullptr, TRUE, FALSE, FALSE)) {
        *why = path + " is no trace file";
        return false;
    }
    file.Close();
    return true;
}

bool CheckConfigFile(const std::string& path, std::vector<Bytes>* records, std::string* why) {
    if (!Readable(path, why)) return false;
    std::string type;
    // The type is read before the blocks are loaded, so that a sound file of another kind is
    // reported by its type and not as damaged.
    if (!qx::structfile::ReadFileType(qx::FromUtf8(path).c_str(), &type)) {
        *why = path + " is no configuration file";
        return false;
    }
    if (type != CHxcfgConfigWrap::kFileType) {
        *why = path + " is no configuration file (its file type is \"" + type + "\")";
        return false;
    }
    std::string error;
    if (!LoadConfigFile(path, records, &error)) {
        *why = path + " is a damaged configuration file";
        return false;
    }
    return true;
}

bool ReadScriptFile(const std::string& path, std::string* text, std::string* why) {
    if (!Readable(path, why)) return false;
    std::ifstream file(path, std::ios::binary);
    text->assign(std::istreambuf_iterator<char>(file), {});
    if (file.bad()) {
        *why = "cannot read " + path + ": " + strerror(errno);
        return false;
    }
    for (size_t i = 0; i < text->size(); ++i) {
        // Unsigned, since a plain char may be negative, and the bytes from 0x80 up, as in UTF-8
        // text, would then count as control bytes.
        const unsigned char c = static_cast<unsigned char>((*text)[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') {
            char detail[64];
            snprintf(detail, sizeof detail, "byte 0x%02X at offset %zu", c, i);
            *why = path + " is no script: it holds binary data (" + detail + ")";
            return false;
        }
    }
    return true;
}

bool CheckFolder(const std::string& path, std::string* why) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        *why = "cannot read " + path + ": " + strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *why = path + " is a file, not a folder";
        return false;
    }
    return true;
}

} // namespace testersim
