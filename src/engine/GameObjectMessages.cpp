// Messages between objects (HandleMessage), script actions (Interpret) and the special
// effects messages start.
#include <functional>

#include "engine/GameObject.h"
#include "engine/MessageDelivery.h"
#include "gfx/ParticleEffects.h"
#include "registry/GlobalRegistries.h"
#include "util/PathMacros.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

using kiv::ContainsNoCase;
using kiv::EqualsNoCase;

// An index past the end gives an empty string, so a bare command has an empty target.
std::string Word(const std::vector<std::string>& words, std::size_t index) {
    return index < words.size() ? words[index] : std::string();
}

// Words 3… joined again: the message a forwarding command carries.
std::string Forwarded(const std::vector<std::string>& words) {
    // Example: toobj_door_showobj_knob gives showobj_knob; fewer than three words give an empty
    // message.
    std::string out;
    for (std::size_t i = 2; i < words.size(); ++i) out += (i > 2 ? "_" : "") + words[i];
    return out;
}

void Warn(const std::string& objectName, const char* warning, const std::string& message) {
    LogEvent(objectName + warning + message, 10, "General");
}

constexpr const char* kWarningType = " Warning: Did not Find the type requested by the message ";
constexpr const char* kWarningObject =
    " Warning: Did not Find the object requested by the message ";

}  // namespace

// Splits the message on underscores into command and target, then takes the first row whose test
// matches. Many rows test containment rather than equality, so showobjects counts as showobj, and
// a command containing cs that no earlier row claims goes to the parent. Anything unmatched also
// goes to the parent.
void GameObject::HandleMessage(const std::string& message, IGameObject* /*sender*/, bool verifyMode,
                               bool& isValid) {
    const kiv::MessageDelivery delivery(m_strObjectName, message);
    if (delivery.Dropped()) return;
    std::vector<std::string> words = SplitWords(message, "_");
    const std::string command = Word(words, 0);
    const std::string target = Word(words, 1);
    IGameObject* self = &Derived();

    // Children matched by name or type, over a copy: handlers may change the list.
    auto childrenWhere = [&](bool byType) {
        std::vector<std::shared_ptr<IGameObject>> found;
        for (auto& entry : m_cChildren) {
            const std::string key = byType ? entry.item->ObjectType() : entry.item->ObjectName();
            if (EqualsNoCase(key, target)) found.push_back(entry.item);
        }
        return found;
    };
    // Calls this object's own NotifyParent rather than the derived one.
    auto toParent = [&] { NotifyParent(message, verifyMode, isValid); };

    // In verification a command looks its target up and answers through isValid; only
    // forwarding, effects, removal and the two Interpret rows act in that mode too.
    if (ContainsNoCase(command, "showobj")) {
        auto named = childrenWhere(false);
        if (!verifyMode) {
            for (auto& child : named) child->SetVisible(true);
        } else if (named.empty()) {
            isValid = false;
        }
    } else if (ContainsNoCase(command, "runscript")) {
        if (verifyMode) {
            isValid = VerifyScript(target);
        } else {
            RunScript(target);
        }
    } else if (EqualsNoCase(command, "useraction")) {
        if (verifyMode) {
            // Any second word makes useraction valid; the action itself is not checked.
            isValid = words.size() > 1;
        } else {
            UpdateGameObject(-1, -1, target);
        }
    } else if (ContainsNoCase(command, "hidetype") || ContainsNoCase(command, "turnofftype") ||
               ContainsNoCase(command, "turnontype")) {
        auto typed = childrenWhere(true);
        for (auto& child : typed) {
            if (verifyMode) {
                // In verification the loop stops at once and the parent is still asked. A warning
                // is logged only if no child had the type and the parent left isValid false.
                break;
            } else if (ContainsNoCase(command, "hidetype")) {
                child->SetVisible(false);
            } else if (ContainsNoCase(command, "turnofftype")) {
                child->SetVisible(false);
                child->TurnOff();
            } else {
                child->SetVisible(true);
                child->TurnOn();
            }
        }
        // The parent also gets the message after the children have acted, so the same type can be
        // handled at more than one level.
        toParent();
        if (verifyMode && typed.empty() && !isValid) Warn(m_strObjectName, kWarningType, message);
    } else if (ContainsNoCase(command, "hideobj")) {
        auto named = childrenWhere(false);
        if (!verifyMode) {
            for (auto& child : named) child->SetVisible(false);
        } else if (named.empty()) {
            isValid = false;
            Warn(m_strObjectName, kWarningObject, message);
        }
        toParent();
    } else if (EqualsNoCase(command, "addglobalobj")) {
        std::shared_ptr<IGameObject> global = FindGlobalObject(target);
        if (verifyMode) {
            // Valid only when the object is registered and WouldCloseLoop returns false for it.
            isValid = global != nullptr && !WouldCloseLoop(*global);
        } else if (global) {
            self->AddChildObject(global);
        }
    } else if (ContainsNoCase(command, "showtype")) {
        auto typed = childrenWhere(true);
        if (!verifyMode) {
            for (auto& child : typed) child->SetVisible(true);
        } else if (typed.empty()) {
            isValid = false;
            Warn(m_strObjectName, kWarningObject, message);
        }
    } else if (ContainsNoCase(command, "totype")) {
        auto typed = childrenWhere(true);
        for (auto& child : typed) child->HandleMessage(Forwarded(words), self, verifyMode, isValid);
        if (verifyMode && typed.empty()) Warn(m_strObjectName, kWarningType, message);
    } else if (ContainsNoCase(command, "toobj")) {
        auto named = childrenWhere(false);
        // With no child named doctor, the registry's doctor object takes the message. This is how
        // toobj_doctor messages, such as those rundoctorstate sends upward, reach it from an
        // object without one.
        if (named.empty() && EqualsNoCase(target, "doctor")) {
            if (auto doctor = FindGlobalObject("doctor")) named.push_back(doctor);
        }
        for (auto& child : named) child->HandleMessage(Forwarded(words), self, verifyMode, isValid);
    } else if (EqualsNoCase(command, "toscreen")) {
        toParent();
    } else if (EqualsNoCase(command, "runstate")) {
        if (verifyMode) {
            isValid = VerifyState(target);
        } else {
            RunState(target);
        }
    } else if (EqualsNoCase(command, "processstate") || EqualsNoCase(command, "changestate")) {
        if (verifyMode) {
            isValid = VerifyState(target);
        } else {
            self->ProcessState(target);
        }
    } else if (ContainsNoCase(command, "cs")) {
        toParent();
    } else if (ContainsNoCase(command, "specialeffect")) {
        StartSpecialEffect(target);
    } else if (ContainsNoCase(command, "removeobj")) {
        auto named = childrenWhere(false);
        // Names are gathered before any removal. When no child matched, the parent is asked to
        // remove it instead.
        for (auto& child : named) RemoveChild(child->ObjectName());
        if (named.empty()) {
            toParent();
        } else if (verifyMode) {
            isValid = true;
        }
    } else if (EqualsNoCase(command, "incrementstate")) {
        bool ignored = false;
        self->Interpret("change <incrementstate>", false, ignored);
    } else if (EqualsNoCase(command, "rundoctorstate")) {
        if (verifyMode) {
            // The doctor state named after the state being checked, not the one shown now.
            const std::string state =
                m_strVerifyingState.empty() ? CurrentState() : m_strVerifyingState;
            // Example: verifying state open on an object named box asks for the doctor state
            // openbox, sent upward as toobj_doctor_runstate_openbox.
            const std::string wanted = state + m_strObjectName;
            self->Interpret("mtp toobj_doctor_runstate_" + wanted, true, isValid);
            if (!isValid) {
                LogEvent(m_strObjectName + " Warning: in the state " + state +
                             ", rundoctorstate asks the doctor for the state " + wanted +
                             ", which the doctor does not have (or which does not verify); add "
                             "it to the doctor's state file",
                         10, "General");
            }
        } else {
            bool ignored = false;
            // Interpret fills in the current state and the name, giving the same doctor state name
            // as in verification, but for the state shown now.
            self->Interpret("mtp toobj_doctor_runstate_<currentstate><objectname>", false, ignored);
        }
    } else {
        toParent();
    }
}

// Only the first two space-separated words count: an action and one argument. Placeholders in the
// argument are filled in this order: at most one of the root, own or parent name, then type and
// region, then either the current state or the root state, then the next state. Example: for an
// object lamp in state on, change <objectname>_<currentstate> becomes change lamp_on.
void GameObject::Interpret(const std::string& statement, bool verifyMode, bool& isValid) {
    std::vector<std::string> words = SplitWords(statement, " ");
    const std::string action = Word(words, 0);
    std::string argument = Word(words, 1);

    if (words.size() >= 2) {
        if (ContainsNoCase(argument, "<rootobjectname>")) {
            argument = SF_replace(argument, "<rootobjectname>", RootObjectName());
        } else if (ContainsNoCase(argument, "<objectname>")) {
            argument = SF_replace(argument, "<objectname>", m_strObjectName);
        } else if (ContainsNoCase(argument, "<parentobjectname>") && m_ptrParent != nullptr &&
                   !m_ptrParent->IsGameLogicLayer()) {
            if (IGameObject* parent = m_ptrParent->AsGameObject()) {
                argument = SF_replace(argument, "<parentobjectname>", parent->ObjectName());
            }
        }
        argument = SF_replace(argument, "<objecttype>", m_strObjectType);
        argument = SF_replace(argument, "<currentregion>", m_strCurrRegion);
        // <currentrootstate> is filled only when <currentstate> does not appear in the argument.
        if (ContainsNoCase(argument, "<currentstate>")) {
            argument = SF_replace(argument, "<currentstate>", CurrentState());
        } else {
            argument = SF_replace(argument, "<currentrootstate>", RootStateName());
        }
        if (ContainsNoCase(argument, "<incrementstate>")) {
            argument = SF_replace(argument, "<incrementstate>", IncrementStateName(CurrentState()));
        }
    }

    IGameObject* self = &Derived();
    if (EqualsNoCase(action, "mtp")) {
        self->NotifyParent(argument, verifyMode, isValid);
    } else if (EqualsNoCase(action, "change")) {
        if (verifyMode) {
            isValid = VerifyState(argument);
        } else {
            self->ProcessState(argument);
        }
    } else if (EqualsNoCase(action, "runsound")) {
        if (verifyMode) {
            isValid = VerifySoundState(argument);
        } else if (ContainsNoCase(argument, "<puzzlestate>")) {
            // An argument containing <puzzlestate> anywhere plays the puzzle question sound
            // instead of a named sound state.
            PlayPuzzleQuestionSound();
        } else {
            PlaySoundState(argument);
        }
    } else if (EqualsNoCase(action, "runstate")) {
        if (verifyMode) {
            isValid = VerifyState(argument);
        } else {
            RunState(argument);
        }
    } else if (ContainsNoCase(action, "showtype")) {
        bool ignored = false;
        // The whole statement becomes the message, so showtype_door as one word splits into the
        // command showtype and the target door.
        HandleMessage(statement, nullptr, false, ignored);
    } else if (verifyMode) {
        // Any other action is invalid in verification and does nothing otherwise.
        isValid = false;
    }
}

std::string GameObject::RootObjectName() { return RootObjectNameOf(m_strObjectName); }

std::string GameObject::RootStateName() {
    // Example: door-highlight and doorhighlight both give door; -highlight is removed first so its
    // hyphen does not remain.
    return SF_remove(SF_remove(CurrentState(), "-highlight"), "highlight");
}

// Places are worked out from the object's box. Example: x 100, y 50, width 40 and height 20 give
// the centre 120,60. The three-place set adds 80,40 and 160,40, and the five-place set also adds
// 40,80 and 160,80.
void GameObject::StartSpecialEffect(const std::string& name) {
    const double x = m_nXpos;
    const double y = m_nYpos;
    const double w = m_nWidth;
    const double h = m_nHeight;
    struct Place {
        double x;
        double y;
    };
    const Place centre{x + w / 2, y + h / 2};
    const std::vector<Place> three = {centre, {x - w / 2, y - h / 2}, {x + 1.5 * w, y - h / 2}};
    std::vector<Place> five = three;
    five.push_back({x - 1.5 * w, y + 1.5 * h});
    five.push_back({x + 1.5 * w, y + 1.5 * h});

    std::function<std::unique_ptr<ParticleEffect>()> make;
    std::vector<Place> places{centre};
    // Names are matched by containment, so each longer name is tested before the shorter one it
    // contains, such as flowerfireworks3 before flowerfireworks before fireworks. An unknown name
    // starts nothing.
    if (ContainsNoCase(name, "sparkles")) {
        make = [] { return std::make_unique<colGalaxy2>(); };
    } else if (ContainsNoCase(name, "traveler")) {
        make = [] { return std::make_unique<colTraveler>(); };
        // The traveler starts at a fixed point rather than one taken from the object.
        places = {{0, 300}};
    } else if (ContainsNoCase(name, "flowerfireworks3")) {
        make = [] { return std::make_unique<colFlowerFireworks>(); };
        places = three;
    } else if (ContainsNoCase(name, "flowerfireworks5")) {
        make = [] { return std::make_unique<colFlowerFireworks>(); };
        places = five;
    } else if (ContainsNoCase(name, "flowerfireworks")) {
        make = [] { return std::make_unique<colFlowerFireworks>(); };
    } else if (ContainsNoCase(name, "fireworks")) {
        make = [] { return std::make_unique<colFireworks>(); };
    } else if (ContainsNoCase(name, "randomexplosion3")) {
        make = [] { return std::make_unique<colRandomExplosion>(); };
        places = three;
    } else if (ContainsNoCase(name, "randomexplosion5")) {
        make = [] { return std::make_unique<colRandomExplosion>(); };
        places = five;
    } else if (ContainsNoCase(name, "randomexplosion")) {
        make = [] { return std::make_unique<colRandomExplosion>(); };
    } else {
        return;
    }
    for (const Place& place : places) {
        std::unique_ptr<ParticleEffect> effect = make();
        // Each effect gets 100 particles and its place before Begin, then is handed to AddEffect.
        effect->ParticleCounts = 100;
        effect->ReLocate(static_cast<float>(place.x), static_cast<float>(place.y));
        effect->Begin();
        AddEffect(std::move(effect));
    }
}
