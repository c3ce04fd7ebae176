#pragma once
// The photo wizard's steps that pass work from one stage to the next; the stage windows show
// the three models and call these from their buttons. What the steps leave behind is the face
// and doctor pictures; the personal-cursor setting is the start prompt's.

#include "personalize/DoctorComposite.h"
#include "personalize/FaceOutline.h"
#include "personalize/PhotoChoice.h"
#include "personalize/WizardResult.h"

class PhotoWizard {
public:
    PhotoChoice& Choice() { return m_choice; }
    FaceOutline& Outline() { return m_outline; }
    DoctorComposite& Composite() { return m_composite; }

    // Stage 1's "next": a chosen photo, loaded afresh with an empty outline for stage 2.
    // Refused, with nothing changed, without a choice or when the file can no longer be read.
    WizardResult ChoiceNext();
    // Stage 2's "Next": the face cut out and saved, then stage 3's figure started.
    WizardResult OutlineNext();
    // Stage 3's back button: stage 2 starts its outline over.
    void CompositeBack() { m_outline.ResetLines(); }
    // Stage 3's "next": the figure saved.
    WizardResult CompositeNext() { return m_composite.SaveDoctor(); }

private:
    PhotoChoice m_choice;
    FaceOutline m_outline;
    DoctorComposite m_composite;
};
