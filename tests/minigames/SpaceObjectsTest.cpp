// The space scene's kinds on tests/fixtures/space: a shooting star drifting across the sky,
// a wormhole whose swirl follows it, and all four kinds loaded, checked and drawn as a
// screen would.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "MessageSending.h"
#include "PixelAssert.h"
#include "TempProgramFolder.h"
#include "core/Globals.h"
#include "engine/AnimatedObjectFixture.h"
#include "gfx/Graphics.h"
#include "minigames/SpaceObjects.h"
#include "platform/AudioServices.h"
#include "platform/Bitmap.h"
#include "platform/SdlGraphicsDevice.h"
#include "platform/Timers.h"
#include "registry/ObjectFactory.h"

namespace {

constexpr const char* kPlanet = "\\Info\\space\\planet.txt";
constexpr const char* kStar = "\\Info\\space\\star.txt";
constexpr const char* kShootingStar = "\\Info\\space\\shootingstar.txt";
constexpr const char* kWormhole = "\\Info\\space\\wormhole.txt";

// Frame clears the device to this colour, so an unlit pixel reads as black.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kStarColor = 0xFFFADC28;  // the picture: RGB(250, 220, 40)
constexpr int kStarWidth = 10;
// Each Frame advances the clock by 50. A path step of 10 right and 5 down per 100 ms is therefore
// 5 and 2.5 pixels per frame.
constexpr int kFrameMs = 50;

}  // namespace

class SpaceObjectsTest : public AnimatedObjectFixture {
protected:
    // This selects the tests/fixtures/space folder, which the header paths above are read from.
    const char* FixtureName() const override { return "space"; }

    // Loads an object, as a screen's children file does; `on` turns it on as the screen's
    // TurnOn would.
    template <class Kind = IGameObject>
    Kind& Load(const std::string& header, bool on = true) {
        // A header of the wrong kind throws, so the test fails with the header's name instead of
        // using a null reference.
        auto object = CreateGameObject(AppPath(header), nullptr, &m_layer);
        auto* kind = dynamic_cast<Kind*>(object.get());
        if (kind == nullptr) throw std::runtime_error("not the expected kind: " + header);
        if (on) object->TurnOn();
        // m_objects keeps the shared object alive for the whole test, while callers hold only a
        // reference.
        m_objects.push_back(object);
        return *kind;
    }

    // One frame of the game: the clock moves on by a frame, then `root` is drawn on black.
    void Frame(IGameObject& root) {
        // The clock moves first, so anything timed sees the new time before it draws.
        m_timers.Advance(kFrameMs);
        g_ptrDevice->Clear(kBlack);
        g_ptrDevice->BeginScene();
        root.RefreshDirectX(nullptr, 0, 0);
        g_ptrDevice->EndScene();
    }
    std::uint32_t At(int x, int y) { return g_ptrDevice->ReadPixel(x, y); }
    // Pixels lit by the swirl (mostly red: it adds orange) within `r` of (cx, cy).
    int LitNear(int cx, int cy, int r) {
        // Red is the channel at shift 16. The counted square has side 2r + 1; for r = 6 that is
        // 169 pixels.
        int lit = 0;
        for (int y = cy - r; y <= cy + r; ++y) {
            for (int x = cx - r; x <= cx + r; ++x) lit += Channel(At(x, y), 16) > 64 ? 1 : 0;
        }
        return lit;
    }
};

// ---- Shooting star ----

TEST_F(SpaceObjectsTest, ShootingStarDriftsRightAndComesBackInFromTheLeft) {
    enum class Path { Device, Bitmap };
    struct Case {
        int x;
        Path path;
        int calls;
        int expected;
        const char* what;
    };
    // The star is 10 pixels wide: it is gone once x passes 800 + 10.
    const Case cases[] = {
        {100, Path::Device, 60, 160, "one pixel per drawn frame"},
        {100, Path::Bitmap, 3, 160, "20 pixels per bitmap refresh"},
        {790, Path::Device, 15, 805, "keeps moving past the right edge"},
        {810, Path::Device, 1, -kStarWidth, "gone by its own width: in again at the left edge"},
        {800, Path::Bitmap, 1, -kStarWidth, "the bitmap path comes back the same way"},
        {-kStarWidth, Path::Device, 15, 5, "and slides in from the left"},
        {32767, Path::Device, 1, -kStarWidth, "at the 16-bit limit: no overflow"},
        {32767, Path::Bitmap, 1, -kStarWidth, "nor on the bitmap path"},
    };
    auto& star = Load<shootingStar>(kShootingStar);
    ASSERT_EQ(star.width(), kStarWidth);
    kiv::Bitmap surface(800, 600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The x is set through std::int16_t, so 32767 is the largest start the object can hold.
        star.Setxpos(static_cast<std::int16_t>(c.x));
        for (int i = 0; i < c.calls; ++i) {
            if (c.path == Path::Device) {
                // The device path moves the star 1 pixel per call, and the bitmap path moves it
                // 20. From 100, 60 device calls or 3 bitmap calls both reach 160.
                star.RefreshDirectX(nullptr, 0, 0);
            } else {
                star.Refresh(&surface, 0, 0);
            }
        }
        EXPECT_EQ(star.xpos(), c.expected);
        EXPECT_EQ(star.ypos(), 50) << "only x drifts";
    }
}

// One crossing runs from -10 to past 810, which is 821 frames. 40000 frames then give about 48
// crossings, well over the 40 expected.
TEST_F(SpaceObjectsTest, AShootingStarLeftRunningKeepsCrossingTheSky) {
    auto& star = Load<shootingStar>(kShootingStar);
    // Far past the frame count at which a 16-bit x would run out (about 27 minutes).
    int crossings = 0;
    for (int frame = 0; frame < 40000; ++frame) {
        const int before = star.xpos();
        star.RefreshDirectX(nullptr, 0, 0);
        const int x = star.xpos();
        ASSERT_GE(x, -kStarWidth) << "frame " << frame;
        ASSERT_LE(x, 800 + kStarWidth) << "frame " << frame;
        // Counting passes through x 400 catches each crossing once, whatever the wrap point.
        if (before < 400 && x >= 400) ++crossings;
    }
    EXPECT_GT(crossings, 40) << "about one crossing every 821 frames";
}

TEST_F(SpaceObjectsTest, AShootingStarMovesBeforeItDraws) {
    auto& star = Load<shootingStar>(kShootingStar);  // at (100, 50), 10 × 10
    // Frame moves the star from 100 to 101 before it is drawn. The 10-pixel picture covers columns
    // 101 to 110, and 100 and 111 stay black.
    Frame(star);
    EXPECT_TRUE(ColorNear(At(100, 55), kBlack));
    EXPECT_TRUE(ColorNear(At(101, 55), kStarColor));
    EXPECT_TRUE(ColorNear(At(110, 55), kStarColor));
    EXPECT_TRUE(ColorNear(At(111, 55), kBlack));

    kiv::Bitmap surface(800, 600);
    star.Refresh(&surface, 0, 0);  // 101 → 121
    // The bitmap path is compared exactly against RgbColor. The device pixels above are only near
    // the colour.
    const std::uint32_t rgb = kiv::RgbColor(250, 220, 40);
    EXPECT_NE(surface.GetPixel(120, 55), rgb);
    EXPECT_EQ(surface.GetPixel(121, 55), rgb);
    EXPECT_EQ(surface.GetPixel(130, 55), rgb);
}

// ---- Wormhole ----

TEST_F(SpaceObjectsTest, AMovingWormholeKeepsItsSwirl24PixelsInFromItsCorner) {
    auto& wormhole = Load<WormholeObject>(kWormhole);  // at (300, 200)
    ASSERT_NE(wormhole.Swirl(), nullptr);
    // The swirl centre is the corner plus 24 on each axis: 300 + 24 and 200 + 24.
    EXPECT_EQ(wormhole.Swirl()->sngNewX, 324.0f);
    EXPECT_EQ(wormhole.Swirl()->sngNewY, 224.0f);
    EXPECT_EQ(wormhole.Swirl()->Particles().size(), 101u) << "ParticleCounts 100";

    // The path takes it to (400, 250), 10 right and 5 down every 100 ms.
    Send(wormhole, "runstate_travel");
    for (int frame = 0; frame < 4; ++frame) {
        Frame(wormhole);
        EXPECT_EQ(wormhole.Swirl()->sngNewX, wormhole.xpos() + 24.0f) << "frame " << frame;
        EXPECT_EQ(wormhole.Swirl()->sngNewY, wormhole.ypos() + 24.0f) << "frame " << frame;
    }
    EXPECT_GT(wormhole.xpos(), 300);
    for (int frame = 0; frame < 20; ++frame) Frame(wormhole);
    ASSERT_EQ(wormhole.xpos(), 400);
    ASSERT_EQ(wormhole.ypos(), 250);
    EXPECT_EQ(wormhole.Swirl()->sngNewX, 424.0f);
    EXPECT_EQ(wormhole.Swirl()->sngNewY, 274.0f);

    // Points stay where they were born and fade in 5 s; after that all have been born again
    // round the new centre.
    for (int frame = 0; frame < 120; ++frame) Frame(wormhole);
    for (const SpriteVertex& v : wormhole.Swirl()->Vertices()) {
        EXPECT_LT(std::hypot(v.x - 424.0f, v.y - 274.0f), 10.0f);
    }
    EXPECT_GT(LitNear(424, 274, 6), 100) << "the swirl is drawn round its centre";
    EXPECT_EQ(LitNear(324, 224, 12), 0) << "and nothing is left where it started";
    // (405, 255) lies on the wormhole's own place at (400, 250). Black there shows that only the
    // swirl is drawn.
    EXPECT_TRUE(ColorNear(At(405, 255), kBlack)) << "the wormhole's own picture is not drawn";
}

TEST_F(SpaceObjectsTest, TurningAWormholeOnAgainStartsANewSwirlWhereItIsNow) {
    auto& wormhole = Load<WormholeObject>(kWormhole);
    const colWormhole* first = wormhole.Swirl();
    ASSERT_NE(first, nullptr);
    wormhole.Setxpos(500);
    // TurnOn builds a new swirl at the current place: 500 + 24 = 524, with y still 200 + 24.
    wormhole.TurnOn();
    ASSERT_NE(wormhole.Swirl(), nullptr);
    EXPECT_NE(wormhole.Swirl(), first);
    EXPECT_EQ(wormhole.Swirl()->sngNewX, 524.0f);
    for (const Particle& p : wormhole.Swirl()->Particles()) {
        EXPECT_LT(std::hypot(p.sngX - 524.0f, p.sngY - 224.0f), 10.0f) << "born at the new place";
    }
}

TEST_F(SpaceObjectsTest, AWormholeWithoutASwirlDrawsNothingAndLeavesNothingBehind) {
    // Loaded without TurnOn, the wormhole has no swirl. The frames that follow must draw nothing,
    // even after it moves.
    auto& wormhole = Load<WormholeObject>(kWormhole, false);
    EXPECT_EQ(wormhole.Swirl(), nullptr) << "no swirl before the first TurnOn";
    Frame(wormhole);
    wormhole.Setxpos(320);
    Frame(wormhole);
    EXPECT_EQ(LitNear(344, 224, 20), 0);

    wormhole.TurnOn();
    Frame(wormhole);
    EXPECT_GT(LitNear(344, 224, 6), 0);
    // TurnOff drops the swirl, so a later frame draws nothing at the old centre.
    wormhole.TurnOff();
    EXPECT_EQ(wormhole.Swirl(), nullptr) << "an off wormhole does not swirl";
    Frame(wormhole);
    EXPECT_EQ(LitNear(344, 224, 20), 0);

    // A global wormhole outlives the screens that release it.
    wormhole.TurnOn();
    // Registered as a global object under "wormhole", it keeps its swirl through Release(false).
    // Release(true) drops it.
    g_cGlobalObjects = std::make_unique<kiv::KeyedList<std::shared_ptr<IGameObject>>>();
    g_cGlobalObjects->Add("wormhole", m_objects.back());
    wormhole.Release(false);
    EXPECT_NE(wormhole.Swirl(), nullptr);
    wormhole.Release(true);
    EXPECT_EQ(wormhole.Swirl(), nullptr);
    // The global list is cleared, so later tests do not see this wormhole.
    g_cGlobalObjects.reset();
    Frame(wormhole);
    EXPECT_EQ(LitNear(344, 224, 20), 0);
}

TEST_F(SpaceObjectsTest, AWormholeAtTheScreenEdgeDrawsWhatIsOnTheScreen) {
    struct Case {
        int x, y;
        int litX, litY;  // a screen pixel inside the swirl, or -1
    };
    // At (-24, -24) the swirl centre is the screen's corner (0, 0), lit at (1, 1). At (776, 576)
    // the centre is (800, 600), lit at (798, 598). The last two lie off the screen and only need
    // to draw without failing.
    const Case cases[] = {
        {-24, -24, 1, 1}, {776, 576, 798, 598}, {-200, 700, -1, -1}, {32767, -32768, -1, -1}};
    auto& wormhole = Load<WormholeObject>(kWormhole, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        wormhole.Setxpos(static_cast<std::int16_t>(c.x));
        wormhole.Setypos(static_cast<std::int16_t>(c.y));
        wormhole.TurnOn();
        Frame(wormhole);
        if (c.litX >= 0) {
            EXPECT_GT(Channel(At(c.litX, c.litY), 16), 64);
        }
    }
}

// ---- Every kind ----

struct KindCase {
    const char* header;
    // The predicate tests the loaded object's kind by dynamic_cast, as IsA builds it.
    std::function<bool(IGameObject&)> isKind;
};

template <class Kind>
std::function<bool(IGameObject&)> IsA() {
    return [](IGameObject& object) { return dynamic_cast<Kind*>(&object) != nullptr; };
}

// The order matters: the bare-data test below uses the same index for its keywords and for these
// kinds.
const KindCase kKinds[] = {
    {kPlanet, IsA<PlanetObject>()},
    {kStar, IsA<StarObject>()},
    {kShootingStar, IsA<shootingStar>()},
    {kWormhole, IsA<WormholeObject>()},
};

TEST_F(SpaceObjectsTest, InVerificationEveryKindAnswersWithoutActing) {
    for (const KindCase& kind : kKinds) {
        SCOPED_TRACE(kind.header);
        IGameObject& object = Load(kind.header);
        ASSERT_TRUE(kind.isKind(object));
        const int x = object.xpos();
        const auto* wormhole = dynamic_cast<WormholeObject*>(&object);
        const colWormhole* swirl = wormhole != nullptr ? wormhole->Swirl() : nullptr;

        // Verify answers whether a message would be accepted. Known travel states give true and an
        // unknown state gives false, and the checks after 500 ms show nothing was acted on.
        EXPECT_TRUE(Verify(object, "runstate_travel"));
        EXPECT_TRUE(Verify(object, "changestate_travel"));
        EXPECT_FALSE(Verify(object, "changestate_nosuch"));
        m_timers.Advance(500);
        EXPECT_EQ(object.CurrentState(), "default");
        EXPECT_EQ(object.xpos(), x) << "no path was started";
        if (wormhole != nullptr) {
            // The swirl must be the very same object, not a new one built by a verified message.
            EXPECT_EQ(wormhole->Swirl(), swirl);
        }
    }
    // A PlanetObject built with no data has no velocity.
    EXPECT_FALSE(PlanetObject().GetVelocity().has_value());
}

TEST_F(SpaceObjectsTest, EveryKindSurvivesDataWithoutPictureOrStates) {
    // The shared data file holds only placeholder lines, so each kind loads with no picture and no
    // states.
    WriteProgramFile("\\Info\\bare\\data.txt", "nothing\nnothing\nnothing\nnothing\nunused\n");
    const char* keywords[] = {"planetobject", "starobject", "shootingStar", "wormholeobject"};
    kiv::Bitmap surface(800, 600);
    for (std::size_t i = 0; i < std::size(keywords); ++i) {
        SCOPED_TRACE(keywords[i]);
        const std::string name = "bare" + std::to_string(i);
        const std::string header = "\\Info\\bare\\" + name + ".txt";
        // Each header gives the kind's keyword, a name, four zeros and the shared data path.
        WriteProgramFile(header, std::string(keywords[i]) + "\n" + name +
                                     "\n0\n0\n0\n0\n<CurrentDirectory>\\data.txt\nnothing\n\n");
        IGameObject& object = Load(header);
        EXPECT_TRUE(kKinds[i].isKind(object));
        // Every kind is drawn on both paths, then turned off, released and drawn again. None of
        // these steps may fail, and each kind logs that it was turned on without a current state.
        Frame(object);
        object.Refresh(&surface, 0, 0);
        object.TurnOff();
        object.Release(true);
        Frame(object);
        EXPECT_NE(Log().find(name + " was turned on without a current state"), std::string::npos)
            << Log();
    }
}
