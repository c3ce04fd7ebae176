/*
 * Checks graphics start-up and texture loading against a temporary program folder whose particle
 * fixture lacks only the music picture. InitGraphics fills the global device and particle texture
 * pointers, sets the transparent colour and logs each missing picture to general.txt in the user
 * folder. ReleaseGraphics, called again in TearDown, clears all of them. One test draws through
 * the real device and reads pixels back to check colour keying and additive blending.
 */
#include "gfx/Graphics.h"

#include "PixelAssert.h"
#include "TempProgramFolder.h"
#include "util/TestingObject.h"

namespace {

// Pointers to all eighteen global particle textures, so one loop can count the loaded ones and
// another can check that each is cleared.
const std::shared_ptr<kiv::Texture>* const kAllParticleTextures[] = {
    &g_texParticle,         &g_texStarParticle,       &g_texGlowParticle,
    &g_texSunParticle,      &g_texPointyStarParticle, &g_texExplosionParticle,
    &g_texSunParticle2,     &g_texDaisyParticle,      &g_texFlowerParticle,
    &g_texLilyParticle,     &g_texSmileyParticle,     &g_texSpadeParticle,
    &g_texDiamondParticle,  &g_texHeartParticle,      &g_texCuteStarParticle,
    &g_texPentagonParticle, &g_texCircleParticle,     &g_texMusicParticle,
};

}  // namespace

class GraphicsTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        // The fixture ships every particle picture but the music one.
        UseFixture("particles");
    }
    void TearDown() override {
        ReleaseGraphics();
        TempProgramFolder::TearDown();
    }
};

TEST_F(GraphicsTest, LoadsTheParticleTexturesAndSkipsAMissingOne) {
    // Zeroed first so the next check shows that InitGraphics itself sets the colour.
    g_nTransparentColor = 0;
    ASSERT_TRUE(InitGraphics(kiv::DeviceOptions{}));
    ASSERT_NE(g_ptrDevice, nullptr);
    EXPECT_EQ(g_nTransparentColor, 0xC8C8C8u);

    int loaded = 0;
    // A bool adds 1 for each non-null texture; eighteen pointers minus the missing music picture
    // gives 17.
    for (const auto* texture : kAllParticleTextures) loaded += *texture != nullptr;
    EXPECT_EQ(loaded, 17) << "every picture but the missing music one";
    EXPECT_EQ(g_texMusicParticle, nullptr);
    // The file name is matched without regard to case.
    ASSERT_NE(g_texSunParticle2, nullptr) << "'sunparticle.bmp' finds 'sunParticle.bmp'";
    EXPECT_NE(g_texSunParticle2, g_texSunParticle) << "the sun picture is loaded twice";
    EXPECT_EQ(g_texParticle->Width(), 2);
    EXPECT_EQ(g_texParticle->Height(), 2);
    EXPECT_NE(Get(m_user / "general.txt").find("musicparticle.bmp not found"), std::string::npos)
        << Get(m_user / "general.txt");

    ReleaseGraphics();
    EXPECT_EQ(g_ptrDevice, nullptr);
    for (const auto* texture : kAllParticleTextures) EXPECT_EQ(*texture, nullptr);
}

TEST_F(GraphicsTest, ParticlePicturesAreKeyedBlackAndDrawAdditively) {
    ASSERT_TRUE(InitGraphics(kiv::DeviceOptions{}));
    kiv::GraphicsDevice& device = *g_ptrDevice;
    SetRenderStates(device);
    device.Clear(0xFF102030);
    device.BeginScene();
    // Source alpha with a destination factor of One makes drawing additive: each texel is added to
    // what is already on screen.
    device.SetBlendFactors(kiv::BlendFactor::SourceAlpha, kiv::BlendFactor::One);
    device.SetTexture(g_texParticle.get());
    // The 2 × 2 picture 1:1 at (10, 10): black, white / key grey, dark grey.
    SpriteVertex quad[4] = {{10, 12, 0, 1, 0xFFFFFFFF, 0, 1},
                            {10, 10, 0, 1, 0xFFFFFFFF, 0, 0},
                            {12, 12, 0, 1, 0xFFFFFFFF, 1, 1},
                            {12, 10, 0, 1, 0xFFFFFFFF, 1, 0}};
    // Two triangles in a strip cover the four corners; the last two vertex fields are the texture
    // coordinates, so each screen pixel shows one texel.
    device.DrawPrimitiveUP(kiv::PrimitiveType::TriangleStrip, 2, quad);
    device.EndScene();
    // Black adds zero to the clear colour 0xFF102030, so the pixel keeps it.
    EXPECT_TRUE(ColorNear(device.ReadPixel(10, 10), 0xFF102030)) << "black adds nothing";
    EXPECT_TRUE(ColorNear(device.ReadPixel(11, 10), 0xFFFFFFFF)) << "white saturates";
    // Key grey 0xC8 added per channel gives 0x10+0xC8=0xD8, 0x20+0xC8=0xE8, 0x30+0xC8=0xF8; had
    // grey been keyed, the pixel would stay 0xFF102030.
    EXPECT_TRUE(ColorNear(device.ReadPixel(10, 11), 0xFFD8E8F8))
        << "the key grey of pictures is drawn: only black is keyed";
    // The dark grey texel adds 0x28 to each channel: 0x10+0x28=0x38, and so on.
    EXPECT_TRUE(ColorNear(device.ReadPixel(11, 11), 0xFF384858));
}

TEST_F(GraphicsTest, PicturesLoadKeyedGreyAndMissingOnesGiveNothing) {
    ASSERT_TRUE(InitGraphics(kiv::DeviceOptions{}));
    int width = -1;
    int height = -1;
    // An upper-case name and a lower-case folder path still find the picture.
    auto texture = LoadTexture(g_strAppPath +
                                   "\\info\\globalreferences\\images\\particles\\"
                                   "PARTICLE.BMP",
                               kPictureColorKey, width, height);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);

    // Width and height still hold 2 from the load above; a missing file must reset both to 0.
    EXPECT_EQ(LoadTexture("\\Info\\nothing.png", kPictureColorKey, width, height), nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_NE(Get(m_user / "general.txt").find("\\Info\\nothing.png not found"), std::string::npos);
}

// Checks the IEEE 754 single-precision bit patterns, for example 1.0f as 0x3F800000.
TEST(FloatBits, GivesTheSinglePrecisionPattern) {
    EXPECT_EQ(FloatBits(0.0f), 0x00000000u);
    EXPECT_EQ(FloatBits(1.0f), 0x3F800000u);
    EXPECT_EQ(FloatBits(10.0f), 0x41200000u);
    EXPECT_EQ(FloatBits(-2.5f), 0xC0200000u);
}
