// Drawing: each visible object draws the frames it shows as textured rectangles on the
// 800 × 600 screen, then its visible children, its particle effects and a puzzle piece's
// extra layers.
#include <algorithm>
#include <array>

#include "engine/AnimationFrame.h"
#include "engine/GameObject.h"
#include "engine/PuzzlePieceMemento.h"
#include "gfx/Graphics.h"
#include "gfx/ParticleEffect.h"
#include "gfx/SpriteVertex.h"
#include "platform/Bitmap.h"
#include "util/TextCompare.h"

namespace {

using kiv::kScreenHeight;
using kiv::kScreenWidth;

bool HasPicture(const std::string& pictureName) {
    return !pictureName.empty() && !kiv::EqualsNoCase(pictureName, "nothing");
}

}  // namespace

// One frame's rectangle, clipped to the screen, with texture coordinates that skip the
// clipped part.
void GameObject::DrawFrame(kiv::GraphicsDevice& device, const AnimationFrame& f,
                           std::int16_t offsetX, std::int16_t offsetY) {
    if (m_nTextureWidth <= 0 || m_nTextureHeight <= 0) return;
    const int x0 = ResolveFrameCoord(m_nXpos, f.ScreenX) + offsetX;
    const int y0 = ResolveFrameCoord(m_nYpos, f.ScreenY) + offsetY;

    const int left = std::max(x0, 0);
    const int clipL = std::min(x0, 0);
    int right = x0 + f.width;
    int clipR = 0;
    if (right >= kScreenWidth + 1) {
        clipR = kScreenWidth - right;
        right = kScreenWidth;
    }
    const int top = std::max(y0, 0);
    const int clipT = std::min(y0, 0);
    int bottom = y0 + f.height;
    int clipB = 0;
    if (bottom >= kScreenHeight + 1) {
        clipB = kScreenHeight - bottom;
        bottom = kScreenHeight;
    }

    const float tw = m_nTextureWidth;
    const float th = m_nTextureHeight;
    const float uL = static_cast<float>(f.textureX - clipL) / tw;
    const float uR = static_cast<float>(f.textureX + f.width + clipR) / tw;
    const float vT = static_cast<float>(f.textureY - clipT) / th;
    const float vB = static_cast<float>(f.textureY + f.height + clipB) / th;

    // Corners are clamped to the screen and then moved by half a pixel: the renderer fills
    // the pixels a quad's corners truncate to, so clamping after the half pixel would lose
    // the last column or row at the right and bottom edges.
    auto corner = [](int x, int y, float u, float v) {
        auto clamp = [](float value, float high) { return std::clamp(value, 0.0f, high); };
        return SpriteVertex{clamp(static_cast<float>(x), kScreenWidth) + 0.5f,
                            clamp(static_cast<float>(y), kScreenHeight) + 0.5f,
                            0.0f,
                            1.0f,
                            0xFFFFFFFF,
                            clamp(u, 1.0f),
                            clamp(v, 1.0f)};
    };
    const std::array<SpriteVertex, 4> quad = {
        corner(left, bottom, uL, vB), corner(left, top, uL, vT), corner(right, bottom, uR, vB),
        corner(right, top, uR, vT)};
    device.DrawPrimitiveUP(kiv::PrimitiveType::TriangleStrip, 2, quad.data());
}

void GameObject::AddEffect(std::unique_ptr<ParticleEffect> effect) {
    if (effect == nullptr) return;
    m_cEffects.push_back(std::move(effect));
    m_bEffectsActive = true;
}

void GameObject::RefreshDirectX(kiv::GraphicsDevice*, std::int16_t offsetX, std::int16_t offsetY) {
    if (!m_bVisible) return;
    kiv::GraphicsDevice* device = g_ptrDevice.get();
    if (device != nullptr && HasPicture(m_strPictureName)) {
        device->SetBlendFactors(kiv::BlendFactor::SourceAlpha,
                                kiv::BlendFactor::InverseSourceAlpha);
        device->SetAlphaBlending(true);
        device->SetTexture(m_ptrTexture.get());
        // An object without a texture (a missing picture) is not drawn, but its children are.
        if (m_ptrTexture != nullptr) {
            for (const auto& frame : m_cCurrentFrames) DrawFrame(*device, *frame, offsetX, offsetY);
        }
    }

    // Children are offset by this object's position only, not by its own offsets.
    for (std::size_t i = 0; i < m_cChildren.Count(); ++i) {
        IGameObject& child = *m_cChildren.At(i);
        if (child.Visible()) child.RefreshDirectX(nullptr, m_nXpos, m_nYpos);
    }

    // Effects move twice per drawn frame; one that finishes is dropped before it is drawn.
    for (int pass = 0; pass < 2; ++pass) {
        if (!m_bEffectsActive) continue;
        for (auto it = m_cEffects.begin(); it != m_cEffects.end();) {
            if ((*it)->Update()) {
                it = m_cEffects.erase(it);
            } else {
                (*it)->Render();
                ++it;
            }
        }
        if (m_cEffects.empty()) m_bEffectsActive = false;
    }

    DrawLayers(offsetX, offsetY);
}

void GameObject::DrawLayers(std::int16_t offsetX, std::int16_t offsetY) {
    if (!m_ptrPuzzlePieceInfo || m_ptrPuzzlePieceInfo->m_ptrLayers.empty()) return;
    kiv::GraphicsDevice* device = g_ptrDevice.get();
    if (device == nullptr || m_ptrTexture == nullptr) return;
    // The effect pass may have set its own texture and states; layers are frames of this
    // object's picture.
    device->SetBlendFactors(kiv::BlendFactor::SourceAlpha, kiv::BlendFactor::InverseSourceAlpha);
    device->SetAlphaBlending(true);
    device->SetPointSprites(false);
    device->SetTexture(m_ptrTexture.get());
    for (const variable& layer : m_ptrPuzzlePieceInfo->m_ptrLayers) {
        if (const AnimationFrame* frame = QueryFrameState(layer.m_strName)) {
            DrawFrame(*device, *frame, offsetX, offsetY);
        }
    }
}

void GameObject::Refresh(kiv::Bitmap* surface, std::int16_t offsetX, std::int16_t offsetY) {
    if (!m_bVisible || surface == nullptr) return;
    if (HasPicture(m_strPictureName) && m_hBitmap != nullptr) {
        for (const auto& f : m_cCurrentFrames) {
            const int x0 = ResolveFrameCoord(m_nXpos, f->ScreenX) + offsetX;
            const int y0 = ResolveFrameCoord(m_nYpos, f->ScreenY) + offsetY;
            surface->Copy(x0, y0, f->width, f->height, *m_hBitmap, f->textureX, f->textureY);
        }
    }
    for (std::size_t i = 0; i < m_cChildren.Count(); ++i) {
        IGameObject& child = *m_cChildren.At(i);
        if (child.Visible()) child.Refresh(surface, m_nXpos, m_nYpos);
    }
}
