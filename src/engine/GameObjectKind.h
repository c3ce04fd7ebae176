/*
 * Wraps a GameObject held by value and implements IGameObject by passing each call, with its
 * arguments, to that inner object and returning what it returns. Calls from outside enter through
 * the kind. Calls the inner object makes on itself reach a kind's overrides only where it goes
 * through the derived object it stores during LoadObject; everywhere else they stay inside
 * m_inner. A subclass changes one member by overriding it, and reaches the shared behaviour
 * through Inner() or m_inner.
 */
#pragma once
// The base of every object kind: it holds one GameObject and forwards every member to it,
// so a kind overrides only what it changes. The inner object is told about the kind (its
// derived object) at LoadObject, and calls ProcessState, NotifyParent, AddChildObject and
// Interpret through it, so those overrides take effect from inside the engine too.

#include <memory>
#include <string>

#include "engine/GameObject.h"

class GameObjectKind : public IGameObject {
public:
    GameObjectKind() = default;
    // Copying and assignment are deleted, so a kind is handled by pointer or reference, the same
    // way the inner object holds its derived object.
    GameObjectKind(const GameObjectKind&) = delete;
    GameObjectKind& operator=(const GameObjectKind&) = delete;

    // The inner object, for kinds that build on its helpers.
    GameObject& Inner() { return m_inner; }

    // The inner SetPuzzlePieceInfo creates the record when there is none and assigns into the
    // existing one otherwise.
    PuzzlePieceMemento* PuzzlePieceInfo() override { return m_inner.PuzzlePieceInfo(); }
    void SetPuzzlePieceInfo(const PuzzlePieceMemento& info) override {
        m_inner.SetPuzzlePieceInfo(info);
    }
    DShowObj* GetDShowObj() override { return m_inner.GetDShowObj(); }
    GameObjectList& Children() override { return m_inner.Children(); }
    void SetChildren(GameObjectList children) override { m_inner.SetChildren(std::move(children)); }
    const kiv::Texture* DirectDrawingSurface() override { return m_inner.DirectDrawingSurface(); }
    std::string CurrentState() override { return m_inner.CurrentState(); }
    IMessageTarget* Parent() override { return m_inner.Parent(); }
    void SetParent(IMessageTarget* parent) override { m_inner.SetParent(parent); }
    std::int32_t CurrentTextureYCoord() override { return m_inner.CurrentTextureYCoord(); }
    void SetCurrentTextureYCoord(std::int32_t value) override {
        m_inner.SetCurrentTextureYCoord(value);
    }
    std::int32_t CurrentTextureXCoord() override { return m_inner.CurrentTextureXCoord(); }
    void SetCurrentTextureXCoord(std::int32_t value) override {
        m_inner.SetCurrentTextureXCoord(value);
    }
    std::uint32_t TimerID() override { return m_inner.TimerID(); }
    void SetTimerID(std::uint32_t id) override { m_inner.SetTimerID(id); }
    kiv::Bitmap* DrawingSurface() override { return m_inner.DrawingSurface(); }
    void AddAnimationState(std::shared_ptr<AnimationState> state, const std::string& key) override {
        m_inner.AddAnimationState(std::move(state), key);
    }
    void SetDrawingSurface(kiv::Bitmap* surface) override { m_inner.SetDrawingSurface(surface); }
    const kiv::Bitmap* picture() override { return m_inner.picture(); }
    kiv::Bitmap* PictureHandle() override { return m_inner.PictureHandle(); }
    void SetPictureHandle(kiv::Bitmap* handle) override { m_inner.SetPictureHandle(handle); }
    void SetPictureName(const std::string& name) override { m_inner.SetPictureName(name); }
    std::string PictureName() override { return m_inner.PictureName(); }
    void SetObjectName(const std::string& name) override { m_inner.SetObjectName(name); }
    std::string ObjectName() override { return m_inner.ObjectName(); }
    void SetObjectType(const std::string& type) override { m_inner.SetObjectType(type); }
    std::string ObjectType() override { return m_inner.ObjectType(); }
    void SetVisible(bool visible) override { m_inner.SetVisible(visible); }
    bool Visible() override { return m_inner.Visible(); }
    void SetObjectOn(bool on) override { m_inner.SetObjectOn(on); }
    bool ObjectOn() override { return m_inner.ObjectOn(); }
    void Setxpos(std::int16_t x) override { m_inner.Setxpos(x); }
    std::int16_t xpos() override { return m_inner.xpos(); }
    void Setypos(std::int16_t y) override { m_inner.Setypos(y); }
    std::int16_t ypos() override { return m_inner.ypos(); }
    void Setheight(std::int16_t height) override { m_inner.Setheight(height); }
    std::int16_t height() override { return m_inner.height(); }
    std::int16_t width() override { return m_inner.width(); }
    void Setwidth(std::int16_t width) override { m_inner.Setwidth(width); }
    bool AreWeOnTheObject(std::int16_t x, std::int16_t y) override {
        return m_inner.AreWeOnTheObject(x, y);
    }
    // The inner object calls ProcessState through its derived object, for the starting state in
    // ApplyPreferences and for change statements in Interpret, so an override here replaces those
    // calls too. To keep the base state change, the override must call m_inner.ProcessState
    // itself.
    std::string ProcessState(const std::string& stateName) override {
        return m_inner.ProcessState(stateName);
    }
    ObjState* QueryObjState(const std::string& name) override {
        return m_inner.QueryObjState(name);
    }
    SoundState* QuerySoundState(const std::string& name) override {
        return m_inner.QuerySoundState(name);
    }
    AnimationState* QueryAnimationState(const std::string& name) override {
        return m_inner.QueryAnimationState(name);
    }
    AnimationFrame* QueryFrameState(const std::string& frameName) override {
        return m_inner.QueryFrameState(frameName);
    }
    std::string PeekCurrentState(std::int16_t x, std::int16_t y,
                                 const std::string& action) override {
        return m_inner.PeekCurrentState(x, y, action);
    }
    void UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) override {
        m_inner.UpdateGameObject(x, y, action);
    }
    // The inner object stores derivedObject before it reads anything, so the preference and
    // children steps later in the same load already reach this kind's overrides. width and height
    // are out-parameters that receive the loaded size.
    void LoadObject(const std::string& objType, const std::string& objName,
                    const std::string& dataFileName, std::int16_t depth, IMessageTarget* parent,
                    std::int16_t& width, std::int16_t& height, const std::string& childrenFile,
                    IGameObject* derivedObject, const std::string& preferences,
                    kiv::Bitmap* drawingSurface) override {
        m_inner.LoadObject(objType, objName, dataFileName, depth, parent, width, height,
                           childrenFile, derivedObject, preferences, drawingSurface);
    }
    void Refresh(kiv::Bitmap* surface, std::int16_t offsetX, std::int16_t offsetY) override {
        m_inner.Refresh(surface, offsetX, offsetY);
    }
    void RefreshDirectX(kiv::GraphicsDevice* device, std::int16_t offsetX,
                        std::int16_t offsetY) override {
        m_inner.RefreshDirectX(device, offsetX, offsetY);
    }
    void TurnOn() override { m_inner.TurnOn(); }
    void TurnOff() override { m_inner.TurnOff(); }
    std::shared_ptr<BitmapObject> GetFrameAsObject(const std::string& frameName) override {
        return m_inner.GetFrameAsObject(frameName);
    }
    // Each child read from the children file, and each object an addglobalobj message adds, is
    // passed here through the derived object, so an override sees each of them.
    void AddChildObject(std::shared_ptr<IGameObject> child) override {
        m_inner.AddChildObject(std::move(child));
    }
    void UpdateAnimationState() override { m_inner.UpdateAnimationState(); }
    void NotifyChild(const std::string& message, const std::string& type) override {
        m_inner.NotifyChild(message, type);
    }
    // An override is reached from Interpret's mtp action. HandleMessage's own forwarding to the
    // parent calls the inner NotifyParent directly and does not pass through here.
    void NotifyParent(const std::string& message, bool verifyMode, bool& isValid) override {
        m_inner.NotifyParent(message, verifyMode, isValid);
    }
    // Reached through the derived object when a preferences line carries a runstate_ word.
    // Messages a parent forwards with totype or toobj also arrive here, since they are sent to the
    // child object itself.
    void HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                       bool& isValid) override {
        m_inner.HandleMessage(message, sender, verifyMode, isValid);
    }
    // The inner HandleMessage calls this through the derived object for incrementstate and
    // rundoctorstate, so an override changes how those two commands run.
    void Interpret(const std::string& statement, bool verifyMode, bool& isValid) override {
        m_inner.Interpret(statement, verifyMode, isValid);
    }
    std::string LoadCurrentDirectory(const std::string& fileName) override {
        return m_inner.LoadCurrentDirectory(fileName);
    }
    void Release(bool finalRelease) override { m_inner.Release(finalRelease); }
    void RemoveChild(const std::string& name) override { m_inner.RemoveChild(name); }
    void LoadChildrenObjects(const std::string& childrenFile,
                             kiv::Bitmap* drawingSurface) override {
        m_inner.LoadChildrenObjects(childrenFile, drawingSurface);
    }
    std::string GetObjHeader(TextStream& stream) override { return m_inner.GetObjHeader(stream); }
    // The inner version fills this object's entry and asks each child, through that child's own
    // CreateMemento, for a nested memento.
    void CreateMemento(GameObjectMemento& memento) override { m_inner.CreateMemento(memento); }
    // The inner version applies the saved state, name, position and visibility, then matches saved
    // children by name in any case. A saved child with no match is looked up among the global
    // objects and, when found and linked, given its memento.
    void LoadMemento(GameObjectMemento& memento) override { m_inner.LoadMemento(memento); }
    void Verify() override { m_inner.Verify(); }

protected:
    // Protected, so a kind can call the base behaviour from its overrides; it is built and
    // destroyed with the kind.
    GameObject m_inner;
};
