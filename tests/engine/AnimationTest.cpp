// Objects loaded from files animating on their timers, moving by their frame rules and
// paths, and answering hit tests, on a manual clock, the headless audio output and the
// software renderer. Fixture: tests/fixtures/animation.

#include <string>
#include <vector>

#include "AnimatedObjectFixture.h"
#include "engine/BitmapObject.h"

using AnimationTest = AnimatedObjectFixture;

// The default state shows the single frame a0, which is 10 pixels wide. Such a state takes no
// timer and is not registered in AnimatingObjects.
TEST_F(AnimationTest, OneFrameStateShowsWithoutATimerAndARunStateReturnsAtOnce) {
    GameObject& sprite = On();
    EXPECT_EQ(Shown(sprite), std::vector<std::string>{"a0"});
    EXPECT_EQ(sprite.TimerID(), 0u);
    EXPECT_EQ(AnimatingObjects->Count(), 0u);
    EXPECT_EQ(sprite.width(), 10);

    // "poke" shows two one-frame sets: done on the step that shows them, so the run state
    // returns before the message has been handled.
    Send(sprite, "runstate_poke");
    // "poke" has already returned to "default" when Send comes back. Its one-frame sets finished
    // on the step shown at once, so no timer was left running.
    EXPECT_EQ(sprite.CurrentState(), "default");
    EXPECT_EQ(Shown(sprite), std::vector<std::string>{"a0"});
    EXPECT_EQ(sprite.TimerID(), 0u);
}

// "sets" shows a three-frame set and a five-frame set side by side, both starting at frame 0 on
// the step shown at once.
TEST_F(AnimationTest, FrameSetsOfThreeAndFiveEndOnTheFifthStep) {
    GameObject& sprite = On();
    Send(sprite, "runstate_sets");
    ASSERT_NE(sprite.TimerID(), 0u);
    // The object is registered under its timer id written as decimal text, so an id of 7 is looked
    // up as "7".
    IGameObject** registered = AnimatingObjects->Find(std::to_string(sprite.TimerID()));
    ASSERT_NE(registered, nullptr) << "registered under the id's decimal text";
    EXPECT_EQ(*registered, &sprite);

    EXPECT_EQ(Shown(sprite), (std::vector<std::string>{"a0", "b0"}));
    // Counting the step shown at once, this makes four steps: the three-frame set went a0, a1, a2
    // and back to a0, and the five-frame set reached b3.
    Step(3);
    // The three-frame set wrapped after its third step and cycles on.
    EXPECT_EQ(Shown(sprite), (std::vector<std::string>{"a0", "b3"}));
    EXPECT_EQ(sprite.CurrentState(), "sets");
    // The fifth step finishes the five-frame set, the longer one. The state returns, drops its
    // timer and leaves the registry empty.
    Step();
    EXPECT_EQ(Shown(sprite), std::vector<std::string>{"a0"}) << "back in the return state";
    EXPECT_EQ(sprite.CurrentState(), "default");
    EXPECT_EQ(sprite.TimerID(), 0u);
    EXPECT_EQ(AnimatingObjects->Count(), 0u);
}

TEST_F(AnimationTest, LoopingStateEndsWhenItsSoundHasPlayedToItsEnd) {
    GameObject& sprite = On();
    Send(sprite, "runstate_looping");
    // Thirty steps are three seconds; a looping state with no sound of its own never ends by
    // itself.
    Step(30);
    EXPECT_EQ(sprite.CurrentState(), "looping") << "a looping state without sound runs on";

    Send(sprite, "changestate_default");
    Send(sprite, "runstate_talking");  // the tone lasts half a second
    // At 100 ms a step, the half-second tone covers five steps: it is still playing after four,
    // and six is past its end.
    Step(4);
    EXPECT_EQ(sprite.CurrentState(), "talking");
    EXPECT_EQ(Shown(sprite), std::vector<std::string>{"a0"});
    Step(2);
    EXPECT_EQ(sprite.CurrentState(), "default");
    EXPECT_EQ(sprite.TimerID(), 0u);
}

TEST_F(AnimationTest, ASoundPlayedByAScriptActionEndsNoStateAnimation) {
    GameObject& sprite = On();
    bool ignored = false;
    // While a looping state shows: the tone ends, the animation goes on.
    Send(sprite, "changestate_looping");
    // The "runsound" here comes from a script, not from the state. After 10 steps, twice the
    // tone's length, the looping animation still holds its timer.
    sprite.Interpret("runsound tone", false, ignored);
    Step(10);
    EXPECT_NE(sprite.TimerID(), 0u);
    // Before a looping run state: the finished tone does not end it either.
    Send(sprite, "changestate_default");
    sprite.Interpret("runsound tone", false, ignored);
    // Six steps let the script's tone finish before the run state starts, so its end happens
    // outside the run state.
    Step(6);
    Send(sprite, "runstate_looping");
    Step(10);
    EXPECT_EQ(sprite.CurrentState(), "looping");
    EXPECT_NE(sprite.TimerID(), 0u);
}

TEST_F(AnimationTest, AnAnimationThatNoLongerRunsStartsAgainWhenAskedFor) {
    GameObject& sprite = On();
    // Stopped by a state whose animation is "nothing".
    Send(sprite, "changestate_looping");
    Step();
    // The idle state's animation is "nothing", which stops the timer. Returning to looping must
    // take a new timer and start again at a0, not where it stopped.
    Send(sprite, "changestate_idle");
    Send(sprite, "changestate_looping");
    EXPECT_NE(sprite.TimerID(), 0u);
    EXPECT_EQ(Shown(sprite), (std::vector<std::string>{"a0"})) << "from its first frame";

    // A run state that returns to "nothing", run twice.
    Send(sprite, "changestate_idle");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // Each run must take a new timer although the previous run finished its animation; five
        // steps are enough to finish "sets" (see the test above) and return to idle.
        Send(sprite, "runstate_sets");
        EXPECT_EQ(sprite.CurrentState(), "sets");
        EXPECT_NE(sprite.TimerID(), 0u);
        Step(5);
        EXPECT_EQ(sprite.CurrentState(), "idle");
    }

    // A one-shot animation that has ended.
    Send(sprite, "changestate_sets");
    Step(5);
    // As a plain state, "sets" ends its one-shot animation and gives up its timer. Asking for it
    // again restarts it at a0 and b0.
    ASSERT_EQ(sprite.TimerID(), 0u);
    Send(sprite, "changestate_sets");
    EXPECT_NE(sprite.TimerID(), 0u);
    EXPECT_EQ(Shown(sprite), (std::vector<std::string>{"a0", "b0"}));
}

TEST_F(AnimationTest, APatientsSecondWrongToolHurtsAgain) {
    // The global difficulty decides how the patient's "owww" ends; Easy makes it return to the
    // state it came from.
    g_strDifficulty = "Easy";
    GameObject& patient = On("\\Info\\patient\\patient.txt");
    Send(patient, "changestate_better2");  // shows the animation "nothing"
    for (int tool = 1; tool <= 2; ++tool) {
        SCOPED_TRACE(tool);
        // Messages are cleared per run, so each run must send exactly one message to the doctor on
        // its own.
        m_layer.messages.clear();
        Send(patient, "runstate_better2-owww");
        EXPECT_EQ(patient.CurrentState(), "better2-owww");
        Step();
        EXPECT_EQ(patient.CurrentState(), "better2");
        EXPECT_EQ(m_layer.messages, std::vector<std::string>{"toobj_doctor_runstate_tryagain"});
    }
    // The global outlives the test, so it is set back to "normal" for later tests.
    g_strDifficulty = "normal";
}

TEST_F(AnimationTest, TerminateFreezesUntilAnotherAnimationIsAsked) {
    GameObject& sprite = On();
    Send(sprite, "changestate_looping");
    Step();
    // One step moves the looping animation from a0 to a1.
    EXPECT_EQ(Shown(sprite), std::vector<std::string>{"a1"});
    Send(sprite, "changestate_frozen");
    EXPECT_EQ(sprite.TimerID(), 0u);
    Step(3);
    EXPECT_EQ(Shown(sprite), std::vector<std::string>{"a1"}) << "the frame shown stays";

    Send(sprite, "changestate_looping");
    // Going through "default", which has a different animation, is what lets the next "looping"
    // restart.
    EXPECT_EQ(sprite.TimerID(), 0u) << "the same animation name does not restart it";
    Send(sprite, "changestate_default");
    Send(sprite, "changestate_looping");
    EXPECT_NE(sprite.TimerID(), 0u);
    EXPECT_EQ(Shown(sprite), std::vector<std::string>{"a0"}) << "restarted from its first frame";

    Send(sprite, "changestate_idle");  // "nothing" stops the timer, frames stay
    EXPECT_EQ(sprite.TimerID(), 0u);
    EXPECT_EQ(Shown(sprite), std::vector<std::string>{"a0"});
}

TEST_F(AnimationTest, TurningOffStopsTheTimerAndTurningOnRestartsFromTheFirstFrame) {
    GameObject& sprite = On();
    Send(sprite, "changestate_looping");
    Step();
    // TurnOff must both clear the timer id and remove the object from AnimatingObjects.
    sprite.TurnOff();
    EXPECT_EQ(sprite.TimerID(), 0u);
    EXPECT_EQ(AnimatingObjects->Count(), 0u);
    sprite.TurnOn();
    EXPECT_EQ(Shown(sprite), std::vector<std::string>{"a0"});
    EXPECT_NE(sprite.TimerID(), 0u);

    // An object that goes while animating leaves no tick behind.
    m_objects.clear();
    EXPECT_EQ(AnimatingObjects->Count(), 0u);
    Step(3);
}

TEST_F(AnimationTest, FramePositionRules) {
    struct Case {
        const char* horizontal;
        const char* vertical;
        // Trace from a start at (100, 50): "stable+2" gives 102 on the step shown at once and 104
        // on the next, while "-30" adds 30 a step, giving 130 and then 160.
        int x1, y1;  // after the step shown at once
        int x2, y2;  // after one more step
        int width, height;
    };
    const Case cases[] = {
        {"stable+1", "stable+1", 100, 50, 100, 50, 10, 10},  // -1: stays
        {"stable+2", "stable+2", 102, 52, 104, 54, 10, 10},  // moves 2 per step
        {"-30", "-30", 130, 80, 160, 110, 10, 10},           // relative, never negative
        {"100+20", "100+20", 120, 120, 120, 120, 10, 10},    // absolute sum
        {"stable/300", "stable", 100, 50, 100, 50, 300, 0},  // frame-set width only
        {"40\\300", "7\\200", 40, 7, 40, 7, 300, 200},       // position and frame-set size
        {"stable", "stable+0", 100, 0, 100, 0, 10, 10},      // vertical stable+0 is absolute 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.horizontal) + " / " + c.vertical);
        std::string frames;
        for (const char* name : {"m0", "m1"}) {
            // Both frames get the same rules, so the second step applies them again to the
            // position the first step left.
            frames += std::string(name) + "\nnothing\n" + c.horizontal + "\n" + c.vertical +
                      "\n0\n0\n10\n10\n-\n";
        }
        // The file is rewritten before each load, so each case's mover reads only its own rules;
        // the previous mover is dropped at the end of the loop.
        WriteProgramFile("\\Info\\mover\\frames.txt", frames);
        GameObject& mover = On("\\Info\\mover\\mover.txt");
        EXPECT_EQ(mover.xpos(), c.x1);
        EXPECT_EQ(mover.ypos(), c.y1);
        Step();
        EXPECT_EQ(mover.xpos(), c.x2);
        EXPECT_EQ(mover.ypos(), c.y2);
        EXPECT_EQ(mover.width(), c.width);
        EXPECT_EQ(mover.height(), c.height);
        m_objects.clear();
    }
}

TEST_F(AnimationTest, PathMovesTheFirstFrameAndAFinishedPathStaysFinished) {
    GameObject& sprite = On();
    Send(sprite, "runstate_travel");
    // On the step shown at once, the path puts the first frame at its first point, x = 10.
    EXPECT_EQ(sprite.xpos(), 10);
    EXPECT_EQ(sprite.ypos(), 0);
    Step(8);
    // Ten pixels a step: eight more steps reach 90. The frames are done by then, but the state
    // waits for the path's last point.
    EXPECT_EQ(sprite.xpos(), 90);
    EXPECT_EQ(sprite.CurrentState(), "travel") << "the frames are done but the path is not";
    Step();
    EXPECT_EQ(sprite.xpos(), 100);
    EXPECT_EQ(sprite.CurrentState(), "default") << "the path ended with its last point";

    Send(sprite, "runstate_travel");
    // Running "travel" again does not restart the path, so the state now ends on the first step,
    // when the frames are done.
    EXPECT_EQ(sprite.xpos(), 100) << "a finished path hands out its last point";
    Step();
    EXPECT_EQ(sprite.CurrentState(), "default") << "ends as soon as the frames are done";
}

TEST_F(AnimationTest, MissingAnimationsAndFramesAreLoggedAndSkipped) {
    GameObject& sprite = On();
    Send(sprite, "changestate_broken");
    Step(2);
    // A state naming an animation that does not exist only writes a log line; the object goes on.
    EXPECT_NE(Log().find("no animation state named ghost"), std::string::npos) << Log();

    Send(sprite, "changestate_holes");
    EXPECT_NE(Log().find("names no frame nosuch"), std::string::npos) << Log();
    // The step shown at once is a0. The next step names the missing frame, which shows nothing and
    // leaves xpos at 100, and the step after that shows a1.
    EXPECT_EQ(Shown(sprite), std::vector<std::string>{"a0"});
    Step();
    EXPECT_TRUE(Shown(sprite).empty()) << "a missing frame is not shown";
    EXPECT_EQ(sprite.xpos(), 100) << "and moves nothing";
    Step();
    EXPECT_EQ(Shown(sprite), std::vector<std::string>{"a1"});
}

TEST_F(AnimationTest, HitTestsOnEdgesAndTwoFrameSets) {
    GameObject& sprite = On();  // a0: 10 × 10 at (100, 50)
    // a0 covers x 100 … 109 and y 50 … 59. Points on the left, right and bottom edges miss,
    // because a frame holds only points strictly inside it.
    EXPECT_TRUE(sprite.AreWeOnTheObject(105, 55));
    EXPECT_FALSE(sprite.AreWeOnTheObject(110, 55)) << "right edge of the box, in no frame";
    EXPECT_FALSE(sprite.AreWeOnTheObject(105, 60)) << "bottom edge of the box, in no frame";
    EXPECT_FALSE(sprite.AreWeOnTheObject(100, 55)) << "frames hold points strictly inside";
    // The horizontal form: 0 <= x - xpos < width, whatever the height.
    EXPECT_TRUE(sprite.AreWeOnTheObject(100, -1));
    EXPECT_TRUE(sprite.AreWeOnTheObject(109, -1));
    EXPECT_FALSE(sprite.AreWeOnTheObject(110, -1));
    EXPECT_FALSE(sprite.AreWeOnTheObject(99, -1));

    Send(sprite, "changestate_pair");  // p0 at (100, 50), q0 at (130, 50); box 40 × 20
    // With two frame sets, a point hits when it lies inside either frame. The gap at x = 120 is
    // inside the 40 × 20 box yet still misses.
    EXPECT_TRUE(sprite.AreWeOnTheObject(105, 55));
    EXPECT_TRUE(sprite.AreWeOnTheObject(135, 55)) << "inside the second frame set's frame";
    EXPECT_FALSE(sprite.AreWeOnTheObject(120, 55)) << "in the box between the frames";
    EXPECT_FALSE(sprite.AreWeOnTheObject(141, 55)) << "outside the box";
}

TEST_F(AnimationTest, RegionsUnderThePoint) {
    GameObject& sprite = On();
    Send(sprite, "changestate_pair");
    // Regions of p0 decide the state name. At y = 54 two regions overlap, and the one listed later
    // is the answer.
    EXPECT_EQ(sprite.PeekCurrentState(102, 51, "click"), "clicktop");
    EXPECT_EQ(sprite.PeekCurrentState(102, 54, "click"), "clickmiddle") << "the last one wins";
    EXPECT_EQ(sprite.PeekCurrentState(102, 57, "click"), "clickbottom");
    EXPECT_EQ(sprite.PeekCurrentState(120, 55, "click"), "nothing") << "off the object";
    // Over q0, which has no regions, the event name comes back unchanged; off the object the
    // answer is "nothing".
    EXPECT_EQ(sprite.PeekCurrentState(135, 55, "click"), "click") << "q0 has no regions";

    // On the object in p0, but right of every region: the region found before stays.
    EXPECT_EQ(sprite.PeekCurrentState(102, 51, "click"), "clicktop");
    // At x = 109 the point is in p0 but right of every region. The answer falls back to "click",
    // while currentregion keeps "top" from the peek before.
    EXPECT_EQ(sprite.PeekCurrentState(109, 51, "click"), "click");
    bool isValid = false;
    sprite.Interpret("mtp region_<currentregion>", false, isValid);
    ASSERT_FALSE(m_layer.messages.empty());
    EXPECT_EQ(m_layer.messages.back(), "region_top");

    // A transparent pixel is on the object (rectangles only) but makes no candidate.
    EXPECT_EQ(sprite.PeekCurrentState(102, 58, "click"), "click");
    sprite.Interpret("mtp region_<currentregion>", false, isValid);
    EXPECT_EQ(m_layer.messages.back(), "region_") << "no candidate frame clears the region";
}

TEST_F(AnimationTest, WithoutADeviceAnObjectHasABitmapAndNoTextureAndIsNeverHit) {
    // With the device released before loading, the object keeps its bitmap but gets no texture,
    // and no point hits it.
    ReleaseGraphics();
    GameObject& sprite = On();
    EXPECT_NE(sprite.PictureHandle(), nullptr);
    EXPECT_EQ(sprite.DirectDrawingSurface(), nullptr);
    EXPECT_FALSE(sprite.AreWeOnTheObject(105, 55));

    // Frames still come out as bitmaps of their own.
    auto frame = sprite.GetFrameAsObject("a1");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Width(), 10);
    // a1 starts at picture column 10 of the top row, so its pixel (0, 1) is picture (10, 1):
    // RGB(6·10, 12·1, 90) = RGB(60, 12, 90).
    EXPECT_EQ(frame->GetPixelRGB(0, 1), kiv::RgbColor(60, 12, 90));
    EXPECT_EQ(sprite.GetFrameAsObject("nosuch"), nullptr);
}

TEST_F(AnimationTest, PatientsOuchEndsByDifficulty) {
    struct Case {
        const char* difficulty;
        const char* stateAfter;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"Easy", "better1", {"toobj_doctor_runstate_tryagain"}},
        {"Normal",
         "default",
         {"toobj_doctor_runstate_startover", "totype_invention_changestate_default"}},
        {"Hard",
         "default",
         {"toobj_doctor_runstate_startover", "totype_invention_changestate_default"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        g_strDifficulty = c.difficulty;
        m_layer.messages.clear();
        // A fresh patient is loaded for each difficulty and dropped at the end of the loop. The
        // messages are checked after one step, none before it.
        GameObject& patient = On("\\Info\\patient\\patient.txt");
        Send(patient, "runstate_better1-owww");
        EXPECT_EQ(patient.CurrentState(), "better1-owww");
        EXPECT_TRUE(m_layer.messages.empty());
        Step();
        EXPECT_EQ(patient.CurrentState(), c.stateAfter);
        EXPECT_EQ(m_layer.messages, c.messages);
        m_objects.clear();
    }
    g_strDifficulty = "normal";
}
