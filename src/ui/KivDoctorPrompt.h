#pragma once
// The start prompt beside the character: play, put the child's picture in the game, or
// change the game options. Its load reads the settings files; starting the game saves them.

#include <memory>
#include <string>

#include "ui/Form.h"

namespace kiv {
class InstanceLock;
}  // namespace kiv
class StartWindows;

class KivDoctorPrompt : public kiv::Form {
public:
    // The file in the user folder whose lock marks the running copy.
    static constexpr const char* kLockFile = "\\KivDoctor.lock";

    explicit KivDoctorPrompt(StartWindows& windows);
    ~KivDoctorPrompt() override;

    // The load: safe mode off, the game edition, the single-copy check (its message, then
    // the end), the settings files, the options dialog's choices, GameMode.txt. False
    // when the program is to end. The lock on the single copy is kept while the prompt
    // exists.
    bool Load();
    // The play button: the age-group question while DialogMode.txt is missing, otherwise
    // the game.
    void btnNormal_Click();
    // The hand-over to the game window; both arguments are accepted and not used.
    void processGameState(const std::string& state, bool alreadyDefinedState);
    // Writes Personalize.txt, GraphicsMode.txt and DifficultyLevel.txt.
    void SaveOptions();
    // The personalise button: the prompt hides and the photo wizard starts.
    void Personalise();
    // The options button: the dialog shows this run's settings and comes up instead of the
    // prompt.
    void GameOptions();
    // The prompt closed by the system (the desktop's close, the session ending): the
    // character stops, the settings are saved and the program ends.
    void Unload();

protected:
    void ButtonPressed(int button) override;
    // The close title button: the character stops and the program ends without saving.
    void CloseButton() override;

private:
    StartWindows& m_windows;
    std::unique_ptr<kiv::InstanceLock> m_lock;
};
