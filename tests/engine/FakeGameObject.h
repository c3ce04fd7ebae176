/*
 * Every IGameObject member gets a trivial body. Interpret and HandleMessage append to public
 * vectors that tests read or clear directly. Name, type, picture name, visibility, the on flag,
 * parent, children and current state live in plain fields that their setters and getters share.
 * The rest return nullptr, zero, false or an empty string, or do nothing. ProcessState and
 * PeekCurrentState share m_currentState, so a state processed earlier is what a later peek answers
 * at any point. No call order is needed.
 */
#pragma once
// A game object that does nothing but remember what it was asked to interpret: the target
// for tests of code that drives objects through IGameObject (scripts, messages).

#include <string>
#include <utility>
#include <vector>

#include "engine/IGameObject.h"
#include "util/SourceLine.h"

class FakeGameObject : public IGameObject {
public:
    // One record per Interpret call, kept so a test can check what was asked, whether it was a
    // verification pass, and where in the data it came from.
    struct InterpretCall {
        std::string statement;
        bool verifyMode;
        // Taken from kiv::CurrentSourceLine at the moment of the call, so it holds the line being
        // read then, not when the test looks.
        std::string place;  // the data line marked while it was asked (kiv::SourceLine)
    };

    // Statements passed to Interpret, in order.
    std::vector<std::string> Interpreted() const {
        // Drops verifyMode and place so a test can compare the plain statement order with one
        // vector equality.
        std::vector<std::string> statements;
        for (const InterpretCall& call : m_interpretCalls) statements.push_back(call.statement);
        return statements;
    }

    // Both logs are public so a test can inspect or clear them between steps without accessors.
    std::vector<InterpretCall> m_interpretCalls;
    std::vector<std::string> m_handledMessages;

    // The isValid out-parameter is never written, so it keeps whatever value the caller set before
    // the call.
    void Interpret(const std::string& statement, bool verifyMode, bool&) override {
        m_interpretCalls.push_back({statement, verifyMode, kiv::CurrentSourceLine()});
    }
    // Only the message text is kept; the sender and the verify flag are ignored and isValid is
    // left untouched.
    void HandleMessage(const std::string& message, IGameObject*, bool, bool&) override {
        m_handledMessages.push_back(message);
    }

    PuzzlePieceMemento* PuzzlePieceInfo() override { return nullptr; }
    void SetPuzzlePieceInfo(const PuzzlePieceMemento&) override {}
    DShowObj* GetDShowObj() override { return nullptr; }
    GameObjectList& Children() override { return m_children; }
    void SetChildren(GameObjectList children) override { m_children = std::move(children); }
    const kiv::Texture* DirectDrawingSurface() override { return nullptr; }
    std::string CurrentState() override { return m_currentState; }
    IMessageTarget* Parent() override { return m_parent; }
    void SetParent(IMessageTarget* parent) override { m_parent = parent; }
    std::int32_t CurrentTextureYCoord() override { return 0; }
    void SetCurrentTextureYCoord(std::int32_t) override {}
    std::int32_t CurrentTextureXCoord() override { return 0; }
    void SetCurrentTextureXCoord(std::int32_t) override {}
    // Always 0, and SetTimerID discards its value, so code that checks for a running animation
    // timer always sees none here.
    std::uint32_t TimerID() override { return 0; }
    void SetTimerID(std::uint32_t) override {}
    kiv::Bitmap* DrawingSurface() override { return nullptr; }
    void AddAnimationState(std::shared_ptr<AnimationState>, const std::string&) override {}
    void SetDrawingSurface(kiv::Bitmap*) override {}
    const kiv::Bitmap* picture() override { return nullptr; }
    kiv::Bitmap* PictureHandle() override { return nullptr; }
    void SetPictureHandle(kiv::Bitmap*) override {}
    void SetPictureName(const std::string& name) override { m_pictureName = name; }
    std::string PictureName() override { return m_pictureName; }
    void SetObjectName(const std::string& name) override { m_objectName = name; }
    std::string ObjectName() override { return m_objectName; }
    void SetObjectType(const std::string& type) override { m_objectType = type; }
    std::string ObjectType() override { return m_objectType; }
    void SetVisible(bool visible) override { m_visible = visible; }
    bool Visible() override { return m_visible; }
    void SetObjectOn(bool on) override { m_on = on; }
    bool ObjectOn() override { return m_on; }
    // Every position and size setter discards its value and every getter returns 0, so the object
    // has an empty box at the origin.
    void Setxpos(std::int16_t) override {}
    std::int16_t xpos() override { return 0; }
    void Setypos(std::int16_t) override {}
    std::int16_t ypos() override { return 0; }
    void Setheight(std::int16_t) override {}
    std::int16_t height() override { return 0; }
    std::int16_t width() override { return 0; }
    void Setwidth(std::int16_t) override {}
    // Always false: no point ever hits this object.
    bool AreWeOnTheObject(std::int16_t, std::int16_t) override { return false; }
    // Stores the state asked for, so CurrentState and PeekCurrentState return it afterwards, but
    // always answers "nothing".
    std::string ProcessState(const std::string& stateName) override {
        m_currentState = stateName;
        return "nothing";
    }
    ObjState* QueryObjState(const std::string&) override { return nullptr; }
    SoundState* QuerySoundState(const std::string&) override { return nullptr; }
    AnimationState* QueryAnimationState(const std::string&) override { return nullptr; }
    AnimationFrame* QueryFrameState(const std::string&) override { return nullptr; }
    // Ignores the point and the event name and returns the last state given to ProcessState, or an
    // empty string before any.
    std::string PeekCurrentState(std::int16_t, std::int16_t, const std::string&) override {
        return m_currentState;
    }
    void UpdateGameObject(std::int16_t, std::int16_t, const std::string&) override {}
    void LoadObject(const std::string&, const std::string&, const std::string&, std::int16_t,
                    IMessageTarget*, std::int16_t&, std::int16_t&, const std::string&, IGameObject*,
                    const std::string&, kiv::Bitmap*) override {}
    void Refresh(kiv::Bitmap*, std::int16_t, std::int16_t) override {}
    void RefreshDirectX(kiv::GraphicsDevice*, std::int16_t, std::int16_t) override {}
    // TurnOn and TurnOff only flip m_on, the same flag SetObjectOn writes and ObjectOn reads; no
    // timers or children are touched.
    void TurnOn() override { m_on = true; }
    void TurnOff() override { m_on = false; }
    std::shared_ptr<BitmapObject> GetFrameAsObject(const std::string&) override { return nullptr; }
    void AddChildObject(std::shared_ptr<IGameObject>) override {}
    void UpdateAnimationState() override {}
    void NotifyChild(const std::string&, const std::string&) override {}
    void NotifyParent(const std::string&, bool, bool&) override {}
    // Returns the file name unchanged, with no folder joined to it.
    std::string LoadCurrentDirectory(const std::string& fileName) override { return fileName; }
    void Release(bool) override {}
    void RemoveChild(const std::string&) override {}
    void LoadChildrenObjects(const std::string&, kiv::Bitmap*) override {}
    std::string GetObjHeader(TextStream&) override { return ""; }
    void CreateMemento(GameObjectMemento&) override {}
    void LoadMemento(GameObjectMemento&) override {}
    void Verify() override {}

private:
    GameObjectList m_children;
    IMessageTarget* m_parent = nullptr;
    std::string m_currentState;
    std::string m_pictureName;
    std::string m_objectName;
    std::string m_objectType;
    // New objects are visible but off until TurnOn or SetObjectOn(true).
    bool m_visible = true;
    bool m_on = false;
};
