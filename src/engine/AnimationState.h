#pragma once
// A named animation: one or more frame sets (sequences of frame names) shown side by side
// at a fixed interval, looping or once, optionally moving the object along a path.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SplineState;

class AnimationState {
public:
    const std::string& Name() const { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }
    // Milliseconds between steps.
    std::int16_t Interval() const { return m_nInterval; }
    void SetInterval(std::int16_t interval) { m_nInterval = interval; }

    bool GetLoopState() const { return m_bLoop; }
    // True for "loop" (ignoring case), false for any other text.
    void SetLoopState(std::string_view text);

    // Appends a frame set, starting at its first frame, not done, and looping as the state
    // does now.
    void AddFrameSet(std::vector<std::string> frameNames);
    // The length of the longest frame set.
    std::int16_t GetNumFrames() const;
    // Appends every frame name of every set, set by set.
    void EnumerateAllFrames(std::vector<std::string>& names) const;

    // One entry per frame set, in the order they were added.
    const std::vector<std::vector<std::string>>& FrameSets() const { return m_cFrameSets; }
    // Index (from 0) of the frame each set shows next.
    const std::vector<std::int16_t>& Positions() const { return m_nPositions; }
    // The set has wrapped around once and does not loop.
    const std::vector<bool>& DoneFlags() const { return m_bDone; }
    // The loop state when the set was added.
    const std::vector<bool>& SetLoopFlags() const { return m_bSetLoops; }

    // The motion path a directive file gave the state, or nullptr.
    const std::shared_ptr<SplineState>& Spline() const { return m_ptrSpline; }
    bool HasSpline() const { return m_bHasSpline; }
    void SetSpline(std::shared_ptr<SplineState> spline);

private:
    std::string m_strName;
    std::int16_t m_nInterval = 0;
    bool m_bLoop = false;
    std::vector<std::vector<std::string>> m_cFrameSets;
    std::vector<std::int16_t> m_nPositions;
    std::vector<bool> m_bDone;
    std::vector<bool> m_bSetLoops;
    std::shared_ptr<SplineState> m_ptrSpline;
    bool m_bHasSpline = false;
};
