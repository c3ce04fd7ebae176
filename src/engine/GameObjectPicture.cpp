// The picture side of an object: reading its animation and sound files into records, the
// lookups and verification of those records. Animation steps, hit tests against frames
// and regions, sound playback and drawing build on these records.
#include "core/Globals.h"
#include "engine/DShowObj.h"
#include "engine/GameObject.h"
#include "engine/ObjectFileContext.h"
#include "engine/PuzzlePieceMemento.h"
#include "engine/SoundState.h"
#include "platform/Shutdown.h"
#include "registry/GlobalRegistries.h"
#include "registry/QuestionList.h"
#include "util/DataFiles.h"
#include "util/TextCompare.h"

namespace {

bool IsNothing(const std::string& name) { return kiv::EqualsNoCase(name, "nothing"); }

// The record whose name (as `nameOf` reads it) matches, the last one when names repeat.
template <class Record, class NameOf>
std::shared_ptr<Record> FindLast(const std::vector<std::shared_ptr<Record>>& records,
                                 const std::string& name, NameOf nameOf) {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (kiv::EqualsNoCase(nameOf(**it), name)) return *it;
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
    return FindLast(m_cAnimationStates, name, [](const AnimationState& s) { return s.Name(); })
        .get();
}

AnimationFrame* GameObject::QueryFrameState(const std::string& frameName) {
    return FindFrame(frameName).get();
}

std::shared_ptr<AnimationFrame> GameObject::FindFrame(const std::string& frameName) const {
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

void GameObject::StartSoundState(SoundState& sound) { sound.PlaySound(); }

void GameObject::StopSoundState(const std::string& soundStateName) {
    if (SoundState* sound = QuerySoundState(soundStateName)) sound->StopSound();
}

void GameObject::PlayPuzzleQuestionSound() {
    if (!m_ptrPuzzlePieceInfo) return;
    const QuestionEntry* question = FindQuestion(m_ptrPuzzlePieceInfo->m_strState);
    if (question == nullptr) return;
    if (std::shared_ptr<SoundState> sound = FindGlobalSoundState(question->strSoundName)) {
        sound->PlaySound();
    }
}

bool GameObject::AreWeOnTheObject(std::int16_t x, std::int16_t y) {
    if (m_ptrTexture == nullptr) return false;  // never drawn, so never hit
    const int dx = x - m_nXpos;
    // The horizontal-only form asks whether the object spans a column.
    if (y == -1) return dx >= 0 && dx < m_nWidth;
    const int dy = y - m_nYpos;
    if (dx < 0 || dx > m_nWidth || dy < 0 || dy > m_nHeight) return false;
    for (const auto& frame : m_cCurrentFrames) {
        const std::int32_t fx = ResolveFrameCoord(m_nXpos, frame->ScreenX);
        const std::int32_t fy = ResolveFrameCoord(m_nYpos, frame->ScreenY);
        if (fx < x && x < fx + frame->width && fy < y && y < fy + frame->height) return true;
    }
    return false;
}

std::string GameObject::FindRegion(std::int16_t x, std::int16_t y) {
    if (m_cFrameRegions.empty()) {
        m_strCurrRegion.clear();
        return "";
    }
    const AnimationFrame* candidate = nullptr;
    std::int32_t localX = 0;
    std::int32_t localY = 0;
    for (const auto& frame : m_cCurrentFrames) {
        const std::int32_t fx = ResolveFrameCoord(m_nXpos, frame->ScreenX);
        const std::int32_t fy = ResolveFrameCoord(m_nYpos, frame->ScreenY);
        if (x < fx || x > fx + frame->width || y < fy || y > fy + frame->height) continue;
        // Without a bitmap (a shared picture) the read is invalid, never the key colour, so
        // the whole rectangle counts.
        const std::uint32_t pixel =
            m_hBitmap ? m_hBitmap->GetPixel(frame->textureX + x - fx, frame->textureY + y - fy)
                      : kiv::kInvalidColor;
        if (pixel == kiv::kKeyColor) continue;
        candidate = frame.get();
        localX = x - fx;
        localY = y - fy;
    }
    const std::vector<Region>* regions = nullptr;
    if (candidate != nullptr && !IsNothing(candidate->RegionName)) {
        for (const FrameRegions& entry : m_cFrameRegions) {
            if (kiv::EqualsNoCase(entry.FrameName, candidate->RegionName)) {
                regions = &entry.Regions;
                break;
            }
        }
    }
    if (regions == nullptr || regions->empty()) {
        m_strCurrRegion.clear();
        return "";
    }
    // The last region holding the point names it; with none, the region found before stays.
    std::string found;
    for (const Region& region : *regions) {
        if (region.X1() <= localX && localX <= region.X2() && region.Y1() <= localY &&
            localY <= region.Y2()) {
            found = region.Name();
            m_strCurrRegion = found;
        }
    }
    return found;
}

std::string GameObject::PeekCurrentState(std::int16_t x, std::int16_t y,
                                         const std::string& action) {
    if (!Derived().AreWeOnTheObject(x, y)) return "nothing";
    return action + FindRegion(x, y);
}
