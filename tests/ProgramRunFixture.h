#pragma once
// Runs the real program in the test's process, as `kivdoctor --data DATA --user-dir USER
// ...` would, on a temporary user folder; leaves no shutdown request or tester switch
// behind.

#include <string>
#include <vector>

#include "TempProgramFolder.h"
#include "core/Program.h"
#include "flow/IntelliTester.h"
#include "platform/Shutdown.h"

class ProgramRunFixture : public TempProgramFolder {
protected:
    void TearDown() override {
        kiv::ClearShutdownRequest();
        SetTesterSwitch(TesterMode::Off, "");
        TempProgramFolder::TearDown();
    }
    // The program's exit code for `args` after the data and user folders.
    int RunOn(const std::string& dataRoot, std::vector<std::string> args) {
        args.insert(args.begin(), {"kivdoctor", "--data", dataRoot, "--user-dir", m_user.string()});
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        return RunProgram(static_cast<int>(argv.size()), argv.data());
    }
};
