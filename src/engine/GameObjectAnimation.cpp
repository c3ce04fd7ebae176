// Animation: starting and stopping an object's animation state, one step of it, and the
// timers that drive the steps.
#include <algorithm>
#include <limits>

#include "core/Globals.h"
#include "engine/AnimationState.h"
#include "engine/BitmapObject.h"
#include "engine/GameObject.h"
#include "platform/Timers.h"
#include "util/Numbers.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

using kiv::EqualsNoCase;

using kiv::Saturate16;

void AnimationTimerProc(kiv::TimerId timerId) {
    if (!AnimatingObjects) return;
    IGameObject** found = AnimatingObjects->Find(std::to_string(timerId));
    // A tick for an object that has gone, or whose timer was replaced, does nothing.
    if (found == nullptr || *found == nullptr || (*found)->TimerID() != timerId) return;
    (*found)->UpdateAnimationState();
}

std::int32_t GameObject::ResolveFrameCoord(std::int32_t current, std::int32_t rule) {
    if (rule == -1) return current;
    if (rule < 0) return current - rule;
    return rule;
}

void GameObject::SetCurrentFrames(const std::vector<std::string>& frameNames) {
    m_cCurrentFrames.clear();
    for (const std::string& name : frameNames) {
        // Names that name no frame were reported when the animation started.
        if (std::shared_ptr<AnimationFrame> frame = FindFrame(name))
            m_cCurrentFrames.push_back(std::move(frame));
    }
}

void GameObject::StartAnimation(const std::string& animationStateName) {
    if (EqualsNoCase(animationStateName, "unchanged")) return;
    if (EqualsNoCase(animationStateName, "nothing")) {
        // The frames shown stay; the animation no longer runs, so asking for it again
        // starts it again.
        KillAnimationTimer();
        m_strCurrAnimationState.clear();
        return;
    }
    // A running animation is not restarted by asking for it again (nor one that
    // "terminate" froze).
    if (EqualsNoCase(animationStateName, m_strCurrAnimationState)) return;
    KillAnimationTimer();
    // "terminate" freezes the frames shown; an object without a picture has none to show.
    if (EqualsNoCase(animationStateName, "terminate") || m_bNoPicture) return;

    m_strCurrAnimationState = animationStateName;
    AnimationState* state = QueryAnimationState(animationStateName);
    if (state == nullptr) {
        LogEvent(m_strObjectName + " Warning: no animation state named " + animationStateName, 10,
                 "General");
        return;
    }
    std::vector<std::string> frameNames;
    state->EnumerateAllFrames(frameNames);
    for (const std::string& name : frameNames) {
        if (QueryFrameState(name) == nullptr) {
            LogEvent(m_strObjectName + " Warning: the animation state " + animationStateName +
                         " names no frame " + name + "; it is not shown",
                     10, "General");
        }
    }

    state->Reset();
    if (state->GetNumFrames() < 2) {
        m_nTimerID = 0;
        SetCurrentFrames(state->GetCurrAnimationPos());
    } else {
        m_nTimerID = kiv::CurrentTimers().SetTimer(
            static_cast<std::uint32_t>(std::max<int>(state->Interval(), 0)), AnimationTimerProc);
        if (!AnimatingObjects) AnimatingObjects = std::make_unique<kiv::KeyedList<IGameObject*>>();
        AnimatingObjects->Add(std::to_string(m_nTimerID), this);
    }
    UpdateAnimationState();
}

void GameObject::KillAnimationTimer() {
    if (m_nTimerID == 0) return;
    kiv::CurrentTimers().KillTimer(m_nTimerID);
    if (AnimatingObjects) AnimatingObjects->Remove(std::to_string(m_nTimerID));
    m_nTimerID = 0;
}

void GameObject::UpdateAnimationState() {
    AnimationState* state = QueryAnimationState(m_strCurrAnimationState);
    if (state == nullptr) return;  // reported when the animation started

    SetCurrentFrames(state->GetCurrAnimationPos());
    state->PostProcess(m_cCurrentFrames);
    if (!m_cCurrentFrames.empty()) {
        const AnimationFrame& f = *m_cCurrentFrames.front();
        m_nCurrentTextureXCoord = f.textureX;
        m_nCurrentTextureYCoord = f.textureY;
        m_nXpos = Saturate16(ResolveFrameCoord(m_nXpos, f.ScreenX));
        m_nYpos = Saturate16(ResolveFrameCoord(m_nYpos, f.ScreenY));
        const bool frameSetSize = f.FrameSetWidth != 0 || f.FrameSetHeight != 0;
        m_nWidth = Saturate16(frameSetSize ? f.FrameSetWidth : f.width);
        m_nHeight = Saturate16(frameSetSize ? f.FrameSetHeight : f.height);
    }
    state->UpdateAnimationPos();

    bool ended = state->IsLoopDone();
    if (!ended && !m_strStateSoundState.empty()) {
        SoundState* sound = QuerySoundState(m_strStateSoundState);
        ended = sound == nullptr || !sound->IsPlaying();
    }
    if (ended) {
        KillAnimationTimer();
        // It has finished: the next request for it starts it again.
        m_strCurrAnimationState.clear();
        // May change the state and start another animation; nothing of this step follows.
        StateDone();
    }
}

std::shared_ptr<BitmapObject> GameObject::GetFrameAsObject(const std::string& frameName) {
    AnimationFrame* frame = QueryFrameState(frameName);
    if (frame == nullptr) return nullptr;
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->GenerateBitmap(m_hBitmap.get(), Saturate16(frame->width), Saturate16(frame->height),
                           Saturate16(frame->textureX), Saturate16(frame->textureY));
    return bitmap;
}
