// The fire screen and the canvas on the program folder tests/fixtures/fire, on a manual
// clock. Fire drawing is checked on a device that records each draw; the canvas on the
// software renderer's pixels.
#include "minigames/FireScreenObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "MessageSending.h"
#include "PixelAssert.h"
#include "engine/EngineFixture.h"
#include "gfx/Graphics.h"
#include "gfx/ParticleEffects.h"
#include "platform/SdlGraphicsDevice.h"
#include "platform/Timers.h"
#include "registry/GlobalRegistries.h"
#include "registry/ObjectFactory.h"
#include "util/KeyedList.h"

namespace {

using kiv::PrimitiveType;

// A fixed 16×16 texture with no pixels; draws are matched against such textures by pointer, not by
// content.
class NamedTexture : public kiv::Texture {
public:
    int Width() const override { return 16; }
    int Height() const override { return 16; }
};

// Keeps a copy of every draw with the texture it used.
class RecordingDevice : public kiv::GraphicsDevice {
public:
    // Copies the vertices, so a record keeps what was drawn even if the caller's array changes
    // later.
    struct Draw {
        PrimitiveType type;
        int count;
        const kiv::Texture* texture;
        std::vector<SpriteVertex> vertices;
    };
    std::vector<Draw> draws;

    void Clear(std::uint32_t) override {}
    void BeginScene() override {}
    void EndScene() override {}
    void Present() override {}
    void SetBlendFactors(kiv::BlendFactor, kiv::BlendFactor) override {}
    void SetAlphaBlending(bool) override {}
    void SetPointSprites(bool) override {}
    void SetPointSize(float) override {}
    void SetPointScaling(bool) override {}
    void SetTexture(const kiv::Texture* texture) override { m_texture = texture; }
    void DrawPrimitiveUP(PrimitiveType type, int count, const SpriteVertex* vertices) override {
        const int used = type == PrimitiveType::TriangleStrip ? count + 2
                         : type == PrimitiveType::LineList    ? 2 * count
                                                              : count;
        draws.push_back(
            {type, count, m_texture, std::vector<SpriteVertex>(vertices, vertices + used)});
    }
    // Every texture load succeeds with a new NamedTexture, so objects that load pictures get one
    // without this device reading any file.
    std::shared_ptr<kiv::Texture> CreateTexture(std::string_view, std::uint32_t) override {
        return std::make_shared<NamedTexture>();
    }
    // No writable textures here, which is why the canvas tests switch to the headless device.
    std::shared_ptr<kiv::WritableTexture> CreateWritableTexture(int, int) override {
        return nullptr;
    }
    void ResetFullScreen() override {}
    std::uint32_t ReadPixel(int, int) override { return 0; }
    bool Screenshot(const std::string&) override { return false; }

private:
    // The texture last passed to SetTexture, null until the first call; each draw records it.
    const kiv::Texture* m_texture = nullptr;
};

// Object headers in the fire fixture folder, turned into full paths by AppPath when loaded.
constexpr const char* kFire = "\\Info\\fire\\fire.txt";
constexpr const char* kCanvas = "\\Info\\fire\\canvas.txt";
constexpr const char* kRoom = "\\Info\\fire\\room.txt";
// The canvas's own background and paint colours, compared against pixels below.
constexpr std::uint32_t kWhite = CanvasObject::kBackground;
constexpr std::uint32_t kBlue = CanvasObject::kPaint;

class FireScreenObjectsTest : public TempProgramFolder {
protected:
    // Order matters: the fixture folder first, then the manual clock as the time services, a fresh
    // AnimatingObjects list, and the glow particle texture swapped for a NamedTexture after saving
    // the old one for TearDown.
    void SetUp() override {
        TempProgramFolder::SetUp();
        UseFixture("fire");
        kiv::InstallTimeServices(&m_timers.GetClock(), &m_timers);
        AnimatingObjects = std::make_unique<kiv::KeyedList<IGameObject*>>();
        m_savedGlow = g_texGlowParticle;
        g_texGlowParticle = std::make_shared<NamedTexture>();
    }
    void TearDown() override {
        // TearDown runs in reverse: loaded objects are dropped before graphics are released, then
        // the glow texture and time services are put back.
        m_objects.clear();
        ReleaseGraphics();
        g_texGlowParticle = m_savedGlow;
        kiv::InstallTimeServices(nullptr, nullptr);
        TempProgramFolder::TearDown();
    }

    RecordingDevice& UseRecordingDevice() {
        // The reference is taken before ownership moves into the graphics set-up and stays usable
        // until ReleaseGraphics in TearDown.
        auto device = std::make_unique<RecordingDevice>();
        RecordingDevice& ref = *device;
        InitGraphicsWithDevice(std::move(device));
        return ref;
    }
    void UseHeadlessDevice() { InitGraphicsWithDevice(kiv::SdlGraphicsDevice::CreateHeadless()); }

    template <class Kind = IGameObject>
    Kind& Load(const std::string& header) {
        // Each object is made under m_layer and kept alive in m_objects for the whole test; a
        // failed load or a different kind throws, ending the test instead of going on with a null
        // reference.
        auto object = CreateGameObject(AppPath(header), nullptr, &m_layer);
        EXPECT_NE(object, nullptr) << header;
        if (object == nullptr) throw std::runtime_error("cannot load " + header);
        m_objects.push_back(object);
        auto* kind = dynamic_cast<Kind*>(object.get());
        if (kind == nullptr) throw std::runtime_error(header + " is another kind");
        return *kind;
    }
    FireScreenObject& LitFire() {
        auto& fire = Load<FireScreenObject>(kFire);
        fire.TurnOn();
        return fire;
    }

    // Raw pointers let tests compare which fires are left and in what order, not just how many.
    static std::vector<const colFireFX*> FireList(const FireScreenObject& fire) {
        std::vector<const colFireFX*> list;
        for (const auto& f : fire.Fires()) list.push_back(f.get());
        return list;
    }
    // One frame cleared to opaque black and drawn at (0, 0), without Present; pixels are read from
    // the device afterwards.
    static void Frame(IGameObject& object) {
        g_ptrDevice->Clear(0xFF000000);
        g_ptrDevice->BeginScene();
        object.RefreshDirectX(nullptr, 0, 0);
        g_ptrDevice->EndScene();
    }
    // The clock moves only here, so anything seeded or animated by time is repeatable.
    void Advance(int ms) { m_timers.Advance(ms); }

    kiv::ManualTimers m_timers{5'000'000};
    RecordingParent m_layer;
    // Owns every loaded object until TearDown clears it.
    std::vector<std::shared_ptr<IGameObject>> m_objects;
    std::shared_ptr<kiv::Texture> m_savedGlow;
};

// ---- Fire screen ----

TEST_F(FireScreenObjectsTest, FiftyFiresOfTwentyFlamesAreScatteredFromAClockSeed) {
    // Each of the 50 fires has 20 flames set up at load and a centre inside the 800×600 area, yet
    // nothing burns until the fire is turned on.
    auto& fire = Load<FireScreenObject>(kFire);
    ASSERT_EQ(fire.Fires().size(), 50u);
    for (const auto& f : fire.Fires()) {
        EXPECT_EQ(f->ParticleCounts, 20);
        EXPECT_EQ(f->Particles().size(), 21u) << "begun";
        EXPECT_GE(f->sngNewX, 0.0f);
        EXPECT_LT(f->sngNewX, 800.0f);
        EXPECT_GE(f->sngNewY, 0.0f);
        EXPECT_LT(f->sngNewY, 600.0f);
    }
    EXPECT_FALSE(fire.Burning()) << "lit when turned on";

    // The same clock gives the same layout; another time another.
    auto& twin = Load<FireScreenObject>(kFire);
    Advance(1);
    auto& later = Load<FireScreenObject>(kFire);
    int sameAsTwin = 0;
    int sameAsLater = 0;
    for (std::size_t i = 0; i < 50; ++i) {
        // A bool adds as 0 or 1, so each sum counts the equal x positions.
        sameAsTwin += fire.Fires()[i]->sngNewX == twin.Fires()[i]->sngNewX;
        sameAsLater += fire.Fires()[i]->sngNewX == later.Fires()[i]->sngNewX;
    }
    EXPECT_EQ(sameAsTwin, 50);
    EXPECT_LT(sameAsLater, 5);
}

TEST_F(FireScreenObjectsTest, EachReducePutsOutEveryOtherFireAndTheThirdPutsOutTheRest) {
    auto& fire = LitFire();
    const std::vector<const colFireFX*> start = FireList(fire);

    // The command is found in any case and after a target prefix: toobj_fire_ReduceFire,
    // REDUCEFIRE and reducefire each count.
    Send(fire, "toobj_fire_ReduceFire");
    std::vector<const colFireFX*> expected;
    // Removing the fires at indices 0, 2, 4, … keeps those at 1, 3, …, 49: 25 of the 50, in their
    // old order.
    for (std::size_t i = 1; i < start.size(); i += 2) expected.push_back(start[i]);
    EXPECT_EQ(FireList(fire), expected) << "the 1st, 3rd, 5th … go";
    EXPECT_TRUE(fire.Burning());

    // 25 fires: nearest(12.5) is 12, so the last one stays.
    Send(fire, "REDUCEFIRE");
    std::vector<const colFireFX*> second;
    // Of 25 fires, indices 1, 3, …, 23 give 12; with index 24 kept that makes 13.
    for (std::size_t i = 1; i < 24; i += 2) second.push_back(expected[i]);
    second.push_back(expected[24]);
    EXPECT_EQ(FireList(fire), second);
    EXPECT_TRUE(fire.Burning());

    // The third reduce removes no fire but puts the fire out, and the count still rises to 3.
    Send(fire, "reducefire");
    EXPECT_EQ(FireList(fire), second) << "13 fires left, no longer drawn";
    EXPECT_FALSE(fire.Burning());
    EXPECT_EQ(fire.ReduceCount(), 3);
}

TEST_F(FireScreenObjectsTest, ResetLightsFiftyNewFiresThatTakeThreeMoreReduces) {
    auto& fire = LitFire();
    for (int i = 0; i < 3; ++i) Send(fire, "reducefire");
    ASSERT_FALSE(fire.Burning());
    const float oldX = fire.Fires()[0]->sngNewX;

    Send(fire, "resetfire");
    ASSERT_EQ(fire.Fires().size(), 50u);
    EXPECT_NE(fire.Fires()[0]->sngNewX, oldX) << "new places, the generator not reseeded";
    EXPECT_TRUE(fire.Burning());
    EXPECT_EQ(fire.ReduceCount(), 0);

    // A reset fire goes through the same three reduces: 50 to 25, 25 to 13, then out.
    const std::size_t left[] = {25, 13, 13};
    const bool burning[] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
        Send(fire, "reducefire");
        EXPECT_EQ(fire.Fires().size(), left[i]) << "reduce " << i + 1;
        EXPECT_EQ(fire.Burning(), burning[i]) << "reduce " << i + 1;
    }
}

TEST_F(FireScreenObjectsTest, StopLeavesTheFiresAndTurningOnLightsTheSameOnes) {
    auto& fire = LitFire();
    Send(fire, "reducefire");
    const std::vector<const colFireFX*> before = FireList(fire);
    // stopfire puts the fire out without dropping fires or reduces; turning it off and on lights
    // the same list again with the count kept at 1.
    Send(fire, "stopfire");
    EXPECT_FALSE(fire.Burning());
    EXPECT_EQ(FireList(fire), before);
    fire.TurnOff();
    fire.TurnOn();
    EXPECT_TRUE(fire.Burning());
    EXPECT_EQ(FireList(fire), before);
    EXPECT_EQ(fire.ReduceCount(), 1);
}

TEST_F(FireScreenObjectsTest, AMessageNamingSeveralCommandsDoesTheFirstInTheFixedOrder) {
    struct Case {
        const char* message;
        std::size_t fires;
        bool burning;
        std::int16_t reduces;
    };
    // Each message names two commands, or one inside other text, and the result shows which single
    // command ran: reduce beats reset, stop beats reset, and the name is found anywhere in the
    // message in any case.
    const Case cases[] = {
        {"resetfire_reducefire", 25, true, 1},  // reduce before stop and reset
        {"stopfire_resetfire", 50, false, 0},   // stop before reset
        {"xxResetFirexx", 50, true, 0},
    };
    for (const Case& c : cases) {
        // A fresh fire for each case, so no state carries over from the one before.
        auto& fire = LitFire();
        Send(fire, c.message);
        EXPECT_EQ(fire.Fires().size(), c.fires) << c.message;
        EXPECT_EQ(fire.Burning(), c.burning) << c.message;
        EXPECT_EQ(fire.ReduceCount(), c.reduces) << c.message;
    }
}

TEST_F(FireScreenObjectsTest, APutOutFireStaysOutWhenTheRoomIsLeftAndShownAgain) {
    RecordingDevice& device = UseRecordingDevice();
    auto& fire = LitFire();
    for (int i = 0; i < 3; ++i) Send(fire, "reducefire");

    fire.TurnOff();
    fire.TurnOn();
    EXPECT_FALSE(fire.Burning()) << "not relit by coming back";
    Send(fire, "reducefire");
    EXPECT_FALSE(fire.Burning()) << "a fourth reduce keeps it out";
    fire.TurnOn();
    // A hundred more reduces change nothing once the fire is out: the 13 fires stay, and a frame
    // draws none of them.
    for (int i = 0; i < 100; ++i) Send(fire, "reducefire");
    EXPECT_FALSE(fire.Burning());
    EXPECT_EQ(fire.Fires().size(), 13u);
    Advance(50);
    Frame(fire);
    EXPECT_TRUE(device.draws.empty());

    // Only resetfire lights a put-out fire again.
    Send(fire, "resetfire");
    EXPECT_TRUE(fire.Burning()) << "a reset still lights it again";
}

TEST_F(FireScreenObjectsTest, VerificationAnswersFireMessagesWithoutActing) {
    auto& fire = LitFire();
    Send(fire, "reducefire");
    const std::vector<const colFireFX*> before = FireList(fire);
    for (const char* message : {"reducefire", "stopfire", "resetfire", "toobj_x_ResetFire"}) {
        bool isValid = false;
        // With the third argument true the message is only checked: isValid is set for each fire
        // command, with or without prefix, while fires, burning and count stay as they were after
        // the first reduce.
        fire.HandleMessage(message, nullptr, true, isValid);
        EXPECT_TRUE(isValid) << message;
        EXPECT_EQ(FireList(fire), before) << message;
        EXPECT_TRUE(fire.Burning()) << message;
        EXPECT_EQ(fire.ReduceCount(), 1) << message;
    }
    // Anything else is the inner object's to judge.
    EXPECT_FALSE(Verify(fire, "changestate_nosuchstate"));
    EXPECT_TRUE(Verify(fire, "changestate_default"));
}

TEST_F(FireScreenObjectsTest, DrawsOnlyTheFlamesEveryFireOncePerFrameInListOrder) {
    RecordingDevice& device = UseRecordingDevice();
    auto& fire = Load<FireScreenObject>(kFire);
    Frame(fire);
    EXPECT_TRUE(device.draws.empty()) << "not lit before it is turned on";

    fire.TurnOn();
    ASSERT_NE(fire.DirectDrawingSurface(), nullptr) << "the fixture gives it a picture";
    std::vector<SpriteVertex> firstFrame;
    // Two frames 50 ms apart: each draws one point list per fire, 50 in the fire list's order,
    // with the glow texture and the fire's own 20 vertices.
    for (int frame = 0; frame < 2; ++frame) {
        device.draws.clear();
        Advance(50);
        Frame(fire);
        ASSERT_EQ(device.draws.size(), 50u) << "no quad for its own picture";
        for (std::size_t i = 0; i < 50; ++i) {
            const RecordingDevice::Draw& draw = device.draws[i];
            EXPECT_EQ(draw.type, PrimitiveType::PointList);
            EXPECT_EQ(draw.count, 20);
            EXPECT_EQ(draw.texture, g_texGlowParticle.get());
            const auto vertices = fire.Fires()[i]->Vertices();
            ASSERT_EQ(draw.vertices.size(), 20u);
            EXPECT_EQ(draw.vertices[7].x, vertices[7].x) << "fire " << i << " drawn in place";
            EXPECT_EQ(draw.vertices[7].color, vertices[7].color);
        }
        if (frame == 0) {
            firstFrame = device.draws[0].vertices;
        } else {
            EXPECT_NE(device.draws[0].vertices[3].y, firstFrame[3].y) << "updated each frame";
        }
    }

    // Once stopped, a frame draws nothing.
    Send(fire, "stopfire");
    device.draws.clear();
    Frame(fire);
    EXPECT_TRUE(device.draws.empty());
}

// ---- Canvas ----

TEST_F(FireScreenObjectsTest, TheCanvasStartsWhiteAndTheMouseLeavesABlueTrail) {
    // The canvas needs a writable texture, which the headless software device provides.
    UseHeadlessDevice();
    auto& room = Load(kRoom);
    room.TurnOn();
    Send(room, "toobj_fire_stopfire");
    // The room's first child is the canvas, whose texture covers 800×600.
    auto& canvas = dynamic_cast<CanvasObject&>(*room.Children().At(0));
    const kiv::WritableTexture* texture = canvas.CanvasTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 800);
    EXPECT_EQ(texture->Height(), 600);

    // Movement reaches every visible child of the room, clicks too.
    for (std::int16_t x = 100; x <= 140; ++x) room.UpdateGameObject(x, 200, "handmouseover");
    room.UpdateGameObject(300, 350, "handmouseclick");
    // The 41 points along y 200 and the click are drawn in one frame before any pixel is read.
    Frame(room);

    // True exactly for the pixels the mouse passed over or clicked.
    const auto trail = [](int x, int y) {
        return (y == 200 && x >= 100 && x <= 140) || (x == 300 && y == 350);
    };
    // The band runs one pixel past the trail on every side, so each point paints a single pixel
    // and leaves its neighbours white.
    for (int y = 199; y <= 201; ++y) {
        for (int x = 98; x <= 142; ++x) {
            EXPECT_TRUE(ColorNear(g_ptrDevice->ReadPixel(x, y), trail(x, y) ? kBlue : kWhite))
                << x << ", " << y;
        }
    }
    // The click's pixel, the four corners and the centre.
    for (const auto& [x, y] :
         {std::pair{300, 350}, {0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}}) {
        EXPECT_TRUE(ColorNear(g_ptrDevice->ReadPixel(x, y), trail(x, y) ? kBlue : kWhite))
            << x << ", " << y;
    }
    EXPECT_EQ(Hex(texture->GetPixel(120, 200)), Hex(0xFF0000FF)) << "bytes B 255, G 0, R 0, A 255";
}

TEST_F(FireScreenObjectsTest, PointsOffTheCanvasPaintNothingThoseOnItOnePixel) {
    UseHeadlessDevice();
    auto& room = Load(kRoom);
    room.TurnOn();
    auto& canvas = dynamic_cast<CanvasObject&>(*room.Children().At(0));
    // Just past each edge (where a flat index would wrap onto the next or previous row) and
    // far outside, directly and through the room, as any recorded mouse position arrives.
    const std::pair<std::int16_t, std::int16_t> points[] = {
        {800, 0}, {-1, 1},     {0, -1},    {799, 600},     {800, 599},
        {-1, -1}, {-32768, 0}, {0, 32767}, {32767, 32767}, {-32768, -32768},
    };
    // Each point goes to the canvas directly and to the room as a click; all lie off the 800×600
    // texture, so none may paint.
    for (const auto& [x, y] : points) {
        canvas.UpdateGameObject(x, y, "handmouseover");
        room.UpdateGameObject(x, y, "handmouseclick");
    }
    // A room far to the right and below: the child's 16-bit coordinates wrap round
    // (-32768 - 1000 becomes 31768) and must still miss the canvas.
    room.Setxpos(1000);
    room.Setypos(1000);
    // The same points sent through the moved room, each wrapped as described, still paint nothing.
    for (const auto& [x, y] : points) room.UpdateGameObject(x, y, "handmouseover");

    // Two corners, which are on it, are the only pixels painted.
    canvas.UpdateGameObject(0, 0, "handmouseover");
    canvas.UpdateGameObject(799, 599, "handmouseover");

    const kiv::WritableTexture& texture = *canvas.CanvasTexture();
    std::vector<std::pair<int, int>> painted;
    // Scanning all 800 × 600 = 480,000 pixels finds only the two corners changed from white.
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (texture.GetPixel(x, y) != kWhite) painted.emplace_back(x, y);
        }
    }
    EXPECT_EQ(painted, (std::vector<std::pair<int, int>>{{0, 0}, {799, 599}}));
}

// ---- Both ----

TEST_F(FireScreenObjectsTest, WithoutStatesOrPictureTheyLogAndKeepWorking) {
    UseHeadlessDevice();
    // Both objects come from headers with no states or picture and go through the same turn-on,
    // mouse, message, frame and turn-off sequence without failing.
    auto& fire = Load<FireScreenObject>("\\Info\\fire\\bare.txt");
    auto& canvas = Load<CanvasObject>("\\Info\\fire\\barecanvas.txt");
    for (IGameObject* object :
         {static_cast<IGameObject*>(&fire), static_cast<IGameObject*>(&canvas)}) {
        object->TurnOn();
        object->UpdateGameObject(10, 10, "handmouseover");
        Send(*object, "reducefire");
        Send(*object, "changestate_default");
        Frame(*object);
        object->TurnOff();
    }
    // The fire still halves from 50 to 25 on one reduce and the canvas still paints at (10, 10),
    // while each turn-on is logged as having no current state.
    EXPECT_EQ(fire.Fires().size(), 25u);
    EXPECT_EQ(canvas.CanvasTexture()->GetPixel(10, 10), kBlue);
    const std::string log = Log();
    EXPECT_NE(log.find("barefire was turned on without a current state"), std::string::npos) << log;
    EXPECT_NE(log.find("barecanvas was turned on without a current state"), std::string::npos);
}

TEST_F(FireScreenObjectsTest, ACanvasLoadedWithoutADeviceSaysSoAndPaintsNothing) {
    // Without a device the canvas loads with no texture, and painting and refreshing only log.
    auto& canvas = Load<CanvasObject>(kCanvas);
    EXPECT_EQ(canvas.CanvasTexture(), nullptr);
    canvas.TurnOn();
    canvas.UpdateGameObject(10, 10, "handmouseover");
    canvas.RefreshDirectX(nullptr, 0, 0);
    EXPECT_NE(Log().find("canvas: there is no canvas to paint on"), std::string::npos) << Log();
}

TEST_F(FireScreenObjectsTest, ReleaseFreesTheFiresAndTheCanvasUnlessTheObjectIsGlobal) {
    UseHeadlessDevice();
    auto& fire = LitFire();
    auto& canvas = Load<CanvasObject>(kCanvas);
    fire.TurnOff();
    // A non-global release empties the fires, puts the fire out and frees the canvas texture;
    // mouse and frame calls on either still run afterwards.
    fire.Release(false);
    canvas.Release(false);
    EXPECT_TRUE(fire.Fires().empty());
    EXPECT_FALSE(fire.Burning());
    EXPECT_EQ(canvas.CanvasTexture(), nullptr);
    canvas.UpdateGameObject(1, 1, "handmouseover");  // harmless after release
    Frame(canvas);
    Frame(fire);

    // A global one outlives the screens that show it; the final release frees it.
    g_cGlobalObjects = std::make_unique<kiv::KeyedList<std::shared_ptr<IGameObject>>>();
    auto& globalFire = LitFire();
    auto& globalCanvas = Load<CanvasObject>(kCanvas);
    // m_objects[size − 2] is the fire just loaded by LitFire and back() the canvas after it;
    // adding them to the global list by name makes them global.
    g_cGlobalObjects->Add("fire", m_objects[m_objects.size() - 2]);
    g_cGlobalObjects->Add("canvas", m_objects.back());
    // A non-global release keeps a global object's fires and texture; only release(true) frees
    // them.
    globalFire.Release(false);
    globalCanvas.Release(false);
    EXPECT_EQ(globalFire.Fires().size(), 50u);
    EXPECT_NE(globalCanvas.CanvasTexture(), nullptr);
    globalFire.Release(true);
    globalCanvas.Release(true);
    EXPECT_TRUE(globalFire.Fires().empty());
    EXPECT_EQ(globalCanvas.CanvasTexture(), nullptr);
}

}  // namespace
