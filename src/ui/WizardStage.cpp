/*
 * Base for the wizard stages: it keeps the StartWindows and a single message label that it looks
 * up by name. Finished writes WizardMessage of the result into that label and hides the stage only
 * when the result is Done. CloseButton goes back to the prompt.
 */
#include "ui/WizardStage.h"

#include "ui/KivDoctorPrompt.h"
#include "ui/Look.h"
#include "ui/StartWindows.h"

namespace {

constexpr const char* kMessageLabel = "lblMessage";

}  // namespace

WizardStage::WizardStage(StartWindows& windows, std::string caption, int width, int height)
    : Form(std::move(caption), width, height, kiv::kWizardColor), m_windows(windows) {}

void WizardStage::AddMessageLine(int x, int y, int width) {
    AddLabel(kiv::WizardLabel(kMessageLabel, "", kiv::Arial(9.75, true), x, y, width));
}

// Message and SetMessage look the label up by name, so the derived constructor must have called
// AddMessageLine first.
const std::string& WizardStage::Message() const { return FindLabel(kMessageLabel)->Text(); }

void WizardStage::SetMessage(std::string_view text) {
    LabelNamed(kMessageLabel).SetText(std::string(text));
    Repaint();
}

bool WizardStage::Finished(WizardResult result) {
    SetMessage(WizardMessage(result));
    if (result != WizardResult::Done) return false;
    Hide();
    return true;
}

void WizardStage::CloseButton() {
    Hide();
    SetEnabled(false);
    m_windows.Prompt().SetEnabled(true);
    m_windows.Prompt().Show();
}
