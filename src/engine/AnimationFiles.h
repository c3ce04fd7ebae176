#pragma once
// The readers of an object's animation file, frame file and directive files. They return
// what they read, named after the object fields it goes into; the object moves it there.

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationFrame.h"
#include "engine/AnimationState.h"
#include "engine/ObjectFileContext.h"
#include "engine/Region.h"
#include "engine/SplineState.h"
#include "platform/Bitmap.h"

namespace kiv {
class Texture;
}

// The message shown when a frame's horizontal rule is "stable+0".
inline constexpr const char* kStablePlusZeroMessage = "Error: Cannot have the line 'stable+0'";

// The regions of one frame, filed under the frame's name.
struct FrameRegions {
    std::string FrameName;
    std::vector<Region> Regions;
};

struct FrameFileContents {
    // In file order; a repeated name is logged and kept (a lookup takes the last one).
    std::vector<std::shared_ptr<AnimationFrame>> m_cFrames;
    // One entry per frame that names a region file, in file order.
    std::vector<FrameRegions> m_cFrameRegions;
    // A horizontal rule said "stable+0": its message has been shown and reading stopped
    // there. The caller must end the program.
    bool m_bEndProgram = false;
};

struct AnimationFileContents {
    // Line 1 expanded, or "nothing".
    std::string PictureName;
    bool m_bNoPicture = false;
    // The texture, shared with the registry for a "globalpicture_"; nullptr without a
    // graphics device, for a missing picture or an unregistered global one.
    std::shared_ptr<kiv::Texture> DirectDrawingSurface;
    int m_nTextureWidth = 0;
    int m_nTextureHeight = 0;
    // The picture as a bitmap for pixel reads (what PictureHandle shows); nullptr for a
    // global picture and for a missing or undecodable file.
    std::unique_ptr<kiv::Bitmap> m_hBitmap;
    std::vector<std::shared_ptr<AnimationFrame>> m_cFrames;
    std::vector<FrameRegions> m_cFrameRegions;
    // In file order; a repeated name is logged and kept.
    std::vector<std::shared_ptr<AnimationState>> m_cAnimationStates;
    // The frame file held "stable+0" (see FrameFileContents): the caller must end the
    // program. Nothing after the frame file has been read.
    bool m_bEndProgram = false;
};

// Reads an animation file (the full path to open): the picture name, the frame file name
// and the animation-state records, each ended by a "statedone" line. Loads the picture as
// a texture (when a graphics device exists) and as a bitmap, or takes a global picture
// from the registry; reads the frame file and each state's directive file. A record the
// file ends in the middle of, or a state without frames, is logged and dropped.
AnimationFileContents ReadAnimationFile(const std::string& path, const ObjectFileContext& context);

// Reads a frame file (the full path to open): nine-line records of name, region file,
// horizontal and vertical rule, texture x and y, width, height and an unused line. Region
// files are expanded with the object's path macros and read with their frame.
FrameFileContents ReadFrameFile(const std::string& path, const ObjectFileContext& context);

// Reads a directive file (the full path to open): a line "spline" starts a motion path
// block. The last usable path, or nullptr when the file defines none.
std::shared_ptr<SplineState> ReadDirectiveFile(const std::string& path);
