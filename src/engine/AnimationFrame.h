#pragma once
// A frame: a named rectangle of the object's picture and where it puts the object.

#include <cstdint>
#include <string>
#include <string_view>

class ObjectFileReader;

class AnimationFrame {
public:
    std::string Name;           // trimmed; the key in the object's frame list
    std::string RegionName;     // the frame's own name when it has a region file, else "nothing"
    std::int32_t textureX = 0;  // top-left corner in the picture
    std::int32_t textureY = 0;
    std::int32_t width = 0;  // size in the picture
    std::int32_t height = 0;
    // Position rules: -1 keeps the current position; another negative value moves by its
    // magnitude each step; 0 or more is an absolute position.
    std::int32_t ScreenX = 0;
    std::int32_t ScreenY = 0;
    // The object's size while this frame is the first one shown; both 0: width and height.
    std::int32_t FrameSetWidth = 0;
    std::int32_t FrameSetHeight = 0;
};

// A position rule line of a frame file, read.
struct FrameRule {
    std::int32_t screen = 0;        // ScreenX or ScreenY
    std::int32_t frameSetSize = 0;  // FrameSetWidth or FrameSetHeight; 0 when not given
    bool stablePlusZero = false;    // "stable+0", which the horizontal rule refuses
};

// Reads a rule: "P\S" or "P/S" (position P, or -1 when P says "stable"; frame-set size S),
// "stable" (-1), "A+B" (A + B), "stable+B" (-B), or a plain number. Words compare ignoring
// case; numbers may have blanks around them. Malformed numbers are logged against `file`
// and `line`.
FrameRule ReadFrameRule(std::string_view text, const ObjectFileReader& file, int line);
