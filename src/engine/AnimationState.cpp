#include "engine/AnimationState.h"

#include <algorithm>
#include <limits>

#include "engine/SplineState.h"
#include "util/TextCompare.h"

void AnimationState::SetLoopState(std::string_view text) {
    m_bLoop = kiv::EqualsNoCase(text, "loop");
}

void AnimationState::AddFrameSet(std::vector<std::string> frameNames) {
    m_cFrameSets.push_back(std::move(frameNames));
    m_nPositions.push_back(0);
    m_bDone.push_back(false);
    m_bSetLoops.push_back(m_bLoop);
}

std::int16_t AnimationState::GetNumFrames() const {
    std::size_t longest = 0;
    for (const auto& set : m_cFrameSets) longest = std::max(longest, set.size());
    constexpr std::size_t kMax = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(std::min(longest, kMax));
}

void AnimationState::EnumerateAllFrames(std::vector<std::string>& names) const {
    for (const auto& set : m_cFrameSets) names.insert(names.end(), set.begin(), set.end());
}

void AnimationState::SetSpline(std::shared_ptr<SplineState> spline) {
    m_bHasSpline = spline != nullptr;
    m_ptrSpline = std::move(spline);
}
