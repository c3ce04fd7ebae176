#pragma once
// The interface every game object implements: a screen, a button, the doctor, a patient,
// a tool, a puzzle board. GameObject implements all of it; each object kind holds one
// GameObject and forwards what it does not change (GameObjectKind). The members stand in
// their fixed slot order; a property X is X() to read and SetX(value) to write.

#include <cstdint>
#include <memory>
#include <string>

#include "util/KeyedList.h"

class IGameObject;
class ObjState;
class SoundState;
class AnimationState;
class AnimationFrame;
class BitmapObject;
class DShowObj;
class GameObjectMemento;
class PuzzlePieceMemento;
class TextStream;
namespace kiv {
class Bitmap;
class GraphicsDevice;
class Texture;
}  // namespace kiv

using GameObjectList = kiv::KeyedList<std::shared_ptr<IGameObject>>;

// What messages travel between: game objects and, above every screen, the game logic
// layer. A parent is one of these.
class IMessageTarget {
public:
    virtual ~IMessageTarget() = default;
    // Handles `message` (words joined by "_"); in verification mode the outcome comes back
    // through isValid instead of being carried out. `sender` is informational.
    virtual void HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                               bool& isValid) = 0;
    // The one class test of the engine: is this the game logic layer?
    virtual bool IsGameLogicLayer() const { return false; }
    // The object behind this target; nullptr for the game logic layer.
    virtual IGameObject* AsGameObject() { return nullptr; }
};

class IGameObject : public IMessageTarget {
public:
    IGameObject* AsGameObject() override { return this; }

    // 1–2: per-object puzzle data; setting copies the given memento (all but its type) into
    // the object's own, made on first set.
    virtual PuzzlePieceMemento* PuzzlePieceInfo() = 0;
    virtual void SetPuzzlePieceInfo(const PuzzlePieceMemento& info) = 0;
    // 3: the object's media player; nullptr without a sound file.
    virtual DShowObj* GetDShowObj() = 0;
    // 4–5: the children, keyed by ObjectName.
    virtual GameObjectList& Children() = 0;
    virtual void SetChildren(GameObjectList children) = 0;
    // 6: the picture as a device texture; nullptr when none.
    virtual const kiv::Texture* DirectDrawingSurface() = 0;
    // 7: the Name of the current state; "" before the first state change.
    virtual std::string CurrentState() = 0;
    // 8–9: the object or logic layer above; not owned.
    virtual IMessageTarget* Parent() = 0;
    virtual void SetParent(IMessageTarget* parent) = 0;
    // 10–13: source position in the picture of the frame shown last.
    virtual std::int32_t CurrentTextureYCoord() = 0;
    virtual void SetCurrentTextureYCoord(std::int32_t value) = 0;
    virtual std::int32_t CurrentTextureXCoord() = 0;
    virtual void SetCurrentTextureXCoord(std::int32_t value) = 0;
    // 14–15: the animation timer's id, 0 when none runs.
    virtual std::uint32_t TimerID() = 0;
    virtual void SetTimerID(std::uint32_t id) = 0;
    // 16: the drawing surface given at load (the character window's canvas), or nullptr.
    virtual kiv::Bitmap* DrawingSurface() = 0;
    // 17: adds an animation state under `key`.
    virtual void AddAnimationState(std::shared_ptr<AnimationState> state,
                                   const std::string& key) = 0;
    // 18
    virtual void SetDrawingSurface(kiv::Bitmap* surface) = 0;
    // 19: never assigned; always nullptr.
    virtual const kiv::Bitmap* picture() = 0;
    // 20–21: the picture as a bitmap for pixel reads; the writer stores nothing.
    virtual kiv::Bitmap* PictureHandle() = 0;
    virtual void SetPictureHandle(kiv::Bitmap* handle) = 0;
    // 22–27
    virtual void SetPictureName(const std::string& name) = 0;
    virtual std::string PictureName() = 0;
    virtual void SetObjectName(const std::string& name) = 0;
    virtual std::string ObjectName() = 0;
    virtual void SetObjectType(const std::string& type) = 0;
    virtual std::string ObjectType() = 0;
    // 28–31
    virtual void SetVisible(bool visible) = 0;
    virtual bool Visible() = 0;
    virtual void SetObjectOn(bool on) = 0;
    virtual bool ObjectOn() = 0;
    // 32–39: position in the parent's coordinates and size, in pixels.
    virtual void Setxpos(std::int16_t x) = 0;
    virtual std::int16_t xpos() = 0;
    virtual void Setypos(std::int16_t y) = 0;
    virtual std::int16_t ypos() = 0;
    virtual void Setheight(std::int16_t height) = 0;
    virtual std::int16_t height() = 0;
    virtual std::int16_t width() = 0;
    virtual void Setwidth(std::int16_t width) = 0;
    // 40: is (x, y) on a shown pixel of the object?
    virtual bool AreWeOnTheObject(std::int16_t x, std::int16_t y) = 0;
    // 41: changes to the named state; returns "nothing".
    virtual std::string ProcessState(const std::string& stateName) = 0;
    // 42–45: lookups by name; nullptr when absent.
    virtual ObjState* QueryObjState(const std::string& name) = 0;
    virtual SoundState* QuerySoundState(const std::string& name) = 0;
    virtual AnimationState* QueryAnimationState(const std::string& name) = 0;
    virtual AnimationFrame* QueryFrameState(const std::string& frameName) = 0;
    // 46: the state the object would be in for `action` at (x, y).
    virtual std::string PeekCurrentState(std::int16_t x, std::int16_t y,
                                         const std::string& action) = 0;
    // 47: a mouse action at (x, y) in the parent's coordinates; x = y = -1 has no position.
    virtual void UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) = 0;
    // 48: reads the object's files; width and height come back as computed.
    virtual void LoadObject(const std::string& objType, const std::string& objName,
                            const std::string& dataFileName, std::int16_t depth,
                            IMessageTarget* parent, std::int16_t& width, std::int16_t& height,
                            const std::string& childrenFile, IGameObject* derivedObject,
                            const std::string& preferences, kiv::Bitmap* drawingSurface) = 0;
    // 49: draws onto a bitmap surface (before the device exists).
    virtual void Refresh(kiv::Bitmap* surface, std::int16_t offsetX, std::int16_t offsetY) = 0;
    // 50: draws with the graphics device.
    virtual void RefreshDirectX(kiv::GraphicsDevice* device, std::int16_t offsetX,
                                std::int16_t offsetY) = 0;
    // 51–52
    virtual void TurnOn() = 0;
    virtual void TurnOff() = 0;
    // 53: a frame of the picture as a bitmap; nullptr when there is no such frame.
    virtual std::shared_ptr<BitmapObject> GetFrameAsObject(const std::string& frameName) = 0;
    // 54: adds a child (ignored when null or its name is taken); turned on when this is on.
    virtual void AddChildObject(std::shared_ptr<IGameObject> child) = 0;
    // 55: one animation step.
    virtual void UpdateAnimationState() = 0;
    // 56: `message` to every child of ObjectType `type`.
    virtual void NotifyChild(const std::string& message, const std::string& type) = 0;
    // 57: `message` to the parent.
    virtual void NotifyParent(const std::string& message, bool verifyMode, bool& isValid) = 0;
    // 58 is HandleMessage, declared by IMessageTarget.
    // 59: carries out a one-line script action.
    virtual void Interpret(const std::string& statement, bool verifyMode, bool& isValid) = 0;
    // 60: `fileName` with the object's path macros expanded.
    virtual std::string LoadCurrentDirectory(const std::string& fileName) = 0;
    // 61: releases children and parts; a global object survives all but the final release.
    virtual void Release(bool finalRelease) = 0;
    // 62: turns off and removes the first child of that name.
    virtual void RemoveChild(const std::string& name) = 0;
    // 63: builds the children listed in a children file.
    virtual void LoadChildrenObjects(const std::string& childrenFile,
                                     kiv::Bitmap* drawingSurface) = 0;
    // 64–66: memento blocks of the saved game.
    virtual std::string GetObjHeader(TextStream& stream) = 0;
    virtual void CreateMemento(GameObjectMemento& memento) = 0;
    virtual void LoadMemento(GameObjectMemento& memento) = 0;
    // 67: the verification walk over this object and its children.
    virtual void Verify() = 0;
};
