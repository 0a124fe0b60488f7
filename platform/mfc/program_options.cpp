/*
 * Checks a command line against the program's own usage text, so the printed help and the accepted
 * options come from one source. AnswerProgramOptions looks for a help request first, then has
 * KnownOptions extract the names from the usage and tests each argument against them. Refuse
 * reports the first argument that fails. The result is an exit status, or -1 to carry on.
 */
#include "mfc/program_options.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The option names of the usage's option lines, lower case, without dashes
// and values: "  -pt FILE PRINTER  ..." gives "pt", "  -h, --help  ..." "h"
// and "help".
std::vector<std::string> KnownOptions(const char* usage) {
    std::vector<std::string> names;
    const std::string text = usage;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // Only lines indented by exactly this prefix define options; headings and continuation
        // lines are passed over.
        if (line.rfind("  -", 0) != 0) continue;
        // The option part ends at the next double space, so a description must be set off by at
        // least two spaces or its text is read as part of the options.
        line = line.substr(2, line.find("  ", 2) == std::string::npos ? std::string::npos : line.find("  ", 2) - 2);
        size_t from = 0;
        while (from < line.size()) {
            size_t comma = line.find(", ", from);
            std::string token = line.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            from = comma == std::string::npos ? line.size() : comma + 2;
            if (token.empty() || token[0] != '-') continue;
            token.erase(0, token.find_first_not_of('-'));
            // Cuts off the value: "p FILE", "p:FILE" and "p=FILE" all leave "p".
            token = token.substr(0, token.find_first_of(" :="));
            if (!token.empty()) names.push_back(Lower(token));
        }
    }
    return names;
}

std::string ProgramName(const char* usage) {
    const char* p = std::strncmp(usage, "usage: ", 7) == 0 ? usage + 7 : usage;
    return std::string(p, std::strcspn(p, " \n"));
}

bool Exists(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0;
}

int Refuse(const char* usage, const std::string& why) {
    std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", ProgramName(usage).c_str(), why.c_str(),
                 ProgramName(usage).c_str());
    return 2;
}

} // namespace

int qx::AnswerProgramOptions(int argc, char** argv, const char* usage, bool takesFiles) {
    // A separate pass, so a help request wins even after an argument that would be refused.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
    const std::vector<std::string> known = KnownOptions(usage);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.empty()) continue;
        if (arg[0] == '-') {
            // An existing file whose name begins with a dash is taken as a file before it is tried
            // as an option.
            if (Exists(argv[i])) {
                if (!takesFiles) return Refuse(usage, "unexpected argument " + arg);
                continue;
            }
            std::string name = Lower(arg.substr(arg.find_first_not_of('-') == std::string::npos
                                                    ? arg.size()
                                                    : arg.find_first_not_of('-')));
            // "--PT:x" becomes "pt". An argument of dashes alone leaves an empty name and is
            // refused.
            name = name.substr(0, name.find_first_of(":="));
            if (name.empty() || std::find(known.begin(), known.end(), name) == known.end())
                return Refuse(usage, "unknown option " + arg);
        } else if (arg[0] != '/' && !takesFiles) {
            return Refuse(usage, "unexpected argument " + arg);
        }
    }
    return -1;
}
