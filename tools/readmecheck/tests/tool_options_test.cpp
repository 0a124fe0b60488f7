// Every tool with a command line, as a Linux user tries it: --help prints
// its usage and ends with status 0; an option it does not know is named in
// its refusal, which ends with another status; neither writes anything
// (each runs in an empty folder of its own, which stays empty).
#include "simprocess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace tool_options_test {
namespace {

namespace fs = std::filesystem;

struct Tool {
    const char* name; // as its usage names it
    std::vector<std::string> command;
};

std::vector<Tool> Tools() {
    const std::string bin = QX_TEST_BIN_DIR, source = QX_SOURCE_DIR;
    return {
        {"qxsamples", {bin + "/../tools/qxsamples"}},
        {"hcfghost", {bin + "/hcfghost"}},
        {"testersim", {bin + "/testersim"}},
        {"QxDemo", {bin + "/QxDemo"}},
        {"sanitize.sh", {source + "/tools/check/sanitize.sh"}},
        {"unity_clashes.sh", {source + "/tools/check/unity_clashes.sh"}},
        {"batch_leaks.sh", {source + "/tools/check/batch_leaks.sh"}},
        {"run_build_steps.sh", {source + "/tools/readmecheck/run_build_steps.sh"}},
        {"bestfit_table.py", {source + "/tools/codepage/bestfit_table.py"}},
    };
}

struct Ended {
    std::string output;
    int status;
};

// Runs the command with one more argument in the folder; the programs with
// windows run without a display, a build never finds a compiler.
Ended RunIn(std::vector<std::string> command, const std::string& argument, const fs::path& folder) {
    command.push_back(argument);
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    setenv("QX_DISPLAY", "headless", 1);
    setenv("CC", "false", 1);
    setenv("CXX", "false", 1);
    testersim::SimProcess process;
    const bool started = process.Start(command);
    fs::current_path(before);
    for (const char* name : {"QX_DISPLAY", "CC", "CXX"})
        unsetenv(name);
    if (!started) return {"cannot start " + command[0], -1};
    std::string output = process.Rest(20000);
    return {output, process.Wait(5000)};
}

TEST(ToolOptions, HelpShowsTheUsageAndAnUnknownOptionIsRefusedByName) {
    for (const Tool& tool : Tools()) {
        SCOPED_TRACE(tool.name);
        char tmpl[] = "/tmp/tool_options_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        const fs::path folder = tmpl;

        const Ended help = RunIn(tool.command, "--help", folder);
        EXPECT_EQ(help.status, 0) << help.output;
        EXPECT_NE(help.output.find(tool.name), std::string::npos) << help.output;

        const Ended refused = RunIn(tool.command, "--no-such-option", folder);
        EXPECT_NE(refused.status, 0) << refused.output;
        EXPECT_NE(refused.status, -1) << "it did not end: " << refused.output;
        EXPECT_NE(refused.output.find("--no-such-option"), std::string::npos) << refused.output;

        EXPECT_TRUE(fs::is_empty(folder)) << "something was written";
        fs::remove_all(folder);
    }
}

} // namespace
} // namespace tool_options_test
