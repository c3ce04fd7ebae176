/*
 * Parses an object's animation file: a picture line, then a frame-file line, then animation-state
 * records. ReadAnimationFile loads the picture, either from the global registry or from disk. It
 * hands the frame file to ReadFrameFile, which builds the frames and their region lists. It then
 * reads each state with ReadAnimationState, which can pull a spline from a directive file through
 * ReadDirectiveFile. Most problems are reported through the ObjectFileReader and reading goes on.
 * A "stable+0" horizontal rule sets m_bEndProgram, which stops both readers.
 */
#include "engine/AnimationFiles.h"

#include "core/Globals.h"
#include "gfx/Graphics.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "registry/GlobalRegistries.h"
#include "util/KeyedList.h"
#include "util/SourceLine.h"
#include "util/StringFunctions.h"
#include "util/TextCompare.h"

namespace {

constexpr std::string_view kGlobalPicture = "globalpicture_";

// Only spaces are trimmed; tabs stay. A name that is all spaces becomes "".
std::string TrimBlanks(std::string_view text) {
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return "";
    std::size_t end = text.find_last_not_of(' ');
    // For example, "  run " gives begin 2 and end 4, so substr(2, 3) returns "run".
    return std::string(text.substr(begin, end - begin + 1));
}

// Fills the texture, its size and the bitmap for the picture named on line 1.
void LoadPicture(AnimationFileContents& contents, const ObjectFileReader& file) {
    const std::string& name = contents.PictureName;
    // The marker may appear anywhere in the name and in any case. A global picture shares the
    // registry's surface and sets no bitmap.
    if (kiv::ContainsNoCase(name, kGlobalPicture)) {
        std::string globalName = SF_remove(name, kGlobalPicture);
        std::shared_ptr<PictureReference> picture = FindGlobalPicture(globalName);
        if (!picture) {
            file.Report("no global picture named '" + globalName + "'; the object has none", 1);
            return;
        }
        contents.DirectDrawingSurface = picture->m_ptrPicture;
        contents.m_nTextureWidth = picture->m_nWidth;
        contents.m_nTextureHeight = picture->m_nHeight;
        return;
    }

    // The name is appended with no separator added, unlike in the settings files.
    const std::string path = g_strAppPath + name;
    // The bytes are read first both to check that the file exists and to decode the bitmap.
    std::optional<std::string> bytes = kiv::Folder().ReadAll(path);
    if (!bytes) {
        file.Report("the picture " + name + " is not found", 1);
        return;
    }
    // The size stays 0 by 0 when the texture fails to load and decoding fails too.
    int width = 0;
    int height = 0;
    // LoadTexture returns the size through width and height.
    contents.DirectDrawingSurface = LoadTexture(path, kPictureColorKey, width, height);
    if (std::optional<kiv::Bitmap> bitmap = kiv::DecodeGamePicture(*bytes)) {
        // Without a device (the character window is built before it) the bitmap gives the size.
        if (!contents.DirectDrawingSurface) {
            width = bitmap->Width();
            height = bitmap->Height();
        }
        contents.m_hBitmap = std::make_unique<kiv::Bitmap>(std::move(*bitmap));
    } else {
        file.Report("the picture " + name + " could not be decoded", 1);
    }
    contents.m_nTextureWidth = width;
    contents.m_nTextureHeight = height;
}

// Reads one animation-state record after its name; nullptr when it is cut short (which
// ends the file) or unusable. `endOfFile` tells the caller to stop.
std::shared_ptr<AnimationState> ReadAnimationState(ObjectFileReader& file, const std::string& name,
                                                   const ObjectFileContext& context,
                                                   bool& endOfFile) {
    // Errors for each field are reported at an offset from this line: the interval is on nameLine
    // + 1.
    const int nameLine = file.LineNumber();
    std::string interval, loop, directive;
    // The three lines after the name are the interval, the loop state and the directive file. A
    // record cut short ends the whole file.
    if (!file.ReadRecordLines("animation state", name, {&interval, &loop, &directive})) {
        endOfFile = true;
        return nullptr;
    }
    auto state = std::make_shared<AnimationState>();
    state->SetName(name);
    state->SetInterval(file.Number(interval, nameLine + 1));
    // Before the frame sets: each set keeps the loop state it was added under.
    state->SetLoopState(loop);

    // "nothing" or "unused" in any case means the state has no spline.
    std::string directiveFile = context.LoadCurrentDirectory(directive);
    if (!kiv::EqualsNoCase(directiveFile, "nothing") &&
        !kiv::EqualsNoCase(directiveFile, "unused")) {
        state->SetSpline(ReadDirectiveFile(g_strAppPath + "\\" + directiveFile));
    }

    std::string line;
    for (;;) {
        if (!file.Next(line)) {
            file.Report("the animation state '" + name + "' has no 'statedone' line", nameLine);
            endOfFile = true;
            return nullptr;
        }
        if (kiv::EqualsNoCase(line, "statedone")) break;
        // Each line up to "statedone" is one frame set, its frame names separated by spaces.
        std::vector<std::string> frames = SplitWords(line, " ");
        if (frames.empty()) {
            file.Report("an empty frame-set line in the animation state '" + name + "'; skipped");
            continue;
        }
        state->AddFrameSet(std::move(frames));
    }
    // This catches a "statedone" that comes straight after the three record lines.
    if (state->FrameSets().empty()) {
        file.Report("the animation state '" + name + "' has no frames; skipped", nameLine);
        return nullptr;
    }
    return state;
}

}  // namespace

AnimationFileContents ReadAnimationFile(const std::string& path, const ObjectFileContext& context) {
    AnimationFileContents contents;
    ObjectFileReader file(path);
    std::string picture;
    // An empty file gives an object with no picture and nothing else.
    if (!file.Next(picture)) {
        file.ReportFile("no picture line; the object has no picture");
        contents.PictureName = "nothing";
        contents.m_bNoPicture = true;
        return contents;
    }
    // The <rootobjectname> placeholder is replaced after the directory is resolved, so it can
    // stand in any part of the path.
    contents.PictureName = SF_replace(context.LoadCurrentDirectory(picture), "<rootobjectname>",
                                      context.RootObjectName());
    if (kiv::EqualsNoCase(contents.PictureName, "nothing")) {
        contents.m_bNoPicture = true;
        return contents;
    }
    // Picture failures are only reported; the frames and states are still read.
    LoadPicture(contents, file);

    std::string frameFile;
    if (!file.Next(frameFile)) {
        file.ReportFile("no frame file line; the object has no frames");
        return contents;
    }
    frameFile = context.LoadCurrentDirectory(frameFile);
    if (!kiv::EqualsNoCase(frameFile, "nothing")) {
        const kiv::SourceLine at(path, file.LineNumber());
        FrameFileContents frames = ReadFrameFile(g_strAppPath + frameFile, context);
        contents.m_cFrames = std::move(frames.m_cFrames);
        contents.m_cFrameRegions = std::move(frames.m_cFrameRegions);
        // The frames read before the stop are kept, but no states are read.
        if (frames.m_bEndProgram) {
            contents.m_bEndProgram = true;
            return contents;
        }
    }

    kiv::KeyedList<bool> names;  // only to notice repeated names
    std::string name;
    bool endOfFile = false;
    // This ends at the end of the lines or when a state record was cut short.
    while (!endOfFile && file.Next(name)) {
        const int nameLine = file.LineNumber();
        std::shared_ptr<AnimationState> state = ReadAnimationState(file, name, context, endOfFile);
        // A skipped state is not added to names, so a later state with the same name is not
        // reported as a repeat.
        if (!state) continue;
        // Add returns false for a name already present. The repeated state is still kept.
        if (!names.Add(name, true)) {
            file.Report("a second animation state named '" + name + "'", nameLine);
        }
        contents.m_cAnimationStates.push_back(std::move(state));
    }
    return contents;
}

FrameFileContents ReadFrameFile(const std::string& path, const ObjectFileContext& context) {
    FrameFileContents contents;
    ObjectFileReader file(path);
    kiv::KeyedList<bool> names;  // only to notice repeated names
    std::string name;
    while (file.Next(name)) {
        const int nameLine = file.LineNumber();
        std::string regionFile, horizontal, vertical, textureX, textureY, width, height;
        // Seven lines follow the name: the region file, the horizontal and vertical rules, texture
        // x and y, width and height. A record cut short ends the loop.
        if (!file.ReadRecordLines(
                "frame", name,
                {&regionFile, &horizontal, &vertical, &textureX, &textureY, &width, &height})) {
            break;
        }
        file.SkipIgnored(1);

        auto frame = std::make_shared<AnimationFrame>();
        // Frame names are trimmed of spaces, which animation-state names are not.
        frame->Name = TrimBlanks(name);
        // The field lines are offsets from the name: horizontal is at +2, vertical at +3, texture
        // x and y at +4 and +5, width and height at +6 and +7.
        FrameRule x = ReadFrameRule(horizontal, file, nameLine + 2);
        if (x.stablePlusZero) {
            file.Report(kStablePlusZeroMessage, nameLine + 2);
            kiv::ShowMessage(kStablePlusZeroMessage, kProgramTitle);
            // The frames read before this one are returned along with the stop flag.
            contents.m_bEndProgram = true;
            return contents;
        }
        // "stable+0" is accepted here: it is the absolute position 0.
        FrameRule y = ReadFrameRule(vertical, file, nameLine + 3);
        frame->ScreenX = x.screen;
        frame->FrameSetWidth = x.frameSetSize;
        frame->ScreenY = y.screen;
        frame->FrameSetHeight = y.frameSetSize;
        frame->textureX = file.Number(textureX, nameLine + 4);
        frame->textureY = file.Number(textureY, nameLine + 5);
        frame->width = file.Number(width, nameLine + 6);
        frame->height = file.Number(height, nameLine + 7);

        std::string regions = context.LoadCurrentDirectory(regionFile);
        // Otherwise the frame's region list is filed under the frame's own name, which RegionName
        // then repeats.
        if (kiv::EqualsNoCase(regions, "nothing")) {
            frame->RegionName = "nothing";
        } else {
            frame->RegionName = frame->Name;
            const kiv::SourceLine at(path, nameLine + 1);
            contents.m_cFrameRegions.push_back(
                FrameRegions{frame->Name, ReadRegionFile(g_strAppPath + regions)});
        }
        // A repeated frame name is reported, but the frame is still appended.
        if (!names.Add(frame->Name, true)) {
            file.Report("a second frame named '" + frame->Name + "'", nameLine);
        }
        contents.m_cFrames.push_back(std::move(frame));
    }
    return contents;
}

// Each "spline" line starts a new SplineState read from the same file. Each one that
// ProcessDirective accepts replaces the last, so the last good spline wins. The result is nullptr
// when no spline is accepted.
std::shared_ptr<SplineState> ReadDirectiveFile(const std::string& path) {
    ObjectFileReader file(path);
    std::shared_ptr<SplineState> spline;
    std::string line;
    while (file.Next(line)) {
        if (!kiv::EqualsNoCase(line, "spline")) continue;
        auto next = std::make_shared<SplineState>();
        if (next->ProcessDirective(file)) spline = std::move(next);
    }
    return spline;
}
