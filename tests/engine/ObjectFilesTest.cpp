// The readers of an object's own files: states, animations, frames, regions, motion paths
// and sounds. The fixture folder holds one complete object; edge cases write small files
// into the user root, which reads see before the fixture.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempProgramFolder.h"
#include "engine/AnimationFiles.h"
#include "engine/ObjState.h"
#include "engine/Region.h"
#include "engine/SoundState.h"
#include "gfx/Graphics.h"
#include "registry/GlobalRegistries.h"
#include "util/TestingObject.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Names = std::vector<std::string>;

namespace {

// Reader context for the nurse object: the folder that <CurrentDirectory> resolves against, and
// the object name that <objectname> expands to in the sound test below.
const ObjectFileContext kNurse{"\\Info\\screens\\ward\\nurse\\", "nursetool", "tool"};

// Lines as the data files write them.
std::string Crlf(std::initializer_list<std::string_view> lines) {
    // Every line gets CRLF, the last one included, and an empty entry gives a blank line, so {"a",
    // ""} becomes "a\r\n\r\n".
    std::string text;
    for (std::string_view line : lines) text.append(line).append("\r\n");
    return text;
}

class FakeTexture : public kiv::Texture {
public:
    // A fixed 64 by 32 size, matching the sizes given to the shared picture in PictureSources.
    int Width() const override { return 64; }
    int Height() const override { return 32; }
};

Names FrameNames(const std::vector<std::shared_ptr<AnimationFrame>>& frames) {
    Names names;
    for (const auto& frame : frames) names.push_back(frame->Name);
    return names;
}

// Lists the corners in X1, Y1, X2, Y2 order so that ElementsAre can check a whole box.
std::vector<int> Box(const Region& r) { return {r.X1(), r.Y1(), r.X2(), r.Y2()}; }

}  // namespace

class ObjectFilesTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        // Each test starts from a copy of the objectfiles fixture, which holds the complete nurse
        // object.
        UseFixture("objectfiles");
    }
    void TearDown() override {
        // Graphics are released here so that a device made by PictureSources is gone before the
        // next test, even when an ASSERT ends that test early.
        ReleaseGraphics();
        TempProgramFolder::TearDown();
    }

    // Writes a program-folder file ("\Info\t\x.txt") and returns the path a reader opens.
    std::string Write(const std::string& programPath, const std::string& content) {
        // "\Info\t\x.txt" becomes "Info/t/x.txt" under the user root. The folder is rescanned
        // after every write so the reader's lookup includes the new file, and the same program
        // path is then passed through AppPath as the readers expect.
        std::string onDisk = programPath.substr(1);
        for (char& c : onDisk) c = c == '\\' ? '/' : c;
        Put(m_user / onDisk, content);
        kiv::Folder().Rescan();
        return AppPath(programPath);
    }
    static std::string Nurse(const std::string& name) {
        return AppPath("\\Info\\screens\\ward\\nurse\\" + name);
    }
    // What the event log gained since it read `before`.
    std::string LogSince(const std::string& before) { return Log().substr(before.size()); }
};

TEST_F(ObjectFilesTest, StateFileGivesItsRecordsInOrder) {
    // Each state record is six lines: name, sound, animation and script, then two lines the reader
    // does not use. The fixture's three records come back in file order.
    std::vector<ObjState> states = ReadStateFile(Nurse("states.txt"));
    ASSERT_EQ(states.size(), 3u);
    auto row = [](const ObjState& s) {
        return Names{s.Name(), s.SoundState(), s.AnimationState(), s.ScriptState()};
    };
    EXPECT_THAT(row(states[0]), ElementsAre("default", "hello", "idle", "clickscript"));
    EXPECT_THAT(row(states[1]), ElementsAre("walk", "unchanged", "walking", "nothing"));
    EXPECT_THAT(row(states[2]), ElementsAre("better1", "nothing", "terminate", "nothing"));
    EXPECT_EQ(Log(), "");
}

TEST_F(ObjectFilesTest, StateFileEdges) {
    struct Case {
        const char* what;
        std::string content;
        Names names;
        const char* logged;  // "" when nothing may be logged
    } cases[] = {
        {"'nothing' first: the rest is not read",
         Crlf({"NOTHING", "a", "s", "an", "sc", "-", "-", "b"}),
         {},
         ""},
        {"a name on the last line starts no record",
         Crlf({"a", "s", "an", "sc", "-", "-", "b"}),
         {"a"},
         "line 7: the state 'b' is cut short"},
        {"a record cut short", Crlf({"a", "s", "an"}), {}, "line 3: the state 'a' is cut short"},
        {"a blank last line is no record", Crlf({"a", "s", "an", "sc", "-", "-", ""}), {"a"}, ""},
        {"the unused lines may be missing at the end", Crlf({"a", "s", "an", "sc"}), {"a"}, ""},
        {"a repeated name is kept and logged",
         Crlf({"a", "s", "an", "sc", "-", "-", "A", "s2", "an2", "sc2", "-", "-"}),
         {"a", "A"},
         "line 7: a second state named 'A'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string before = Log();
        Names names;
        for (const ObjState& s : ReadStateFile(Write("\\Info\\t\\states.txt", c.content))) {
            names.push_back(s.Name());
        }
        EXPECT_EQ(names, c.names);
        if (*c.logged == '\0') {
            // Each message begins with the file's program path and the line number, and the
            // substring check includes both.
            EXPECT_EQ(LogSince(before), "");
        } else {
            EXPECT_THAT(LogSince(before),
                        HasSubstr("\\Info\\t\\states.txt " + std::string(c.logged)));
        }
    }
}

// Six readers are each given a missing path, and each returns its empty result: an empty list, no
// frames, a null path, or an animation marked as having no picture.
TEST_F(ObjectFilesTest, MissingFilesShowTheirMessageAndReadAsEmpty) {
    const std::string missing = AppPath("\\Info\\t\\missing.txt");
    EXPECT_TRUE(ReadStateFile(missing).empty());
    EXPECT_TRUE(ReadRegionFile(missing).empty());
    EXPECT_TRUE(ReadSoundFile(missing, kNurse).empty());
    EXPECT_TRUE(ReadFrameFile(missing, kNurse).m_cFrames.empty());
    EXPECT_EQ(ReadDirectiveFile(missing), nullptr);
    AnimationFileContents animation = ReadAnimationFile(missing, kNurse);
    EXPECT_TRUE(animation.m_bNoPicture);
    EXPECT_TRUE(animation.m_cAnimationStates.empty());

    // Exactly six identical messages shows that each reader reports the missing file once.
    ASSERT_EQ(m_messages.Messages().size(), 6u);
    for (const auto& shown : m_messages.Messages()) {
        EXPECT_EQ(shown.text, "File " + missing + " not found");
    }
}

TEST_F(ObjectFilesTest, AnimationFileReadsPictureFramesRegionsStatesAndPath) {
    AnimationFileContents a = ReadAnimationFile(Nurse("animations.txt"), kNurse);
    EXPECT_EQ(a.PictureName, "\\Info\\screens\\ward\\nurse\\nurse.bmp")
        << "<rootobjectname> of 'nursetool' is 'nurse'";
    EXPECT_FALSE(a.m_bNoPicture);
    EXPECT_FALSE(a.m_bEndProgram);
    // Without a graphics device no surface is made, yet the bitmap is still loaded: a 4 by 2
    // picture whose pixels at (1,0) and (3,0) are checked here.
    EXPECT_EQ(a.DirectDrawingSurface, nullptr) << "no graphics device yet";
    ASSERT_NE(a.m_hBitmap, nullptr);
    EXPECT_EQ(a.m_hBitmap->GetPixel(1, 0), kiv::RgbColor(200, 200, 200));
    EXPECT_EQ(a.m_hBitmap->GetPixel(3, 0), kiv::RgbColor(0, 0, 255));
    EXPECT_EQ(a.m_nTextureWidth, 4);
    EXPECT_EQ(a.m_nTextureHeight, 2);

    EXPECT_THAT(FrameNames(a.m_cFrames),
                ElementsAre("stand1", "stand2", "step1", "step2", "step3", "face1", "face2"));
    const AnimationFrame& stand1 = *a.m_cFrames[0];
    EXPECT_EQ(stand1.RegionName, "stand1");
    // stand1 is drawn at 10,20 from texture position 0,0 with a size of 4 by 2; its frame-set
    // sizes are 0 because its position lines have no '/' or '\' part.
    EXPECT_EQ((std::vector<int>{stand1.ScreenX, stand1.ScreenY, stand1.textureX, stand1.textureY,
                                stand1.width, stand1.height, stand1.FrameSetWidth,
                                stand1.FrameSetHeight}),
              (std::vector<int>{10, 20, 0, 0, 4, 2, 0, 0}));
    // stand2's region line is "nothing", so stand2 gets no entry in m_cFrameRegions below.
    EXPECT_EQ(a.m_cFrames[1]->RegionName, "nothing");
    EXPECT_EQ(a.m_cFrames[4]->RegionName, "step3") << "its region file says 'nothing'";
    const AnimationFrame& face2 = *a.m_cFrames[6];
    EXPECT_EQ((std::vector<int>{face2.ScreenX, face2.textureX, face2.width}),
              (std::vector<int>{6, 3, 1}))
        << "the last record may lack its unused ninth line";

    // Only stand1 and step3 get entries, in frame order; step3's list is empty because its region
    // file begins with "nothing".
    ASSERT_EQ(a.m_cFrameRegions.size(), 2u);
    EXPECT_EQ(a.m_cFrameRegions[0].FrameName, "stand1");
    ASSERT_EQ(a.m_cFrameRegions[0].Regions.size(), 2u);
    EXPECT_EQ(a.m_cFrameRegions[0].Regions[0].Name(), "head");
    EXPECT_THAT(Box(a.m_cFrameRegions[0].Regions[0]), ElementsAre(0, 0, 4, 1));
    EXPECT_EQ(a.m_cFrameRegions[0].Regions[1].Name(), "belly");
    EXPECT_THAT(Box(a.m_cFrameRegions[0].Regions[1]), ElementsAre(0, 1, 4, 2));
    EXPECT_EQ(a.m_cFrameRegions[1].FrameName, "step3");
    EXPECT_TRUE(a.m_cFrameRegions[1].Regions.empty());

    ASSERT_EQ(a.m_cAnimationStates.size(), 2u);
    const AnimationState& idle = *a.m_cAnimationStates[0];
    EXPECT_EQ(idle.Name(), "idle");
    EXPECT_EQ(idle.Interval(), 200);
    EXPECT_TRUE(idle.GetLoopState());
    // A state with one frame set has one loop flag, because each set carries its own flag.
    EXPECT_THAT(idle.FrameSets(), ElementsAre(Names{"stand1", "stand2"}));
    EXPECT_THAT(idle.SetLoopFlags(), ElementsAre(true));
    EXPECT_FALSE(idle.HasSpline());

    const AnimationState& walking = *a.m_cAnimationStates[1];
    EXPECT_EQ(walking.Interval(), 100);
    EXPECT_FALSE(walking.GetLoopState());
    // walking has two frame sets, and each starts at position 0 with its done and loop flags
    // false.
    EXPECT_THAT(walking.FrameSets(),
                ElementsAre(Names{"step1", "step2", "step3"}, Names{"face1", "face2"}))
        << "blanks around and between the names are no frames";
    EXPECT_THAT(walking.Positions(), ElementsAre(0, 0));
    EXPECT_THAT(walking.DoneFlags(), ElementsAre(false, false));
    EXPECT_THAT(walking.SetLoopFlags(), ElementsAre(false, false));
    // GetNumFrames gives 3 here, which is the length of the first set, not the total of five that
    // EnumerateAllFrames returns across both sets.
    EXPECT_EQ(walking.GetNumFrames(), 3);
    Names all;
    walking.EnumerateAllFrames(all);
    EXPECT_THAT(all, ElementsAre("step1", "step2", "step3", "face1", "face2"));

    ASSERT_TRUE(walking.HasSpline());
    // The path starts at its first point, 0,0, with point 0 as its target, and it is not yet done.
    const SplineState& path = *walking.Spline();
    EXPECT_TRUE(path.Loop());
    EXPECT_EQ(path.Name(), "along the ward");
    EXPECT_EQ(path.Step(), 10);
    EXPECT_THAT(path.XPoints(), ElementsAre(0, 100, 100));
    EXPECT_THAT(path.YPoints(), ElementsAre(0, 0, 50));
    EXPECT_EQ(path.Target(), 0u);
    EXPECT_EQ(path.Coordinates().X, 0.0);
    EXPECT_EQ(path.Coordinates().Y, 0.0);
    EXPECT_FALSE(path.IsSplineDone());

    // A complete, well-formed object logs nothing.
    EXPECT_EQ(Log(), "");
}

TEST_F(ObjectFilesTest, FramePositionRules) {
    struct Case {
        const char* horizontal;
        const char* vertical;
        int screenX, frameSetWidth, screenY, frameSetHeight;
    } cases[] = {
        {"10", "20", 10, 0, 20, 0},
        // A negative number is a move per step, never an absolute negative position.
        {"-30", "-30", -30, 0, -30, 0},
        {"stable", "STABLE", -1, 0, -1, 0},
        {"stable+1", "stable+1", -1, 0, -1, 0},
        {"stable+2", "Stable + 7", -2, 0, -7, 0},
        {"100+20", " 100 + 20 ", 120, 0, 120, 0},
        {"stable/300", "stable\\200", -1, 300, -1, 200},
        {"40\\300", "40/200", 40, 300, 40, 200},
        {"stable+5/300", "1+2\\4", -1, 300, 0, 4},  // the separators are tested first
        {"7.5", "6.5", 8, 0, 6, 0},                 // halves to even
        {"5", "stable+0", 5, 0, 0, 0},              // accepted on the vertical axis
        {"abc", "12", 0, 0, 12, 0},
    };
    std::string file;
    for (const Case& c : cases) {
        // Each case is one nine-line frame record named "f" with region "nothing". A plain number
        // is the position. "stable" reads as -1, "stable+N" as -N, and vertical "stable+0" gives
        // 0. "100+20" sums to 120. A '/' or '\' part sets the frame-set size, and when such a part
        // is present the sum is not evaluated, so "stable+5/300" gives -1 and "1+2\4" gives 0.
        // Halves round to even (7.5 to 8, 6.5 to 6), and "abc" reads as 0 and is logged.
        file += Crlf({"f", "nothing", c.horizontal, c.vertical, "0", "0", "1", "1", "-"});
    }
    FrameFileContents read = ReadFrameFile(Write("\\Info\\t\\frames.txt", file), kNurse);
    ASSERT_FALSE(read.m_bEndProgram);
    ASSERT_EQ(read.m_cFrames.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const AnimationFrame& f = *read.m_cFrames[i];
        SCOPED_TRACE(std::string(c.horizontal) + " | " + c.vertical);
        EXPECT_EQ(f.ScreenX, c.screenX);
        EXPECT_EQ(f.FrameSetWidth, c.frameSetWidth);
        EXPECT_EQ(f.ScreenY, c.screenY);
        EXPECT_EQ(f.FrameSetHeight, c.frameSetHeight);
    }
    // The "abc" case is the twelfth record, and its horizontal value is that record's third line:
    // 9 * 11 + 3 = 102.
    const int abcLine = 9 * static_cast<int>(std::size(cases) - 1) + 3;
    EXPECT_THAT(Log(), HasSubstr("\\Info\\t\\frames.txt line " + std::to_string(abcLine) +
                                 ": 'abc' is not a number"));
    // Every record is named "f", so the repeats are reported and all twelve frames are kept.
    EXPECT_THAT(Log(), HasSubstr("a second frame named 'f'")) << "repeats are kept and logged";
}

TEST_F(ObjectFilesTest, StablePlusZeroStopsReadingAndAsksToEndTheProgram) {
    std::string frames = Write("\\Info\\t\\frames.txt", Crlf({"a", "nothing", "1",
                                                              "1", "0",       "0",
                                                              "1", "1",       "-",  //
                                                              "b", "nothing", " Stable + 0 ",
                                                              "1", "0",       "0",
                                                              "1", "1",       "-",
                                                              "c", "nothing", "1",
                                                              "1", "0",       "0",
                                                              "1", "1",       "-"}));
    // Reading stops at b: a is kept, c is never read, and m_bEndProgram asks the caller to end the
    // program.
    FrameFileContents read = ReadFrameFile(frames, kNurse);
    EXPECT_TRUE(read.m_bEndProgram);
    EXPECT_THAT(FrameNames(read.m_cFrames), ElementsAre("a"));
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    // The message shows the normalized form 'stable+0', not the text as written in the file.
    EXPECT_EQ(m_messages.Messages()[0].text, "Error: Cannot have the line 'stable+0'");
    EXPECT_EQ(m_messages.Messages()[0].title, "Kiv Doctor");
    EXPECT_THAT(Log(), HasSubstr("\\Info\\t\\frames.txt line 12: Error: Cannot have the line"));

    // The animation file passes it on and reads none of its states.
    AnimationFileContents animation = ReadAnimationFile(
        Write("\\Info\\t\\animations.txt",
              Crlf({"\\Info\\screens\\ward\\nurse\\nurse.bmp", "\\Info\\t\\frames.txt", "idle",
                    "100", "loop", "nothing", "a", "statedone"})),
        kNurse);
    // The animation file names the same frame file, so it gets the end flag and the frame a, and
    // its state records are never read.
    EXPECT_TRUE(animation.m_bEndProgram);
    EXPECT_THAT(FrameNames(animation.m_cFrames), ElementsAre("a"));
    EXPECT_TRUE(animation.m_cAnimationStates.empty());
}

TEST_F(ObjectFilesTest, PictureSources) {
    // The global picture list is replaced with one that holds only HandPicture, sized 64 by 32 to
    // match FakeTexture.
    g_cGlobalPictures = std::make_unique<kiv::KeyedList<std::shared_ptr<PictureReference>>>();
    auto hand = std::make_shared<PictureReference>();
    hand->m_strName = "HandPicture";
    hand->m_ptrPicture = std::make_shared<FakeTexture>();
    hand->m_nWidth = 64;
    hand->m_nHeight = 32;
    g_cGlobalPictures->Add(hand->m_strName, hand);

    // "nothing" reads no further: the frame file named next is never opened.
    AnimationFileContents none = ReadAnimationFile(
        Write("\\Info\\t\\a.txt", Crlf({"Nothing", "\\Info\\t\\nosuchframes.txt", "idle"})),
        kNurse);
    EXPECT_TRUE(none.m_bNoPicture);
    EXPECT_TRUE(none.m_cFrames.empty());
    EXPECT_TRUE(none.m_cAnimationStates.empty());
    // No message is shown, so the missing frame file was never opened;
    // MissingFilesShowTheirMessageAndReadAsEmpty shows that opening a missing file shows a
    // message.
    EXPECT_TRUE(m_messages.Messages().empty());

    AnimationFileContents shared = ReadAnimationFile(
        Write("\\Info\\t\\b.txt", Crlf({"globalpicture_handpicture", "nothing"})), kNurse);
    EXPECT_FALSE(shared.m_bNoPicture);
    EXPECT_EQ(shared.PictureName, "globalpicture_handpicture");
    EXPECT_EQ(shared.DirectDrawingSurface, hand->m_ptrPicture);
    EXPECT_EQ(shared.m_nTextureWidth, 64);
    EXPECT_EQ(shared.m_nTextureHeight, 32);
    EXPECT_EQ(shared.m_hBitmap, nullptr) << "a shared picture has no bitmap";

    std::string before = Log();
    AnimationFileContents unknown = ReadAnimationFile(
        Write("\\Info\\t\\c.txt", Crlf({"GlobalPicture_nosuch", "nothing"})), kNurse);
    // An unknown global name is logged but does not set m_bNoPicture, and the surface stays null.
    EXPECT_FALSE(unknown.m_bNoPicture);
    EXPECT_EQ(unknown.DirectDrawingSurface, nullptr);
    EXPECT_THAT(LogSince(before), HasSubstr("c.txt line 1: no global picture named 'nosuch'"));

    before = Log();
    AnimationFileContents gone = ReadAnimationFile(
        Write("\\Info\\t\\d.txt", Crlf({"<CurrentDirectory>\\gone.bmp", "nothing"})),
        ObjectFileContext{"\\Info\\t\\", "x", "y"});
    // <CurrentDirectory> becomes the context folder; the missing picture leaves no bitmap and a
    // width of 0, and it is logged.
    EXPECT_EQ(gone.PictureName, "\\Info\\t\\gone.bmp");
    EXPECT_EQ(gone.m_hBitmap, nullptr);
    EXPECT_EQ(gone.m_nTextureWidth, 0);
    EXPECT_THAT(LogSince(before), HasSubstr("the picture \\Info\\t\\gone.bmp is not found"));

    // With a graphics device the own picture also becomes a texture.
    ASSERT_TRUE(InitGraphics(kiv::DeviceOptions{}));
    AnimationFileContents own = ReadAnimationFile(Nurse("animations.txt"), kNurse);
    ASSERT_NE(own.DirectDrawingSurface, nullptr);
    EXPECT_EQ(own.DirectDrawingSurface->Width(), 4);
    EXPECT_EQ(own.m_nTextureWidth, 4);
    EXPECT_EQ(own.m_nTextureHeight, 2);
    EXPECT_NE(own.m_hBitmap, nullptr);
}

TEST_F(ObjectFilesTest, AnimationStateRecordEdges) {
    AnimationFileContents a = ReadAnimationFile(
        Write("\\Info\\t\\animations.txt", Crlf({"\\Info\\screens\\ward\\nurse\\nurse.bmp",
                                                 "nothing",  //
                                                 "idle",
                                                 "fast",
                                                 "loop",
                                                 "unused",
                                                 "a b",
                                                 "",
                                                 "statedone",  // 3-9
                                                 "empty",
                                                 "100",
                                                 "loop",
                                                 "nothing",
                                                 "statedone",  // 10-14
                                                 "IDLE",
                                                 "50",
                                                 "once",
                                                 "nothing",
                                                 "c",
                                                 "STATEDONE",  // 15-20
                                                 "broken",
                                                 "100",
                                                 "loop",
                                                 "nothing",
                                                 "d e"})),  // 21-25
        kNurse);
    ASSERT_EQ(a.m_cAnimationStates.size(), 2u);
    const AnimationState& idle = *a.m_cAnimationStates[0];
    EXPECT_EQ(idle.Interval(), 0) << "a malformed interval reads as 0";
    EXPECT_THAT(idle.FrameSets(), ElementsAre(Names{"a", "b"}));
    EXPECT_EQ(a.m_cAnimationStates[1]->Name(), "IDLE");
    EXPECT_FALSE(a.m_cAnimationStates[1]->GetLoopState());

    std::string log = Log();
    EXPECT_THAT(log, HasSubstr("animations.txt line 4: 'fast' is not a number"));
    EXPECT_THAT(log, HasSubstr("line 8: an empty frame-set line in the animation state 'idle'"));
    EXPECT_THAT(log, HasSubstr("line 10: the animation state 'empty' has no frames; skipped"));
    EXPECT_THAT(log, HasSubstr("line 15: a second animation state named 'IDLE'"));
    EXPECT_THAT(log, HasSubstr("line 21: the animation state 'broken' has no 'statedone' line"));
}

TEST_F(ObjectFilesTest, RegionFileEdges) {
    struct Case {
        const char* what;
        std::string content;
        Names names;
        const char* logged;
    } cases[] = {
        {"'nothing' first", Crlf({"nothing", "a", "0", "0", "1", "1"}), {}, ""},
        {"overlapping and repeated names stay in file order",
         Crlf({"arm", "0", "0", "5", "5", "arm", "5", "0", "9", "2", "hand", "0", "0", "2", "2"}),
         {"arm", "arm", "hand"},
         ""},
        {"a record cut short",
         Crlf({"arm", "0", "0", "5", "5", "leg", "1", "2"}),
         {"arm"},
         "line 8: the region 'leg' is cut short"},
        {"a malformed number reads as 0",
         Crlf({"arm", "0", "x1", "5", "5"}),
         {"arm"},
         "line 3: 'x1' is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string before = Log();
        std::vector<Region> regions = ReadRegionFile(Write("\\Info\\t\\regions.txt", c.content));
        Names names;
        for (const Region& r : regions) names.push_back(r.Name());
        EXPECT_EQ(names, c.names);
        if (*c.logged == '\0') {
            EXPECT_EQ(LogSince(before), "");
        } else {
            EXPECT_THAT(LogSince(before), HasSubstr("regions.txt " + std::string(c.logged)));
        }
    }
    std::vector<Region> regions =
        ReadRegionFile(Write("\\Info\\t\\regions.txt", Crlf({"arm", "-3", "2.5", "40000", "7"})));
    ASSERT_EQ(regions.size(), 1u);
    // -3 is kept, 2.5 rounds to 2 (half to even), 40000 is clamped to 32767 (the int16 maximum)
    // and 7 is kept.
    EXPECT_THAT(Box(regions[0]), ElementsAre(-3, 2, 32767, 7));
}

TEST_F(ObjectFilesTest, DirectiveFilePaths) {
    auto block = [](const char* loop, const char* step, const char* xs, const char* ys) {
        // A directive block is ten lines: "spline", two "-" lines, the loop word, the path name,
        // the step, the x list, the y list and two more "-" lines.
        return Crlf({"spline", "-", "-", loop, "path", step, xs, ys, "-", "-"});
    };
    struct Case {
        const char* what;
        std::string content;
        bool usable;
        const char* logged;
    } cases[] = {
        {"no 'spline' line", Crlf({"some", "notes"}), false, ""},
        {"x and y counts differ", block("loop", "10", "0 10 20", "0 10"), false,
         "as many y as x coordinates; it has 3 x and 2 y"},
        {"a single point", block("loop", "10", "5", "5"), false, "at least two points"},
        {"a step below 1", block("once", "0", "0 10", "0 0"), false, "step must be at least 1"},
        {"cut short", Crlf({"spline", "-", "-", "loop", "path"}), false,
         "the path 'spline' is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string before = Log();
        std::shared_ptr<SplineState> spline =
            ReadDirectiveFile(Write("\\Info\\t\\directive.txt", c.content));
        // Each bad block yields no path. A file without a "spline" line yields none and logs
        // nothing, while the other cases log the reason.
        EXPECT_EQ(spline != nullptr, c.usable);
        if (*c.logged == '\0') {
            EXPECT_EQ(LogSince(before), "");
        } else {
            EXPECT_THAT(LogSince(before), HasSubstr(c.logged));
        }
    }

    // The last usable block counts; a point may be negative (a relative frame position).
    std::shared_ptr<SplineState> spline = ReadDirectiveFile(
        Write("\\Info\\t\\directive.txt",
              block("loop", "10", "0 100", "0 0") +
                  Crlf({"spline", "-", "-", "once", "second", "4", " -20  40 ", "7 -8"})));
    ASSERT_NE(spline, nullptr);
    // The second block, named "second", replaces the first, and extra spaces around the numbers
    // are ignored.
    EXPECT_EQ(spline->Name(), "second");
    EXPECT_FALSE(spline->Loop());
    EXPECT_EQ(spline->Step(), 4);
    EXPECT_THAT(spline->XPoints(), ElementsAre(-20, 40));
    EXPECT_THAT(spline->YPoints(), ElementsAre(7, -8));
    // The current position starts at the first point, -20, 7.
    EXPECT_EQ(spline->Coordinates().X, -20.0);
    EXPECT_EQ(spline->CurrentY(), 7.0);
}

TEST_F(ObjectFilesTest, SoundFileReadsLocalAndGlobalSounds) {
    // Theme and Ding are registered so that the fixture's sound file can name them as globals.
    g_cGlobalSoundStates = std::make_unique<kiv::KeyedList<std::shared_ptr<SoundState>>>();
    auto theme = std::make_shared<SoundState>();
    theme->SetName("Theme");
    auto ding = std::make_shared<SoundState>();
    ding->SetName("Ding");
    g_cGlobalSoundStates->Add("Theme", theme);
    g_cGlobalSoundStates->Add("Ding", ding);

    // A sound record is four lines: the name, the file, a loop word and a load line. The fixture
    // has four records, two of which name globals.
    std::vector<SoundFileEntry> sounds = ReadSoundFile(Nurse("sounds.txt"), kNurse);
    ASSERT_EQ(sounds.size(), 4u);

    const SoundFileEntry& hello = sounds[0];
    EXPECT_EQ(hello.Key, "hello");
    EXPECT_FALSE(hello.IsGlobal);
    EXPECT_TRUE(hello.LoadAtOnce) << "'load_now' asks for it";
    EXPECT_EQ(hello.State->Name(), "hello");
    EXPECT_EQ(hello.State->Sound(), Nurse("nursetool_hello.wma"))
        << "<objectname> is the object's name and the '.wav' file is the '.wma' one";
    EXPECT_TRUE(hello.State->Playable());
    EXPECT_FALSE(hello.State->DoWeLoop());
    EXPECT_EQ(hello.State->Parent(), nullptr) << "the object parents it when it takes it";

    EXPECT_EQ(sounds[1].Key, "music") << "a global named in line 2 goes under the local name";
    EXPECT_EQ(sounds[1].State, theme);
    EXPECT_TRUE(sounds[1].IsGlobal);
    EXPECT_EQ(sounds[2].Key, "Ding") << "a global named in line 1 goes under its own name";
    EXPECT_EQ(sounds[2].State, ding);

    const SoundFileEntry& steps = sounds[3];
    EXPECT_EQ(steps.State->Sound(), Nurse("steps.wma"));
    // The steps file does not exist: its entry is still returned, but it is not playable, and the
    // missing media file is logged.
    EXPECT_FALSE(steps.State->Playable());
    EXPECT_TRUE(steps.State->DoWeLoop());
    EXPECT_FALSE(steps.LoadAtOnce);
    EXPECT_THAT(Log(), HasSubstr("media file \\Info\\screens\\ward\\nurse\\steps.wma not found"));
}

TEST_F(ObjectFilesTest, SoundFileEdges) {
    struct Case {
        const char* what;
        std::string content;
        Names keys;
        const char* logged;
    } cases[] = {
        {"'nothing' first", Crlf({"Nothing", "\\a.wav", "loop", ""}), {}, ""},
        {"an unregistered global is skipped",
         Crlf({"globalsound_nosuch", "-", "-", "-", "x", "\\x.wma", "once", ""}),
         {"x"},
         "line 1: no global sound state named 'nosuch'; skipped"},
        {"a record cut short",
         Crlf({"x", "\\x.wma", "once", "", "y", "\\y.wma"}),
         {"x"},
         "line 6: the sound state 'y' is cut short"},
        {"a repeated name is kept and logged",
         Crlf({"x", "\\x.wma", "once", "", "X", "\\y.wma", "once", ""}),
         {"x", "X"},
         "line 5: a second sound state named 'X'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string before = Log();
        Names keys;
        for (const SoundFileEntry& e :
             ReadSoundFile(Write("\\Info\\t\\s.txt", c.content), kNurse)) {
            keys.push_back(e.Key);
        }
        EXPECT_EQ(keys, c.keys);
        if (*c.logged == '\0') {
            // The quiet check looks only for messages that name s.txt, so other messages, such as
            // one about a missing media file, do not count.
            EXPECT_TRUE(LogSince(before).find("s.txt") == std::string::npos) << LogSince(before);
        } else {
            EXPECT_THAT(LogSince(before), HasSubstr("s.txt " + std::string(c.logged)));
        }
    }

    std::vector<SoundFileEntry> sounds = ReadSoundFile(
        Write("\\Info\\t\\s.txt", Crlf({"twice", "<CurrentDirectory>\\a.WAV.wav", "LOOP", "x LOAD",
                                        "other", "\\b.wav", "once", "loading_x unload"})),
        ObjectFileContext{"\\Info\\t\\", "x", "y"});
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].State->Sound(), AppPath("\\Info\\t\\a.wma.wav")) << "only the first";
    EXPECT_TRUE(sounds[0].State->DoWeLoop());
    EXPECT_TRUE(sounds[0].LoadAtOnce) << "'LOAD' asks for it";
    EXPECT_FALSE(sounds[1].LoadAtOnce) << "only a word whose first '_'-part is 'load'";
}
