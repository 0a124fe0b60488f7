// Every command a user may type, as a Linux user tries it: the programs,
// the tools, the benchmarks, the fuzz targets' replay programs and the
// scripts. --help prints its usage and ends with status 0; an option it
// does not know is named in its refusal, which ends with status 2; neither
// writes anything: each runs in an empty folder with an empty home,
// settings, data, cache and temporary folder of its own, which all stay
// empty. A command that writes into a folder it is given, given one that
// cannot be made, says so and ends with a status, never a crash.
#include "simprocess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tool_options_test {
namespace {

namespace fs = std::filesystem;

struct Command {
    std::string name; // as its usage names it
    std::vector<std::string> command;
};

std::string Bin() {
    return QX_TEST_BIN_DIR;
}
std::string Source() {
    return QX_SOURCE_DIR;
}

// Every program of the folder whose source the pattern names: the
// benchmarks (bench/<name>.cpp) and the fuzz targets (fuzz/<name>.cpp).
std::vector<Command> ProgramsOf(const std::string& sourceFolder, const std::string& suffix,
                                const std::string& binFolder) {
    std::vector<Command> found;
    for (const fs::directory_entry& e : fs::directory_iterator(sourceFolder)) {
        const std::string stem = e.path().stem().string();
        if (e.path().extension() != ".cpp" || stem.size() <= suffix.size() ||
            stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        found.push_back({stem, {binFolder + "/" + stem}});
    }
    std::sort(found.begin(), found.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    return found;
}

std::vector<Command> AllCommands() {
    const std::string bin = Bin(), source = Source();
    std::vector<Command> all = {
        {"ZodovMDI", {bin + "/ZodovMDI"}},
        {"Zodov_on_PC", {bin + "/Zodov_on_PC"}},
        {"qxsamples", {bin + "/../tools/qxsamples"}},
        {"hcfghost", {bin + "/hcfghost"}},
        {"testersim", {bin + "/testersim"}},
        {"QxDemo", {bin + "/QxDemo"}},
        {"run.sh", {source + "/run.sh"}},
        {"test.sh", {source + "/test.sh"}},
        {"deps.sh", {source + "/tools/setup/deps.sh"}},
        {"sanitize.sh", {source + "/tools/check/sanitize.sh"}},
        {"unity_clashes.sh", {source + "/tools/check/unity_clashes.sh"}},
        {"batch_leaks.sh", {source + "/tools/check/batch_leaks.sh"}},
        {"compile_alone.sh", {source + "/tools/check/compile_alone.sh"}},
        {"include_reach.py", {source + "/tools/check/include_reach.py"}},
        {"run_build_steps.sh", {source + "/tools/readmecheck/run_build_steps.sh"}},
        {"bestfit_table.py", {source + "/tools/codepage/bestfit_table.py"}},
        {"build_steps.sh", {source + "/bench/build_steps.sh"}},
        {"fuzz/run.sh", {source + "/fuzz/run.sh"}},
    };
    for (const auto& more : {ProgramsOf(source + "/bench", "_bench", bin),
                             ProgramsOf(source + "/fuzz", "_fuzz", bin + "/../fuzz")})
        all.insert(all.end(), more.begin(), more.end());
    return all;
}

struct Ended {
    std::string output;
    int status; // -1: did not start or did not end
};

// A folder of its own for the command and each place a program writes to
// when it is not told otherwise: the current folder, the home, the
// settings, data, cache and temporary folders and the settings store.
class Sandbox {
public:
    Sandbox() {
        char tmpl[] = "/tmp/tool_options_XXXXXX";
        if (mkdtemp(tmpl)) m_root = tmpl;
        for (const char* f : {"cwd", "home", "config", "data", "cache", "tmp", "registry"})
            fs::create_directory(m_root / f);
    }
    ~Sandbox() {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    const fs::path& Root() const { return m_root; }

    // The folders that are not empty, by name.
    std::string Written() const {
        std::string written;
        for (const fs::directory_entry& e : fs::directory_iterator(m_root))
            if (!fs::is_empty(e.path())) {
                for (const fs::directory_entry& inner : fs::recursive_directory_iterator(e.path()))
                    written += inner.path().string() + " ";
            }
        return written;
    }

    Ended Run(std::vector<std::string> command, const std::vector<std::string>& arguments) const {
        command.insert(command.end(), arguments.begin(), arguments.end());
        const fs::path before = fs::current_path();
        fs::current_path(m_root / "cwd");
        struct Variable {
            const char* name;
            std::string value;
        };
        const std::vector<Variable> variables = {
            {"HOME", (m_root / "home").string()},
            {"XDG_CONFIG_HOME", (m_root / "config").string()},
            {"XDG_DATA_HOME", (m_root / "data").string()},
            {"XDG_CACHE_HOME", (m_root / "cache").string()},
            {"TMPDIR", (m_root / "tmp").string()},
            {"QX_REGISTRY_DIR", (m_root / "registry").string()},
            // The programs with windows find no display; a build finds no compiler.
            {"DISPLAY", ""},
            {"WAYLAND_DISPLAY", ""},
            {"CC", "false"},
            {"CXX", "false"},
            {"CCACHE_DISABLE", "1"},
        };
        std::vector<std::pair<std::string, std::string>> saved;
        for (const Variable& v : variables) {
            const char* old = getenv(v.name);
            saved.emplace_back(v.name, old ? std::string(1, '=') + old : std::string());
            if (v.value.empty())
                unsetenv(v.name);
            else
                setenv(v.name, v.value.c_str(), 1);
        }
        unsetenv("QX_DISPLAY");
        testersim::SimProcess process;
        const bool started = process.Start(command);
        for (const auto& [name, old] : saved) {
            if (old.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), old.c_str() + 1, 1);
        }
        fs::current_path(before);
        if (!started) return {"cannot start " + command[0], -1};
        std::string output = process.Rest(15000);
        return {output, process.Wait(5000)};
    }

private:
    fs::path m_root;
};

class Commands : public testing::TestWithParam<Command> {};

TEST_P(Commands, HelpShowsTheUsageAndAnUnknownOptionIsRefusedByNameAndNothingIsWritten) {
    const Command& c = GetParam();
    Sandbox sandbox;
    ASSERT_FALSE(sandbox.Root().empty());

    const Ended help = sandbox.Run(c.command, {"--help"});
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_NE(help.output.find(c.name), std::string::npos) << help.output;

    const Ended refused = sandbox.Run(c.command, {"--no-such-option"});
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("--no-such-option"), std::string::npos) << refused.output;

    EXPECT_EQ(sandbox.Written(), "") << "written by --help or by the refusal";
}

std::string CommandName(const testing::TestParamInfo<Command>& info) {
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char ch) { return !isalnum((unsigned char)ch); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Every, Commands, testing::ValuesIn(AllCommands()), CommandName);

// The programs with windows keep their own command line: a file whose name
// begins with '-' stays a file, and the framework's and the program's
// switches pass; without a display each ends with the no-display line.
TEST(WindowPrograms, TheirOwnCommandLinePassesTheCheck) {
    Sandbox sandbox;
    ASSERT_FALSE(sandbox.Root().empty());
    const std::string dashed = (sandbox.Root() / "tmp" / "-dashed.qtf").string();
    std::ofstream(dashed) << "x";
    const std::vector<std::vector<std::string>> lines = {
        {"/p", "trace.qtf"},      {"-dde"}, {"/RC"}, {"/WT:111"}, {"-Unregister"}, {dashed},
        {"/B3:57600", "/T3:255"},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line[0]);
        const Ended ended = sandbox.Run({Bin() + "/ZodovMDI"}, line);
        EXPECT_EQ(ended.status, 1) << ended.output;
        EXPECT_NE(ended.output.find("no display can be reached"), std::string::npos) << ended.output;
    }
    const Ended remote = sandbox.Run({Bin() + "/Zodov_on_PC"}, {"/B3:57600"});
    EXPECT_EQ(remote.status, 1) << remote.output;
    const Ended stray = sandbox.Run({Bin() + "/Zodov_on_PC"}, {"trace.qtf"});
    EXPECT_EQ(stray.status, 2) << stray.output;
    EXPECT_NE(stray.output.find("trace.qtf"), std::string::npos) << stray.output;
    fs::remove(dashed);
    EXPECT_EQ(sandbox.Written(), "");
}

// A folder that cannot be made (a path through a plain file, refused even
// to root): the command names it and ends with a status of its own, not a
// signal.
TEST(RefusedFolder, EachCommandThatWritesIntoAFolderSaysSoAndEnds) {
    Sandbox sandbox;
    ASSERT_FALSE(sandbox.Root().empty());
    const fs::path plain = sandbox.Root() / "plain";
    std::ofstream(plain) << "x";
    const std::string folder = (plain / "sub").string();
    const std::vector<std::vector<std::string>> commands = {
        {Bin() + "/QxDemo", "--self-test", folder}, {Bin() + "/../tools/qxsamples", folder},
        {Bin() + "/trace_file_bench", folder},      {Bin() + "/recording_move_bench", folder, "1"},
        {Bin() + "/../fuzz/qtf_fuzz", folder},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0]);
        const Ended ended = sandbox.Run({command[0]}, {command.begin() + 1, command.end()});
        EXPECT_GT(ended.status, 0) << ended.output;
        EXPECT_LT(ended.status, 128) << ended.output;
        EXPECT_NE(ended.output.find(folder), std::string::npos) << ended.output;
    }
}

} // namespace
} // namespace tool_options_test
