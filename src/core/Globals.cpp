/*
 * Defines every global the header declares, each with its start value, and ResetGlobals assigns
 * each the same value again, so a new global or a changed default must be set in both places or a
 * reset run would differ from a fresh process.
 */
#include "core/Globals.h"

#include "platform/Bitmap.h"
#include "util/TestingObject.h"

std::string g_strAppPath;
std::string g_strDifficulty = "normal";
bool g_bPhotoOn = false;
bool g_bSafeMode = false;
std::int16_t g_nColorDepth = 32;
std::int16_t g_nGameEdition = 3;
bool g_bUseDirect3D = true;
bool g_bFullScreen = true;
bool g_bNotEasy = true;
bool g_bReleasingGlobals = false;
bool g_bVerifying = false;
std::uint32_t g_nTransparentColor = kiv::kKeyColor;

std::shared_ptr<GameLogicLayer> g_ptrGameLogicLayer;
std::unique_ptr<TestingObject> g_ptrEventLog;
std::shared_ptr<IntelliTesterObj> g_ptrIntelliTester;
PuzzleObject* g_ptrCurrentPuzzle = nullptr;
PlayAreaObject_Bob* g_ptrBobblerArea = nullptr;
PlayAreaObject_Bkr* g_ptrBreakerArea = nullptr;
PlayAreaObject_Shtr* g_ptrShooterArea = nullptr;

std::unique_ptr<kiv::KeyedList<std::shared_ptr<IGameObject>>> g_cGlobalObjects;
std::unique_ptr<kiv::KeyedList<std::shared_ptr<SoundState>>> g_cGlobalSoundStates;
std::unique_ptr<kiv::KeyedList<std::shared_ptr<ScriptState>>> g_cGlobalScriptStates;
std::unique_ptr<kiv::KeyedList<std::shared_ptr<PictureReference>>> g_cGlobalPictures;
std::unique_ptr<kiv::KeyedList<IGameObject*>> AnimatingObjects;

void ResetGlobals() {
    g_strAppPath.clear();
    g_strDifficulty = "normal";
    g_bPhotoOn = false;
    g_bSafeMode = false;
    g_nColorDepth = 32;
    g_nGameEdition = 3;
    g_bUseDirect3D = true;
    g_bFullScreen = true;
    g_bNotEasy = true;
    g_bReleasingGlobals = false;
    g_bVerifying = false;
    g_nTransparentColor = kiv::kKeyColor;
    // Dropping these references ends the controller, the log and the tester only if nothing else
    // still holds them; the raw area pointers below are merely cleared, not deleted.
    g_ptrGameLogicLayer.reset();
    g_ptrEventLog.reset();
    g_ptrIntelliTester.reset();
    g_ptrCurrentPuzzle = nullptr;
    g_ptrBobblerArea = nullptr;
    g_ptrBreakerArea = nullptr;
    g_ptrShooterArea = nullptr;
    // Resetting each list destroys it along with the shared references it holds; afterwards every
    // list is nullptr, as before start-up.
    g_cGlobalObjects.reset();
    g_cGlobalSoundStates.reset();
    g_cGlobalScriptStates.reset();
    g_cGlobalPictures.reset();
    AnimatingObjects.reset();
}
