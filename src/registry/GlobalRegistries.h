#pragma once
// The four global registries: pictures, sound states, scripts and game objects that many
// screens share, loaded once at start-up and found by name (ignoring case). An object's own
// files refer to them ("globalpicture_", "globalsound_", "globalscript_", "GlobalObject_")
// instead of loading copies.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Globals.h"

class IMessageTarget;
namespace kiv {
class Bitmap;
class Texture;
}  // namespace kiv

// A shared picture: its texture and the image file's size.
struct PictureReference {
    std::string m_strName;
    std::shared_ptr<kiv::Texture> m_ptrPicture;
    std::int16_t m_nWidth = 0;
    std::int16_t m_nHeight = 0;
};

// Loaders, called once at start-up in this order: sounds, scripts, pictures, objects. Each
// fills its registry (created when missing) from its list file in "\Info\"; a missing or
// broken entry is logged and skipped, and a repeated name keeps the first entry.
void LoadGlobalSoundStates();
void LoadGlobalScripts();
void LoadGlobalPictures();
// Each object's parent is `parent` (the game logic layer).
void LoadGlobalGameObjects(kiv::Bitmap* drawingSurface, IMessageTarget* parent);

// Called once per loaded sound, picture and object, so the loading window can advance.
void SetRegisterTick(std::function<void()> tick);

// Lookups: the first entry whose name equals `name` ignoring case, or nullptr (also before
// the registries exist and after they are dropped).
std::shared_ptr<IGameObject> FindGlobalObject(std::string_view name);
std::shared_ptr<SoundState> FindGlobalSoundState(std::string_view name);
std::shared_ptr<ScriptState> FindGlobalScriptState(std::string_view name);
std::shared_ptr<PictureReference> FindGlobalPicture(std::string_view name);

// True when a global object has that name; false while shutdown releases the globals and
// before the registry exists.
bool IsGlobalObject(std::string_view name);

// The BaseToolName of every global object of type "tool", in registry order.
std::vector<std::string> ListGlobalTools();

// The name with its first "tool" and then its first "cursor" cut out: 'thermometertool'
// and 'thermometercursor' both give 'thermometer'.
std::string BaseToolName(std::string_view name);
