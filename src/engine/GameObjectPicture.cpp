// The picture side of an object: reading its animation and sound files into records, the
// lookups and verification of those records. Animation steps, hit tests against frames
// and regions, sound playback and drawing build on these records.
#include "core/Globals.h"
#include "engine/DShowObj.h"
#include "engine/GameObject.h"
#include "engine/ObjectFileContext.h"
#include "engine/SoundState.h"
#include "platform/Shutdown.h"
#include "util/DataFiles.h"
#include "util/TextCompare.h"

namespace {

bool IsNothing(const std::string& name) { return kiv::EqualsNoCase(name, "nothing"); }

// The record whose name (as `nameOf` reads it) matches, the last one when names repeat.
template <class Record, class NameOf>
Record* FindLast(const std::vector<std::shared_ptr<Record>>& records, const std::string& name,
                 NameOf nameOf) {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (kiv::EqualsNoCase(nameOf(**it), name)) return it->get();
    }
    return nullptr;
}

}  // namespace

void GameObject::LoadAnimationFile(const std::string& path) {
    AnimationFileContents contents = ReadAnimationFile(path, FileContext());
    m_strPictureName = contents.PictureName;
    m_bNoPicture = contents.m_bNoPicture;
    m_ptrTexture = std::move(contents.DirectDrawingSurface);
    m_nTextureWidth = static_cast<std::int16_t>(contents.m_nTextureWidth);
    m_nTextureHeight = static_cast<std::int16_t>(contents.m_nTextureHeight);
    m_hBitmap = std::move(contents.m_hBitmap);
    for (auto& frame : contents.m_cFrames) m_cFrames.push_back(std::move(frame));
    for (auto& regions : contents.m_cFrameRegions) m_cFrameRegions.push_back(std::move(regions));
    for (auto& state : contents.m_cAnimationStates) m_cAnimationStates.push_back(std::move(state));
    if (contents.m_bEndProgram) {
        // The reader has shown the message; the data cannot be drawn as written.
        kiv::RequestShutdown(kStablePlusZeroMessage);
    }
}

void GameObject::LoadSoundFile(const std::string& path) {
    m_ptrDShowObj = std::make_shared<DShowObj>();
    for (SoundFileEntry& entry : ReadSoundFile(path, FileContext())) {
        // A shared sound belongs to the registry: it is neither parented nor owned here.
        if (!entry.IsGlobal) {
            entry.State->SetParent(&Derived());
            if (entry.LoadAtOnce) entry.State->LoadSound();
        }
        m_cSoundStates.push_back(std::move(entry));
    }
}

SoundState* GameObject::QuerySoundState(const std::string& name) {
    // The first under that key, as a keyed list would keep it.
    for (const SoundFileEntry& entry : m_cSoundStates) {
        if (kiv::EqualsNoCase(entry.Key, name)) return entry.State.get();
    }
    return nullptr;
}

AnimationState* GameObject::QueryAnimationState(const std::string& name) {
    return FindLast(m_cAnimationStates, name, [](const AnimationState& s) { return s.Name(); });
}

AnimationFrame* GameObject::QueryFrameState(const std::string& frameName) {
    return FindLast(m_cFrames, frameName, [](const AnimationFrame& f) { return f.Name; });
}

bool GameObject::VerifySoundState(const std::string& soundStateName) {
    if (IsNothing(soundStateName)) return true;
    SoundState* sound = QuerySoundState(soundStateName);
    return sound != nullptr && FileExists(sound->Sound());
}

bool GameObject::VerifyAnimationState(const std::string& animationStateName) {
    if (IsNothing(animationStateName)) return true;
    AnimationState* state = QueryAnimationState(animationStateName);
    if (state == nullptr) return false;
    std::vector<std::string> frames;
    state->EnumerateAllFrames(frames);
    for (const std::string& frame : frames) {
        if (!VerifyFrame(frame)) return false;
    }
    return true;
}

bool GameObject::VerifyFrame(const std::string& frameName) {
    AnimationFrame* f = QueryFrameState(frameName);
    return f != nullptr && std::abs(f->ScreenX) <= 800 && std::abs(f->ScreenY) <= 600 &&
           f->width >= 0 && f->width <= 800 && f->height >= 0 && f->height <= 600 &&
           std::abs(f->FrameSetWidth) <= 800 && std::abs(f->FrameSetHeight) <= 600;
}

// Animation steps, frame hit tests and drawing come with the animation step; until then
// states change without moving pictures, the object's box is its hit area and nothing is
// drawn.

void GameObject::StartAnimation(const std::string& animationStateName) {
    if (kiv::EqualsNoCase(animationStateName, "unchanged") ||
        kiv::EqualsNoCase(animationStateName, "terminate")) {
        return;
    }
    m_strCurrAnimationState = IsNothing(animationStateName) ? "" : animationStateName;
}

void GameObject::StartSoundState(SoundState& sound) { sound.PlaySound(); }

void GameObject::StopSoundState(const std::string& soundStateName) {
    if (SoundState* sound = QuerySoundState(soundStateName)) sound->StopSound();
}

void GameObject::PlayPuzzleQuestionSound() {}

void GameObject::UpdateAnimationState() {}

std::shared_ptr<BitmapObject> GameObject::GetFrameAsObject(const std::string&) { return nullptr; }

bool GameObject::AreWeOnTheObject(std::int16_t x, std::int16_t y) {
    return x >= m_nXpos && x <= m_nXpos + m_nWidth && y >= m_nYpos && y <= m_nYpos + m_nHeight;
}

std::string GameObject::FindRegion(std::int16_t, std::int16_t) { return ""; }

std::string GameObject::PeekCurrentState(std::int16_t, std::int16_t, const std::string&) {
    return CurrentState();
}

void GameObject::Refresh(kiv::Bitmap*, std::int16_t, std::int16_t) {}

void GameObject::RefreshDirectX(kiv::GraphicsDevice*, std::int16_t, std::int16_t) {}
