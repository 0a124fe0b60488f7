// What a program with windows does with its command line before anything
// else (no display, settings or file is touched): --help prints its usage,
// and an option it does not know is refused by name.
#pragma once
#pragma GCC visibility push(default)

namespace qx {

// The options a program knows are those its usage lists, one a line, each
// line beginning with two spaces and '-' ("  -p FILE   print FILE",
// "  -h, --help   ..."); they are taken with one or two dashes or a slash
// and without regard to case. --help or -h prints the usage on the
// standard output: status 0. An argument that begins with '-' and is
// neither such an option nor the name of an existing file is refused on
// the standard error, named, with status 2; so is any other argument that
// is not a slash switch when the program takes no file (takesFiles false).
// Returns -1 when the program goes on.
int AnswerProgramOptions(int argc, char** argv, const char* usage, bool takesFiles);

} // namespace qx

#pragma GCC visibility pop
