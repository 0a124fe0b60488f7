// The command line of a benchmark, read before it does anything: --help
// (or -h) prints its usage and ends with status 0; an option it does not
// know, an option without its value, a number that is not one and more
// arguments than it takes are refused by name with status 2. From then on
// a failure the benchmark does not catch (a file it cannot write) ends it
// with a sentence and status 1 rather than an abort.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Option {
    const char* name;        // "--repeat"
    bool takesValue = false; // "--repeat 3"
};

class Args {
public:
    // usage: the whole usage text, its first line "usage: <program> ...".
    Args(int argc, char** argv, const char* usage, std::initializer_list<Option> options = {},
         size_t maxPositional = 0)
        : m_usage(usage), m_program(ProgramName(usage)) {
        Program() = m_program;
        std::set_terminate(Stopped);
        bool optionsEnd = false;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (!optionsEnd && (arg == "--help" || arg == "-h")) {
                std::fputs(usage, stdout);
                std::exit(0);
            }
            if (!optionsEnd && arg == "--") {
                optionsEnd = true;
                continue;
            }
            if (!optionsEnd && arg.size() > 1 && arg[0] == '-' && !IsNumber(arg)) {
                const Option* known = nullptr;
                for (const Option& o : options)
                    if (arg == o.name) known = &o;
                if (!known) Refuse("unknown option " + arg);
                if (known->takesValue) {
                    if (i + 1 >= argc) Refuse(arg + " takes a value");
                    m_values[arg] = argv[++i];
                } else {
                    m_values[arg] = "";
                }
                continue;
            }
            if (m_positional.size() >= maxPositional) Refuse("unexpected argument " + arg);
            m_positional.push_back(arg);
        }
    }

    bool Has(const char* option) const { return m_values.count(option) != 0; }
    std::string Value(const char* option, const std::string& fallback) const {
        auto it = m_values.find(option);
        return it == m_values.end() ? fallback : it->second;
    }
    std::string Positional(size_t i, const std::string& fallback) const {
        return i < m_positional.size() ? m_positional[i] : fallback;
    }
    // The value of an option as a whole number of at least minimum.
    long Number(const char* option, long fallback, long minimum) const {
        return Has(option) ? ToNumber(Value(option, ""), option, minimum) : fallback;
    }
    long PositionalNumber(size_t i, long fallback, long minimum, const char* what) const {
        return i < m_positional.size() ? ToNumber(m_positional[i], what, minimum) : fallback;
    }
    double PositionalReal(size_t i, double fallback, const char* what) const {
        if (i >= m_positional.size()) return fallback;
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(m_positional[i].c_str(), &end);
        if (m_positional[i].empty() || *end || errno || !(value > 0))
            Refuse(std::string(what) + " must be a number above 0, not " + m_positional[i]);
        return value;
    }

    [[noreturn]] void Refuse(const std::string& why) const {
        std::fprintf(stderr, "%s: %s\n%s", m_program.c_str(), why.c_str(), m_usage);
        std::exit(2);
    }

private:
    static std::string& Program() {
        static std::string name;
        return name;
    }
    [[noreturn]] static void Stopped() {
        std::string why = "an unexpected failure";
        try {
            if (std::exception_ptr failure = std::current_exception()) std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            why = e.what();
        } catch (...) {
        }
        std::fprintf(stderr, "%s: stopped: %s\n", Program().c_str(), why.c_str());
        std::_Exit(1);
    }
    static std::string ProgramName(const char* usage) {
        const char* p = std::strncmp(usage, "usage: ", 7) == 0 ? usage + 7 : usage;
        return std::string(p, std::strcspn(p, " \n"));
    }
    static bool IsNumber(const std::string& s) {
        return s.size() > 1 && s[0] == '-' && s.find_first_not_of("0123456789", 1) == std::string::npos;
    }
    long ToNumber(const std::string& text, const char* what, long minimum) const {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end || errno || value < minimum)
            Refuse(std::string(what) + " must be a whole number of at least " + std::to_string(minimum) +
                   ", not " + text);
        return value;
    }

    const char* m_usage;
    std::string m_program;
    std::map<std::string, std::string> m_values;
    std::vector<std::string> m_positional;
};

} // namespace bench
