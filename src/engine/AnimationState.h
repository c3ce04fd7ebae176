#pragma once
// A named animation: one or more frame sets (sequences of frame names) shown side by side
// at a fixed interval, looping or once, optionally moving the object along a path.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AnimationFrame;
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

    // True when every frame set is done (also when there is none) and the path, if any,
    // is done too.
    bool IsLoopDone() const;
    // Every set back to its first frame and not done. The path is left alone, so a
    // finished path stays finished.
    void Reset();
    // Unless the loop is done, each set moves to its next frame; a set that wraps around
    // to its first frame and does not loop becomes done.
    void UpdateAnimationPos();
    // The frame name each set shows now, set by set (an empty set contributes nothing).
    std::vector<std::string> GetCurrAnimationPos() const;
    // With a path, the first of `currentFrames` takes the path's next position as its
    // screen position. This writes into the shared frame record, as the frame rules read
    // it (a negative path point is therefore a relative move).
    void PostProcess(const std::vector<std::shared_ptr<AnimationFrame>>& currentFrames);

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
