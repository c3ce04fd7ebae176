#pragma once
// A throw-away program folder for tests: an empty data root and user root under the system
// temp folder, installed as the program folder with g_strAppPath pointing at the data
// root, quiet message boxes, and everything put back when the test ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/Globals.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "util/TestingObject.h"

class TempProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kivtest-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_base = pattern;
        m_data = m_base / "data";
        m_user = m_base / "user";
        std::filesystem::create_directories(m_data);
        ResetGlobals();
        g_strAppPath = m_data.string();
        kiv::InstallMessageBoxes(&m_messages);
        InstallNewFolder();
    }

    void TearDown() override {
        DropGameEventLog();
        ResetGlobals();
        kiv::InstallMessageBoxes(nullptr);
        kiv::InstallFolder(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_base, ec);
    }

    // A fresh folder object, as a new run of the program would make.
    kiv::ProgramFolder& InstallNewFolder() {
        auto folder = std::make_unique<kiv::ProgramFolder>(m_data.string(), m_user.string());
        kiv::ProgramFolder& ref = *folder;
        kiv::InstallFolder(std::move(folder));
        return ref;
    }

    // Reads from the fixture program folder tests/fixtures/<name> instead of the empty data
    // root (fixtures are never written: writes go to the user root), and starts the game's
    // event log, whose general.txt Log() returns.
    void UseFixture(const std::string& name) {
        g_strAppPath = std::string(KIV_FIXTURES_DIR) + "/" + name;
        kiv::InstallFolder(std::make_unique<kiv::ProgramFolder>(g_strAppPath, m_user.string()));
        CreateGameEventLog();
    }
    std::string Log() const { return Get(m_user / "general.txt"); }

    // Writes a file directly on disk (behind the program's back), creating folders.
    static void Put(const std::filesystem::path& file, const std::string& content) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    // Writes a program-folder file ("\Info\x.txt") into the user root, which reads see
    // first, and lets the folder index see it.
    void WriteProgramFile(const std::string& programPath, const std::string& content) {
        std::string onDisk = programPath.substr(1);
        for (char& c : onDisk) c = c == '\\' ? '/' : c;
        Put(m_user / onDisk, content);
        kiv::Folder().Rescan();
    }

    static std::string Get(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A program-folder path as the game builds it.
    static std::string AppPath(const std::string& relative) { return g_strAppPath + relative; }

    std::filesystem::path m_base, m_data, m_user;
    kiv::RecordingMessageBoxes m_messages{false};
};
