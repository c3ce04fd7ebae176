/*
 * Maps each wizard result to the short text its window shows; Done gets an empty text, and so does
 * any value outside the listed enumerators.
 */
#include "personalize/WizardResult.h"

std::string_view WizardMessage(WizardResult result) {
    switch (result) {
        case WizardResult::Done:
            return "";
        case WizardResult::NoPicture:
            return "Please select a picture first.";
        case WizardResult::Unreadable:
            return "This picture cannot be read. Please choose a JPEG, BMP or GIF picture.";
        case WizardResult::OffPhoto:
            return "Please click on the picture.";
        case WizardResult::OutlineFull:
            return "The outline has all the points it can hold. Undo a point or press Next.";
        case WizardResult::NoPoints:
            return "Please click around the face to draw its outline first.";
        case WizardResult::SaveFailed:
            return "The picture could not be saved.";
    }
    // Reached only for a value that matches no case, such as one cast from an integer.
    return "";
}
