#pragma once
// The program's global state, read across every folder. A leaf header: it names the
// object kinds it refers to without including them.

#include <cstdint>
#include <memory>
#include <string>

#include "util/KeyedList.h"

class TestingObject;
class GameLogicLayer;
class IGameObject;
class SoundState;
class ScriptState;
struct PictureReference;
class IntelliTesterObj;
class PuzzleObject;
class PlayAreaObject_Bob;
class PlayAreaObject_Bkr;
class PlayAreaObject_Shtr;

// The program folder (the data root), without a trailing separator; every data path is
// built on it.
extern std::string g_strAppPath;
// "Easy", "Normal" or "Hard" ("normal" when no valid setting was read); compare ignoring case.
extern std::string g_strDifficulty;
// The child's photo is used (personal cursor and head).
extern bool g_bPhotoOn;
// Safe mode: the game is played at "Easy".
extern bool g_bSafeMode;
// 16 or 32; read from and written back to GraphicsMode.txt, no other use.
extern std::int16_t g_nColorDepth;
// Always 3.
extern std::int16_t g_nGameEdition;
// Always true: all drawing goes through the graphics device.
extern bool g_bUseDirect3D;
// Always true.
extern bool g_bFullScreen;
// The game was started at a difficulty other than "Easy".
extern bool g_bNotEasy;
// True while shutdown releases the global objects.
extern bool g_bReleasingGlobals;
// True during the content check (--verify): objects are built and walked but never play.
extern bool g_bVerifying;
// RGB(200, 200, 200) as red + 256 * green + 65536 * blue: transparent in every picture.
extern std::uint32_t g_nTransparentColor;

// The one game controller, from start-up to shutdown.
extern std::shared_ptr<GameLogicLayer> g_ptrGameLogicLayer;
// The one event log, from start-up to shutdown.
extern std::unique_ptr<TestingObject> g_ptrEventLog;
// The running automated tester.
extern std::shared_ptr<IntelliTesterObj> g_ptrIntelliTester;
// The puzzle board and arcade areas whose update timers run; they do not own the objects,
// which clear these when they stop or go away.
extern PuzzleObject* g_ptrCurrentPuzzle;
extern PlayAreaObject_Bob* g_ptrBobblerArea;
extern PlayAreaObject_Bkr* g_ptrBreakerArea;
extern PlayAreaObject_Shtr* g_ptrShooterArea;

// The five global lists: created empty by start-up in this order, dropped at shutdown, so
// nullptr means "does not exist yet / any more".
extern std::unique_ptr<kiv::KeyedList<std::shared_ptr<IGameObject>>> g_cGlobalObjects;
extern std::unique_ptr<kiv::KeyedList<std::shared_ptr<SoundState>>> g_cGlobalSoundStates;
extern std::unique_ptr<kiv::KeyedList<std::shared_ptr<ScriptState>>> g_cGlobalScriptStates;
extern std::unique_ptr<kiv::KeyedList<std::shared_ptr<PictureReference>>> g_cGlobalPictures;
// Objects whose animation timer runs, keyed by the timer id as decimal text. Not owning:
// an object removes itself before it goes away.
extern std::unique_ptr<kiv::KeyedList<IGameObject*>> AnimatingObjects;

// The program's name, as shown in titles and messages.
inline constexpr const char* kProgramTitle = "Kiv Doctor";

// Puts every global back to its initial value (the lists dropped). For a fresh start and
// for tests.
void ResetGlobals();
