#include "personalize/PhotoWizard.h"

WizardResult PhotoWizard::ChoiceNext() {
    if (WizardResult ready = m_choice.CanGoNext(); ready != WizardResult::Done) return ready;
    // Loading clears the outline; a refused load keeps the old photo and outline.
    return m_outline.LoadImage(m_choice.PicturePath());
}

WizardResult PhotoWizard::OutlineNext() {
    WizardResult cut = m_outline.Next();
    if (cut == WizardResult::Done) m_composite.CompositePicture();
    return cut;
}
