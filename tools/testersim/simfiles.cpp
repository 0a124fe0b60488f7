#include "simfiles.h"

#include "simconfig.h"

#include "hxcfgconfigwrap.h"
#include "tracefile.h"
#include "win/codepage.h"

#include <cerrno>
#include <cstring>
#include <fstream>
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

// The file-type text of a block file's header (its 36 bytes from byte 6 up
// to the first NUL, printable characters only); empty when the file is too
// short to hold a header.
std::string BlockFileType(const std::string& path, bool* isBlockFile) {
    char header[CStructFile::kHeaderLength] = {};
    std::ifstream in(path, std::ios::binary);
    *isBlockFile =
        in.read(header, sizeof header) && uint8_t(header[0]) == CStructFile::kHeaderLength && header[1] == 0;
    std::string type;
    for (size_t i = 6; *isBlockFile && i < sizeof header && header[i]; ++i)
        type.push_back(uint8_t(header[i]) >= 0x20 && uint8_t(header[i]) < 0x7F ? header[i] : '?');
    return type;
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
    bool blockFile = false;
    const std::string type = BlockFileType(path, &blockFile);
    if (!blockFile) {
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

} // namespace testersim
