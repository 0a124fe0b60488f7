// The sample files of an installation, made by the suite's own classes: the
// folder "Quorix(Plovex)" beside the main program holds a trace of one ISDN
// call ("Qtf"), a set of measurement protocols ("Hmp"), the configuration
// selection map "default.cmf" that the first start copies, and the
// configuration a simulated tester holds ("Hcn", for testersim --config:
// the settings of a tester of the simulator's type, each page of the editor
// showing named values).
//
//   samples::WriteSampleFiles(binFolder + "/Quorix(Plovex)", &why);
#pragma once

#include <string>
#include <vector>

namespace samples {

// The product folder's name beside the main program.
inline constexpr const char* kProductFolder = "Quorix(Plovex)";
// The files below the product folder, as the README names them.
inline constexpr const char* kTraceFile = "Qtf/sample_call.qtf";
inline constexpr const char* kTesterConfigFile = "Hcn/tester.hcn";
inline constexpr const char* kSelectionMapFile = "default.cmf";
inline constexpr const char* kProtocolFolder = "Hmp";

// The protocols of the set.
struct SampleProtocol {
    const char* file; // below kProtocolFolder
};
const std::vector<SampleProtocol>& SampleProtocols();

// The records of the sample trace: D-channel frames (types 0x50 and 0x60).
int SampleTraceFrames();

// Writes every sample file below productFolder (created when missing,
// files replaced); false with the reason when one cannot be written.
bool WriteSampleFiles(const std::string& productFolder, std::string* why);

} // namespace samples
