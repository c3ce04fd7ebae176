/*
 * Tests loading the global registries of sounds, scripts, pictures and game objects from the
 * "registry" fixture folder, and the lookups over them. The fixture counts progress ticks through
 * SetRegisterTick, and on tear-down it clears that callback and releases every global object still
 * registered.
 */
#include "registry/GlobalRegistries.h"

#include "TempProgramFolder.h"
#include "engine/IGameObject.h"
#include "engine/ScriptState.h"
#include "engine/SoundState.h"
#include "util/TestingObject.h"

class GlobalRegistriesTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        UseFixture("registry");
        // The callback captures this, so TearDown clears it before the fixture goes away.
        SetRegisterTick([this] { ++m_ticks; });
    }
    void TearDown() override {
        SetRegisterTick(nullptr);
        if (g_cGlobalObjects) {
            // Objects are released with true so that nothing loaded by one test is left for the
            // next.
            for (auto& entry : *g_cGlobalObjects) entry.item->Release(true);
        }
        TempProgramFolder::TearDown();
    }
    int m_ticks = 0;
};

TEST_F(GlobalRegistriesTest, SoundsAreFoundIgnoringCaseWithTheirLoopSetting) {
    EXPECT_EQ(FindGlobalSoundState("ding"), nullptr) << "no registry yet";
    LoadGlobalSoundStates();
    // The fixture holds two sounds, ding and hello, and each registered sound gives one tick.
    EXPECT_EQ(m_ticks, 2) << "one tick per sound";
    // The lookup ignores case: "DING" finds the sound stored as ding.
    auto ding = FindGlobalSoundState("DING");
    ASSERT_NE(ding, nullptr);
    EXPECT_TRUE(ding->DoWeLoop());
    EXPECT_TRUE(ding->IsGlobal());
    // The sound path is built from g_strAppPath with backslash separators.
    EXPECT_EQ(ding->Sound(), g_strAppPath + "\\Info\\GlobalReferences\\sounds\\ding.wma");
    ASSERT_NE(FindGlobalSoundState("hello"), nullptr);
    EXPECT_FALSE(FindGlobalSoundState("hello")->DoWeLoop());
}

// A script's subscript lines are spliced in one level deep only. A subscript line inside the
// spliced text stays in the script as a plain line.
TEST_F(GlobalRegistriesTest, ScriptsSpliceTheirSubscriptsButNotNestedOnes) {
    LoadGlobalScripts();
    EXPECT_EQ(m_ticks, 0) << "scripts give no progress ticks";
    auto script = FindGlobalScriptState("toolscript");
    ASSERT_NE(script, nullptr);
    std::vector<std::string> lines;
    script->PrintScript(lines);
    // The subscript's own "subscript" line is taken as it is: an action, not a splice.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "begin", "if action = handmouseclick", "mtp cursor_thermometer",
                         "subscript <GlobalDirectory>\\scripts\\tool.txt", "endif", "end"}));
}

// When two pictures share a name in any case, the first (3×2) is kept, the registry counts one
// picture, and the log names the second entry with its own case.
TEST_F(GlobalRegistriesTest, PicturesKeepTheFirstOfARepeatedName) {
    LoadGlobalPictures();
    auto sky = FindGlobalPicture("sky");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->m_nWidth, 3);
    EXPECT_EQ(sky->m_nHeight, 2);
    EXPECT_EQ(g_cGlobalPictures->Count(), 1u);
    EXPECT_NE(Log().find("second entry named 'Sky'"), std::string::npos) << Log();
}

TEST_F(GlobalRegistriesTest, ObjectsLoadThroughTheFactoryAndSkipBrokenLines) {
    // The object whose header file is missing is skipped with one message and no tick, so two
    // objects load and give two ticks.
    LoadGlobalGameObjects(nullptr, nullptr);
    EXPECT_EQ(m_ticks, 2) << "one tick per object that loaded";
    ASSERT_EQ(g_cGlobalObjects->Count(), 2u);
    ASSERT_EQ(m_messages.Messages().size(), 1u) << "the missing header is shown";
    EXPECT_NE(m_messages.Messages()[0].text.find("nothere.txt not found"), std::string::npos);

    auto doctor = FindGlobalObject("Doctor");
    ASSERT_NE(doctor, nullptr);
    EXPECT_EQ(doctor->CurrentState(), "default");
    EXPECT_TRUE(IsGlobalObject("THERMOMETERTOOL"));
    EXPECT_EQ(ListGlobalTools(), std::vector<std::string>{"thermometer"});

    // While g_bReleasingGlobals is set, a loaded object is no longer reported as global. The flag
    // is cleared again so later checks and tear-down see the normal state.
    g_bReleasingGlobals = true;
    EXPECT_FALSE(IsGlobalObject("doctor")) << "shutdown releases global objects for real";
    g_bReleasingGlobals = false;
}

// A trailing "tool" is cut, then a trailing "cursor", each once, ignoring case but keeping the
// rest's case: "toolcursortool" becomes "toolcursor" and then "tool".
TEST(BaseToolName, CutsToolThenCursor) {
    EXPECT_EQ(BaseToolName("thermometertool"), "thermometer");
    EXPECT_EQ(BaseToolName("ThermometerCursor"), "Thermometer");
    EXPECT_EQ(BaseToolName("toolcursortool"), "tool");
}
