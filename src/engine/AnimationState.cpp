/*
 * Keeps an animation's playback state in four parallel vectors that AddFrameSet grows together and
 * that are indexed by set: frame names, current position, done flag and loop flag.
 * UpdateAnimationPos advances every set one step and marks non-looping sets done when they wrap.
 * IsLoopDone combines those flags with the optional path. PostProcess then writes the path's next
 * point into the first shown frame.
 */
#include "engine/AnimationState.h"

#include <algorithm>
#include <limits>

#include "engine/AnimationFrame.h"
#include "engine/SplineState.h"
#include "util/Numbers.h"
#include "util/TextCompare.h"

void AnimationState::SetLoopState(std::string_view text) {
    m_bLoop = kiv::EqualsNoCase(text, "loop");
}

void AnimationState::AddFrameSet(std::vector<std::string> frameNames) {
    m_cFrameSets.push_back(std::move(frameNames));
    m_nPositions.push_back(0);
    m_bDone.push_back(false);
    // The loop flag is captured now, so a later SetLoopState does not change sets already added.
    m_bSetLoops.push_back(m_bLoop);
}

std::int16_t AnimationState::GetNumFrames() const {
    std::size_t longest = 0;
    for (const auto& set : m_cFrameSets) longest = std::max(longest, set.size());
    constexpr std::size_t kMax = std::numeric_limits<std::int16_t>::max();
    // The count is clamped so that a set longer than 32767 names does not become a negative count.
    return static_cast<std::int16_t>(std::min(longest, kMax));
}

void AnimationState::EnumerateAllFrames(std::vector<std::string>& names) const {
    for (const auto& set : m_cFrameSets) names.insert(names.end(), set.begin(), set.end());
}

void AnimationState::SetSpline(std::shared_ptr<SplineState> spline) {
    m_bHasSpline = spline != nullptr;
    m_ptrSpline = std::move(spline);
}

bool AnimationState::IsLoopDone() const {
    for (bool done : m_bDone) {
        if (!done) return false;
    }
    // Both the flag and the pointer are checked; a state without a path needs only its sets to be
    // done.
    return !m_bHasSpline || m_ptrSpline == nullptr || m_ptrSpline->IsSplineDone();
}

void AnimationState::Reset() {
    std::fill(m_nPositions.begin(), m_nPositions.end(), 0);
    std::fill(m_bDone.begin(), m_bDone.end(), false);
}

void AnimationState::UpdateAnimationPos() {
    if (IsLoopDone()) return;
    for (std::size_t i = 0; i < m_cFrameSets.size(); ++i) {
        const std::size_t length = m_cFrameSets[i].size();
        if (length == 0) {
            // Nothing to show: the set counts as done so it cannot hold the state open.
            m_bDone[i] = true;
            continue;
        }
        // For example, a 3-frame set at position 2 moves to (2+1)%3 = 0. If it does not loop, it
        // is now done but still shows frame 0.
        const std::size_t next = (static_cast<std::size_t>(m_nPositions[i]) + 1) % length;
        m_nPositions[i] = static_cast<std::int16_t>(next);
        if (next == 0 && !m_bSetLoops[i]) m_bDone[i] = true;
    }
}

std::vector<std::string> AnimationState::GetCurrAnimationPos() const {
    std::vector<std::string> names;
    names.reserve(m_cFrameSets.size());
    for (std::size_t i = 0; i < m_cFrameSets.size(); ++i) {
        const auto& set = m_cFrameSets[i];
        if (set.empty()) continue;
        names.push_back(set[static_cast<std::size_t>(m_nPositions[i]) % set.size()]);
    }
    return names;
}

void AnimationState::PostProcess(
    const std::vector<std::shared_ptr<AnimationFrame>>& currentFrames) {
    // Returns without touching anything when no frame is shown, because front() on an empty list
    // would be undefined.
    if (!m_bHasSpline || m_ptrSpline == nullptr || currentFrames.empty()) return;
    const CoordObject& next = m_ptrSpline->GetNextCoords();
    AnimationFrame& first = *currentFrames.front();
    first.ScreenX = kiv::RoundHalfEven(next.X);
    first.ScreenY = kiv::RoundHalfEven(next.Y);
}
