#pragma once
// The one concrete game object: identity, position and size, visibility, on/off, a picture
// with its animation frames, named states, sounds, scripts, regions, children and message
// handling. Object kinds wrap one of these (GameObjectKind) and override a few members;
// the members a kind may override are called through m_ptrDerivedObject, so the override
// takes effect.
//
// The implementation is split by concern:
//   GameObject.cpp          accessors, lifecycle (TurnOn/TurnOff/Release), children
//   GameObjectLoading.cpp   LoadObject, data file, preferences, children file
//   GameObjectStates.cpp    states, run states and their return
//   GameObjectScripts.cpp   scripts and mouse actions
//   GameObjectMessages.cpp  HandleMessage, Interpret, special effects
//   GameObjectMementos.cpp  CreateMemento, LoadMemento, GetObjHeader, global objects' places
//   GameObjectPicture.cpp   picture, frame and sound records, sound playback, hit tests
//   GameObjectAnimation.cpp animation steps and their timers
//   GameObjectDrawing.cpp   drawing the object tree

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationFiles.h"
#include "engine/IGameObject.h"
#include "engine/SoundState.h"

class ParticleEffect;

// The callback of every animation timer: steps the object registered under the id.
void AnimationTimerProc(std::uint32_t timerId);
class ScriptState;

class GameObject : public IGameObject {
public:
    GameObject();
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    PuzzlePieceMemento* PuzzlePieceInfo() override;
    void SetPuzzlePieceInfo(const PuzzlePieceMemento& info) override;
    DShowObj* GetDShowObj() override { return m_ptrDShowObj.get(); }
    GameObjectList& Children() override { return m_cChildren; }
    void SetChildren(GameObjectList children) override { m_cChildren = std::move(children); }
    const kiv::Texture* DirectDrawingSurface() override { return m_ptrTexture.get(); }
    std::string CurrentState() override;
    IMessageTarget* Parent() override { return m_ptrParent; }
    void SetParent(IMessageTarget* parent) override { m_ptrParent = parent; }
    std::int32_t CurrentTextureYCoord() override { return m_nCurrentTextureYCoord; }
    void SetCurrentTextureYCoord(std::int32_t value) override { m_nCurrentTextureYCoord = value; }
    std::int32_t CurrentTextureXCoord() override { return m_nCurrentTextureXCoord; }
    void SetCurrentTextureXCoord(std::int32_t value) override { m_nCurrentTextureXCoord = value; }
    std::uint32_t TimerID() override { return m_nTimerID; }
    void SetTimerID(std::uint32_t id) override { m_nTimerID = id; }
    kiv::Bitmap* DrawingSurface() override { return m_ptrDrawingSurface; }
    void AddAnimationState(std::shared_ptr<AnimationState> state, const std::string& key) override;
    void SetDrawingSurface(kiv::Bitmap* surface) override { m_ptrDrawingSurface = surface; }
    const kiv::Bitmap* picture() override { return nullptr; }
    kiv::Bitmap* PictureHandle() override { return m_hBitmap.get(); }
    void SetPictureHandle(kiv::Bitmap*) override {}  // stores nothing, by design
    void SetPictureName(const std::string& name) override { m_strPictureName = name; }
    std::string PictureName() override { return m_strPictureName; }
    void SetObjectName(const std::string& name) override { m_strObjectName = name; }
    std::string ObjectName() override { return m_strObjectName; }
    void SetObjectType(const std::string& type) override { m_strObjectType = type; }
    std::string ObjectType() override { return m_strObjectType; }
    void SetVisible(bool visible) override { m_bVisible = visible; }
    bool Visible() override { return m_bVisible; }
    void SetObjectOn(bool on) override { m_bObjectOn = on; }
    bool ObjectOn() override { return m_bObjectOn; }
    void Setxpos(std::int16_t x) override { m_nXpos = x; }
    std::int16_t xpos() override { return m_nXpos; }
    void Setypos(std::int16_t y) override { m_nYpos = y; }
    std::int16_t ypos() override { return m_nYpos; }
    void Setheight(std::int16_t height) override { m_nHeight = height; }
    std::int16_t height() override { return m_nHeight; }
    std::int16_t width() override { return m_nWidth; }
    void Setwidth(std::int16_t width) override { m_nWidth = width; }
    bool AreWeOnTheObject(std::int16_t x, std::int16_t y) override;
    std::string ProcessState(const std::string& stateName) override;
    ObjState* QueryObjState(const std::string& name) override;
    SoundState* QuerySoundState(const std::string& name) override;
    AnimationState* QueryAnimationState(const std::string& name) override;
    AnimationFrame* QueryFrameState(const std::string& frameName) override;
    std::string PeekCurrentState(std::int16_t x, std::int16_t y,
                                 const std::string& action) override;
    void UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) override;
    void LoadObject(const std::string& objType, const std::string& objName,
                    const std::string& dataFileName, std::int16_t depth, IMessageTarget* parent,
                    std::int16_t& width, std::int16_t& height, const std::string& childrenFile,
                    IGameObject* derivedObject, const std::string& preferences,
                    kiv::Bitmap* drawingSurface) override;
    void Refresh(kiv::Bitmap* surface, std::int16_t offsetX, std::int16_t offsetY) override;
    void RefreshDirectX(kiv::GraphicsDevice* device, std::int16_t offsetX,
                        std::int16_t offsetY) override;
    void TurnOn() override;
    void TurnOff() override;
    std::shared_ptr<BitmapObject> GetFrameAsObject(const std::string& frameName) override;
    void AddChildObject(std::shared_ptr<IGameObject> child) override;
    void UpdateAnimationState() override;
    void NotifyChild(const std::string& message, const std::string& type) override;
    void NotifyParent(const std::string& message, bool verifyMode, bool& isValid) override;
    void HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                       bool& isValid) override;
    void Interpret(const std::string& statement, bool verifyMode, bool& isValid) override;
    std::string LoadCurrentDirectory(const std::string& fileName) override;
    void Release(bool finalRelease) override;
    void RemoveChild(const std::string& name) override;
    void LoadChildrenObjects(const std::string& childrenFile, kiv::Bitmap* drawingSurface) override;
    std::string GetObjHeader(TextStream& stream) override;
    void CreateMemento(GameObjectMemento& memento) override;
    void LoadMemento(GameObjectMemento& memento) override;
    void Verify() override;

    // The depth given at load or by a "depth" preference; stored only.
    std::int16_t Depth() const { return m_nDepth; }
    // The folder of the data file, "\...\"; the value of <CurrentDirectory>\.
    const std::string& CurrentDirectory() const { return m_strCurrentDirectory; }
    // Particle effects started by messages, oldest first.
    const std::vector<std::unique_ptr<ParticleEffect>>& Effects() const { return m_cEffects; }
    // Adds an effect that is placed and begun; it moves and is drawn with the object from
    // the next drawn frame.
    void AddEffect(std::unique_ptr<ParticleEffect> effect);
    // The frames shown now, in frame-set order; the first one places and sizes the object.
    const std::vector<std::shared_ptr<AnimationFrame>>& CurrentFrames() const {
        return m_cCurrentFrames;
    }
    // The kind wrapping this object (itself for a plain GameObject).
    IGameObject& Derived() { return m_ptrDerivedObject != nullptr ? *m_ptrDerivedObject : *this; }

private:
    // Lifecycle.
    void UnlinkChildren();
    // True, with a warning, when `child` is this object or holds it somewhere below: the
    // link would make this object its own ancestor.
    bool WouldCloseLoop(IGameObject& child);
    // Appends a child without turning it on; false when the name is taken or the link would
    // close a loop.
    bool LinkChild(const std::shared_ptr<IGameObject>& child);

    // Loading.
    // The object as its file readers' path macros see it.
    ObjectFileContext FileContext() const {
        return {m_strCurrentDirectory, m_strObjectName, m_strObjectType};
    }
    void LoadDataFile(const std::string& path);
    void ApplyPreferences(const std::string& preferences, IGameObject* target);
    void LoadStateFile(const std::string& path);
    void LoadAnimationFile(const std::string& path);
    void LoadSoundFile(const std::string& path);
    void LoadScriptFile(const std::string& path);

    // States.
    // True when a sound was started.
    bool PlaySoundState(const std::string& soundStateName);
    // Plays the sound of a state being entered and remembers it as the state's sound.
    void PlayStateSound(const std::string& soundStateName);
    void RunState(const std::string& stateName);
    void StateDone();
    std::string IncrementStateName(const std::string& stateName);
    bool VerifyState(const std::string& stateName);
    void VerifyStates();
    void StartAnimation(const std::string& animationStateName);
    void KillAnimationTimer();
    // m_cCurrentFrames becomes the frames of these names, in order.
    void SetCurrentFrames(const std::vector<std::string>& frameNames);
    // The frame record of that name, the last when names repeat; nullptr when none.
    std::shared_ptr<AnimationFrame> FindFrame(const std::string& frameName) const;
    // A frame's position rule applied to the current position: -1 keeps it, another
    // negative value moves by its magnitude, 0 or more is absolute.
    static std::int32_t ResolveFrameCoord(std::int32_t current, std::int32_t rule);
    void StartSoundState(SoundState& sound);
    void StopSoundState(const std::string& soundStateName);
    bool VerifySoundState(const std::string& soundStateName);
    bool VerifyAnimationState(const std::string& animationStateName);
    bool VerifyFrame(const std::string& frameName);
    void PlayPuzzleQuestionSound();
    std::string FindRegion(std::int16_t x, std::int16_t y);

    // Drawing.
    void DrawFrame(kiv::GraphicsDevice& device, const AnimationFrame& frame, std::int16_t offsetX,
                   std::int16_t offsetY);
    void DrawLayers(std::int16_t offsetX, std::int16_t offsetY);

    // Scripts.
    void RunNamedScripts(const std::string& name, const std::string& action);
    void RunScript(const std::string& name);
    void RunStateScript(const std::string& action);
    // Checks every line of the script; the first line that does not verify goes to
    // `failedLine` when given.
    bool VerifyScript(const std::string& name, std::string* failedLine = nullptr);
    // Does a frame have a region whose name matches `pattern` (a script's '*' pattern)?
    bool HasRegion(const std::string& pattern) const;

    // Mementos.
    // A shared global object listed in this object's children file stands where that file
    // places it whenever this object is shown, whatever other screens do with it.
    struct GlobalChildPlace {
        std::string name;
        std::int16_t x = 0;
        std::int16_t y = 0;
    };
    // Remembers the place of `child` when it is a registered global object.
    void RememberGlobalChildPlace(IGameObject& child);
    const GlobalChildPlace* GlobalChildPlaceOf(const std::string& name) const;
    void PlaceGlobalChildren();

    // Messages.
    std::string RootObjectName();
    std::string RootStateName();
    void StartSpecialEffect(const std::string& name);

    // Public properties.
    std::string m_strObjectName;
    std::string m_strObjectType;
    std::int16_t m_nXpos = 0;
    std::int16_t m_nYpos = 0;
    std::int16_t m_nWidth = 0;
    std::int16_t m_nHeight = 0;
    bool m_bVisible = true;
    bool m_bObjectOn = false;
    IMessageTarget* m_ptrParent = nullptr;  // not owned
    GameObjectList m_cChildren;
    std::string m_strPictureName;
    kiv::Bitmap* m_ptrDrawingSurface = nullptr;  // not owned
    std::shared_ptr<kiv::Texture> m_ptrTexture;
    std::int32_t m_nCurrentTextureXCoord = 0;
    std::int32_t m_nCurrentTextureYCoord = 0;
    std::uint32_t m_nTimerID = 0;
    std::shared_ptr<PuzzlePieceMemento> m_ptrPuzzlePieceInfo;

    // What the object is made of. States, animation states, frames and scripts keep every
    // record in file order (names may repeat); each lookup applies its own rule.
    std::shared_ptr<ObjState> m_ptrCurrObjState;
    std::string m_strCurrentDirectory;
    std::string m_strCurrAnimationState;
    std::vector<std::shared_ptr<AnimationState>> m_cAnimationStates;
    std::vector<std::shared_ptr<ObjState>> m_cObjStates;
    // Sound states under their keys: a global sound named on line 2 of the sound file is
    // known here by the local name of line 1.
    std::vector<SoundFileEntry> m_cSoundStates;
    std::vector<std::shared_ptr<ScriptState>> m_cScriptStates;
    std::vector<std::shared_ptr<AnimationFrame>> m_cFrames;
    std::vector<FrameRegions> m_cFrameRegions;
    // The state whose script the verification walk checks; "" outside the walk.
    std::string m_strVerifyingState;
    bool m_bNoPicture = false;
    std::int16_t m_nDepth = 0;
    std::string m_strPrevSoundState = "nothing";
    std::string m_strCurrSoundState;
    // The sound started for the current state (kept through "unchanged"), empty when it has
    // none: only this sound ends the state's animation; a sound a script action starts does not.
    std::string m_strStateSoundState;
    std::shared_ptr<kiv::Bitmap> m_hBitmap;
    std::int16_t m_nLoadWidth = 0;
    std::int16_t m_nLoadHeight = 0;
    IGameObject* m_ptrDerivedObject = nullptr;  // not owned
    std::vector<std::shared_ptr<AnimationFrame>> m_cCurrentFrames;
    std::vector<std::string> m_cReturnStates;
    std::string m_strCurrRegion;
    std::shared_ptr<DShowObj> m_ptrDShowObj;
    std::vector<std::unique_ptr<ParticleEffect>> m_cEffects;
    // Objects taken out of Children that may live on (global ones) and still name this
    // object as their parent; they are told when this object goes.
    std::vector<std::weak_ptr<IGameObject>> m_cRemovedChildren;
    bool m_bEffectsActive = false;
    std::vector<GlobalChildPlace> m_cGlobalChildPlaces;
    std::int16_t m_nTextureWidth = 0;
    std::int16_t m_nTextureHeight = 0;
};
