#pragma once
// The start-up windows on a throw-away program folder: headless windows that keep what
// they show, manual timers, and actions that only count what the windows asked for.

#include <memory>
#include <string>
#include <vector>

#include "TempProgramFolder.h"
#include "platform/Timers.h"
#include "platform/Windowing.h"
#include "ui/DialogAnswers.h"
#include "ui/Form.h"
#include "ui/StartWindows.h"

class StartWindowsFixture : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        kiv::InstallWindows(&m_system);
        kiv::InstallTimeServices(&m_timers.GetClock(), &m_timers);
    }

    void TearDown() override {
        m_windows.reset();
        kiv::InstallTimeServices(nullptr, nullptr);
        kiv::InstallWindows(nullptr);
        TempProgramFolder::TearDown();
    }

    // The windows, made on first use; `headless` answers the dialogs from m_answers.
    StartWindows& Windows(bool headless = false) {
        if (!m_windows) {
            StartActions actions;
            actions.startGame = [this] { ++m_gamesStarted; };
            actions.endProgram = [this](std::string_view reason) {
                m_endReasons.emplace_back(reason);
            };
            m_windows =
                std::make_unique<StartWindows>(std::move(actions), headless ? &m_answers : nullptr);
        }
        return *m_windows;
    }

    // The headless window behind a form.
    kiv::HeadlessWindow& WindowOf(const kiv::Form& form) {
        kiv::HeadlessWindow* window = m_system.Find(form.PlatformWindow()->Id());
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // A press in the middle of the shown picture of button `button`.
    static void Press(kiv::Form& form, int button) {
        const kiv::PictureButtons& pictures = form.Pictures();
        const int index = pictures.At(2 * button - 1).visible ? 2 * button - 1 : 2 * button;
        const kiv::Picture& picture = pictures.At(index);
        form.MouseDown(picture.x + picture.image.Width() / 2,
                       picture.y + picture.image.Height() / 2);
    }
    static void PressClose(kiv::Form& form) { Press(form, form.FirstTitleButton() + 2); }

    // A press on an option's caption.
    static void Choose(kiv::Form& form, const kiv::OptionFrame& frame, const std::string& name) {
        for (const kiv::OptionButton& option : frame.Options()) {
            if (option.name != name) continue;
            const kiv::Box box = frame.OptionBox(option);
            form.MouseDown(box.x + box.width - 3, box.y + box.height / 2);
            return;
        }
        ADD_FAILURE() << "no option " << name;
    }

    // Reads from the sample game in data/ (never written: writes go to the user root).
    void UseSampleData() {
        g_strAppPath = std::string(KIV_SOURCE_DIR) + "/data";
        kiv::InstallFolder(std::make_unique<kiv::ProgramFolder>(g_strAppPath, m_user.string()));
    }

    std::string UserFile(const std::string& name) const { return Get(m_user / name); }
    bool UserFileExists(const std::string& name) const {
        return std::filesystem::exists(m_user / name);
    }

    kiv::HeadlessWindows m_system;
    kiv::ManualTimers m_timers;
    std::vector<std::string> m_printed;
    kiv::DialogAnswers m_answers{[this](std::string_view line) { m_printed.emplace_back(line); }};
    std::unique_ptr<StartWindows> m_windows;
    int m_gamesStarted = 0;
    std::vector<std::string> m_endReasons;
};
