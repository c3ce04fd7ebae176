// The screen keeper on the program folder tests/fixtures/screens: building and caching
// screens, eviction, the memento store and the saved game.

#include <cerrno>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"  // RecordingParent, the stand-in for the game logic layer
#include "engine/GameObjectMemento.h"
#include "flow/ScreenKeeper.h"
#include "platform/Timers.h"
#include "registry/ObjectFactory.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ScreenKeeperTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        UseFixture("screens");
        m_keeper.InitializeScreenKeeper("\\Info\\screens.txt", &m_layer, nullptr);
    }
    void TearDown() override {
        m_keeper.Release();
        TempProgramFolder::TearDown();
    }

    // The cached screens' names, in cache order.
    static std::vector<std::string> Cached(const ScreenKeeper& keeper) {
        std::vector<std::string> names;
        for (const auto& entry : keeper.ScreenCache()) {
            names.push_back(entry.item.m_ptrGameObject->ObjectName());
        }
        return names;
    }
    std::vector<std::string> Cached() const { return Cached(m_keeper); }
    std::vector<std::int16_t> Ages() const {
        std::vector<std::int16_t> ages;
        for (const auto& entry : m_keeper.ScreenCache()) ages.push_back(entry.item.m_nTimeStamp);
        return ages;
    }
    // The stored mementos' names, in store order.
    static std::vector<std::string> Stored(const ScreenKeeper& keeper) {
        std::vector<std::string> names;
        for (const auto& entry : keeper.Mementos()) names.push_back(entry.item->m_strObjectName);
        return names;
    }
    std::vector<std::string> Stored() const { return Stored(m_keeper); }
    const GameObjectMemento& StoredMemento(const std::string& name) const {
        const auto* found = m_keeper.Mementos().Find(name);
        if (found == nullptr) throw std::runtime_error("no memento " + name);
        return **found;
    }

    // Fetches each screen in turn; fails the test when one does not come.
    void Fetch(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            EXPECT_NE(m_keeper.GetScreen(name), nullptr) << name;
        }
    }
    // Marks cached screens as freed, as the game logic does when it leaves them; ages stay.
    void Free(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const ScreenCacheEntry* entry = m_keeper.ScreenCache().Find(name);
            ASSERT_NE(entry, nullptr) << name;
            m_keeper.FreeToReleaseScreen(entry->m_ptrGameObject.get());
        }
    }

    static IGameObject& Door(IGameObject& hall) {
        std::shared_ptr<IGameObject>* door = hall.Children().Find("door");
        if (door == nullptr) throw std::runtime_error("the hall has no door");
        return **door;
    }

    // A saved game placed in the user folder behind the program's back.
    void PutSavedGame(const std::string& content) {
        Put(m_user / "userdata.txt", content);
        kiv::Folder().Rescan();
    }
    std::string SavedGame() const { return Get(m_user / "userdata.txt"); }

    RecordingParent m_layer;
    ScreenKeeper m_keeper;
};

namespace {

// A memento block as the saved game holds it, without children.
std::string Block(const std::string& name, const std::string& state) {
    return "begin\r\n" + name + "\r\n" + state + "\r\n0\r\n0\r\nTrue\r\nend\r\n";
}

}  // namespace

TEST_F(ScreenKeeperTest, ListsTheScreensAndBuildsThemOnDemand) {
    std::vector<std::string> listed;
    for (const auto& entry : m_keeper.ScreenInfo()) listed.push_back(entry.item.m_strScreenName);
    EXPECT_THAT(listed, ElementsAre("tools", "cursors", "Hall", "kitchen", "garden", "attic",
                                    "cellar", "TownSquare", "maze", "DoorTutorial"));
    EXPECT_EQ(m_keeper.ScreenInfo().Find("hall")->m_strScreenFilePath, "\\Info\\screens\\hall.txt");
    EXPECT_TRUE(m_keeper.DoesScreenExist("TOWNSQUARE"));
    EXPECT_FALSE(m_keeper.DoesScreenExist("nowhere"));
    EXPECT_THAT(Cached(), IsEmpty()) << "nothing is built before it is asked for";

    std::shared_ptr<IGameObject> hall = m_keeper.GetScreen("HALL");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->ObjectName(), "Hall");
    EXPECT_EQ(hall->Parent(), &m_layer) << "the logic layer is the screen's parent";
    EXPECT_EQ(Door(*hall).CurrentState(), "closed");
    EXPECT_THAT(Cached(), ElementsAre("Hall"));
    EXPECT_THAT(Ages(), ElementsAre(0));

    EXPECT_EQ(m_keeper.GetScreen("hall"), hall) << "a cache hit is the same object";
    EXPECT_THAT(Ages(), ElementsAre(1));
    EXPECT_EQ(m_keeper.GetScreen("nowhere"), nullptr);
    EXPECT_THAT(Cached(), ElementsAre("Hall"));
    EXPECT_THAT(Ages(), ElementsAre(2)) << "an unknown name only ages the cache";
}

TEST_F(ScreenKeeperTest, EnumeratesEveryScreenButTheOverlays) {
    std::vector<std::string> names{"untouched"};
    m_keeper.EnumerateScreens(names);
    EXPECT_THAT(names, ElementsAre("Hall", "kitchen", "garden", "attic", "cellar", "TownSquare",
                                   "maze", "DoorTutorial"));

    ScreenKeeper overlaysOnly;
    overlaysOnly.InitializeScreenKeeper("\\Info\\overlays.txt", &m_layer, nullptr);
    names = {"untouched"};
    overlaysOnly.EnumerateScreens(names);
    EXPECT_THAT(names, ElementsAre("untouched"));
}

// Five cached screens and a sixth fetched: only a freed screen other than the overlays
// makes room.
TEST_F(ScreenKeeperTest, SixthScreenEvictsOnlyAFreedScreenThatIsNoOverlay) {
    struct Case {
        std::vector<std::string> freed;
        std::vector<std::string> cachedAfter;
    };
    const Case cases[] = {
        {{}, {"tools", "cursors", "kitchen", "garden", "attic", "cellar"}},
        {{"tools", "cursors"}, {"tools", "cursors", "kitchen", "garden", "attic", "cellar"}},
        {{"tools", "cursors", "garden"}, {"tools", "cursors", "kitchen", "attic", "cellar"}},
        {{"attic", "kitchen"}, {"tools", "cursors", "garden", "attic", "cellar"}},
    };
    for (const Case& c : cases) {
        ScreenKeeper keeper;
        keeper.InitializeScreenKeeper("\\Info\\screens.txt", &m_layer, nullptr);
        std::vector<std::pair<std::string, std::weak_ptr<IGameObject>>> built;
        for (const char* name : {"tools", "cursors", "kitchen", "garden", "attic"}) {
            built.emplace_back(name, keeper.GetScreen(name));
        }
        for (const std::string& name : c.freed) {
            keeper.FreeToReleaseScreen(keeper.ScreenCache().Find(name)->m_ptrGameObject.get());
        }
        ASSERT_EQ(keeper.ScreenCache().Count(), 5u);

        ASSERT_NE(keeper.GetScreen("cellar"), nullptr);
        std::string what = "freed:";
        for (const auto& name : c.freed) what += " " + name;
        EXPECT_THAT(Cached(keeper), ElementsAreArray(c.cachedAfter)) << what;
        for (const auto& [name, screen] : built) {
            const bool kept = keeper.ScreenCache().Contains(name);
            EXPECT_EQ(screen.expired(), !kept)
                << what << ": " << name << " is " << (kept ? "cached" : "evicted")
                << ", so it should " << (kept ? "" : "not ") << "be alive";
        }
    }
}

TEST_F(ScreenKeeperTest, EqualAgesEvictTheFirstInCacheOrder) {
    Fetch({"tools", "cursors", "kitchen", "garden", "attic", "garden"});
    ASSERT_THAT(Ages(), ElementsAre(5, 4, 3, 1, 1));
    std::weak_ptr<IGameObject> garden = m_keeper.ScreenCache().Find("garden")->m_ptrGameObject;
    Free({"tools", "cursors", "attic", "garden"});

    ASSERT_NE(m_keeper.GetScreen("cellar"), nullptr);
    EXPECT_THAT(Cached(), ElementsAre("tools", "cursors", "kitchen", "attic", "cellar"))
        << "of two freed screens of equal age the earlier one goes; the older but unfreed "
           "kitchen and the freed overlays stay";
    EXPECT_TRUE(garden.expired()) << "the evicted screen is released, not kept alive";
    EXPECT_THAT(Stored(), ElementsAre("garden")) << "eviction snapshots the screen first";
}

TEST_F(ScreenKeeperTest, AgesStopAtTheLargestStampInsteadOfWrapping) {
    Fetch({"kitchen"});
    for (int call = 0; call < 32800; ++call) m_keeper.GetScreen("nowhere");
    ASSERT_THAT(Ages(), ElementsAre(32767));
    Fetch({"garden", "attic", "cellar", "hall"});
    EXPECT_THAT(Ages(), ElementsAre(32767, 3, 2, 1, 0));
    Free({"hall", "kitchen"});

    // A wrapped age would make the oldest screen look the newest and keep it.
    ASSERT_NE(m_keeper.GetScreen("townsquare"), nullptr);
    EXPECT_THAT(Cached(), ElementsAre("garden", "attic", "cellar", "Hall", "TownSquare"));
}

TEST_F(ScreenKeeperTest, SubgameAndTutorialScreensAreBuiltFreshAndNeverRemembered) {
    for (const char* name : {"maze", "DoorTutorial"}) {
        std::shared_ptr<IGameObject> first = m_keeper.GetScreen(name);
        std::shared_ptr<IGameObject> second = m_keeper.GetScreen(name);
        ASSERT_NE(first, nullptr) << name;
        ASSERT_NE(second, nullptr) << name;
        EXPECT_NE(first, second) << name << " is built anew on every request";
        m_keeper.SaveScreen(first.get());
        m_keeper.FreeToReleaseScreen(first.get());
        m_keeper.ReleaseScreen(first.get());
        EXPECT_EQ(first->Parent(), &m_layer) << name << ", not being cached, is not released";
    }
    EXPECT_THAT(Cached(), IsEmpty());
    EXPECT_THAT(Stored(), IsEmpty());

    // A screen that is not the cached one is not snapshotted either.
    std::shared_ptr<IGameObject> loose =
        CreateGameObject(AppPath("\\Info\\screens\\garden.txt"), nullptr, &m_layer);
    ASSERT_NE(loose, nullptr);
    m_keeper.SaveScreen(loose.get());
    m_keeper.SaveScreen(nullptr);
    m_keeper.LoadScreen(nullptr);
    m_keeper.ReleaseScreen(nullptr);
    m_keeper.FreeToReleaseScreen(nullptr);
    EXPECT_THAT(Stored(), IsEmpty());
}

TEST_F(ScreenKeeperTest, StoredMementoIsReappliedAndANewerOneReplacesIt) {
    std::shared_ptr<IGameObject> hall = m_keeper.GetScreen("hall");
    ASSERT_NE(hall, nullptr);
    Door(*hall).ProcessState("open");
    Door(*hall).Setxpos(7);
    m_keeper.SaveScreen(hall.get());
    std::shared_ptr<IGameObject> kitchen = m_keeper.GetScreen("kitchen");
    m_keeper.SaveScreen(kitchen.get());
    ASSERT_THAT(Stored(), ElementsAre("Hall", "kitchen"));

    // A change after the snapshot is overwritten when the screen is fetched again.
    Door(*hall).ProcessState("closed");
    Door(*hall).Setxpos(100);
    ASSERT_EQ(m_keeper.GetScreen("Hall"), hall);
    EXPECT_EQ(Door(*hall).CurrentState(), "open");
    EXPECT_EQ(Door(*hall).xpos(), 7);

    // A newer snapshot replaces the older one and moves to the end of the store.
    Door(*hall).ProcessState("closed");
    m_keeper.SaveScreen(hall.get());
    EXPECT_THAT(Stored(), ElementsAre("kitchen", "Hall"));
    EXPECT_EQ((*StoredMemento("hall").m_ptrMementoChildren.Find("door"))->m_strCurrentState,
              "closed");
}

TEST_F(ScreenKeeperTest, ReleasedScreenIsSnapshottedAndComesBackAsItWasLeft) {
    std::shared_ptr<IGameObject> hall = m_keeper.GetScreen("hall");
    ASSERT_NE(hall, nullptr);
    Door(*hall).ProcessState("open");
    std::shared_ptr<IGameObject> door = hall->Children().At(0);
    Fetch({"kitchen"});

    m_keeper.ReleaseScreen(hall.get());
    EXPECT_THAT(Cached(), ElementsAre("kitchen"));
    EXPECT_THAT(Stored(), ElementsAre("Hall"));
    EXPECT_EQ(hall->Children().Count(), 0u) << "the released screen let go of its tree";
    EXPECT_EQ(door->Parent(), nullptr) << "nothing still points at the released screen";

    std::shared_ptr<IGameObject> again = m_keeper.GetScreen("hall");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, hall);
    EXPECT_EQ(Door(*again).CurrentState(), "open") << "the rebuilt screen gets its memento";
    EXPECT_EQ(Door(*again).xpos(), 120);
    EXPECT_THAT(Cached(), ElementsAre("kitchen", "Hall"));
}

// The game logic may still hold a screen the keeper lets go of; it must not go on animating.
TEST_F(ScreenKeeperTest, ReleasedScreenStopsAnimatingThoughTheGameStillHoldsIt) {
    kiv::ManualTimers timers;
    kiv::InstallTimeServices(&timers.GetClock(), &timers);
    struct Restore {
        ~Restore() { kiv::InstallTimeServices(nullptr, nullptr); }
    } restore;
    AnimatingObjects = std::make_unique<kiv::KeyedList<IGameObject*>>();
    std::shared_ptr<IGameObject> hall = m_keeper.GetScreen("hall");
    ASSERT_NE(hall, nullptr);
    int ticks = 0;
    const kiv::TimerId id = timers.SetTimer(50, [&](kiv::TimerId) { ++ticks; });
    hall->SetTimerID(id);
    AnimatingObjects->Add(std::to_string(id), hall.get());

    m_keeper.ReleaseScreen(hall.get());
    timers.Advance(200);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(hall->TimerID(), 0u);
    EXPECT_FALSE(AnimatingObjects->Contains(std::to_string(id)));
}

TEST_F(ScreenKeeperTest, SavedGameKeepsTheScreensStatesForTheNextRun) {
    std::shared_ptr<IGameObject> hall = m_keeper.GetScreen("hall");
    ASSERT_NE(hall, nullptr);
    Door(*hall).ProcessState("open");
    Door(*hall).Setxpos(7);
    m_keeper.GetScreen("kitchen")->ProcessState("dim");
    std::shared_ptr<IGameObject> cursors = m_keeper.GetScreen("cursors");
    cursors->SetVisible(false);
    Fetch({"TownSquare"});

    m_keeper.SaveGame("userdata.txt");
    EXPECT_EQ(SavedGame(),
              "begin\r\n"
              "begin\r\nHall\r\ndefault\r\n0\r\n0\r\nTrue\r\n"
              "begin\r\ndoor\r\nopen\r\n7\r\n-40\r\nTrue\r\nend\r\n"
              "end\r\n" +
                  Block("kitchen", "dim") + "end\r\n");
    EXPECT_THAT(Stored(), ElementsAre("Hall", "kitchen", "cursors", "TownSquare"))
        << "every cached screen is snapshotted; the left-out ones stay in memory";

    ScreenKeeper nextRun;
    nextRun.InitializeScreenKeeper("\\Info\\screens.txt", &m_layer, nullptr);
    nextRun.LoadGame("userdata.txt");
    EXPECT_THAT(Stored(nextRun), ElementsAre("Hall", "kitchen"));
    std::shared_ptr<IGameObject> restored = nextRun.GetScreen("hall");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Door(*restored).CurrentState(), "open");
    EXPECT_EQ(Door(*restored).xpos(), 7);
    EXPECT_EQ(Door(*restored).ypos(), -40);
    EXPECT_EQ(nextRun.GetScreen("kitchen")->CurrentState(), "dim");
    EXPECT_TRUE(nextRun.GetScreen("cursors")->Visible()) << "the cursor layer was not saved";

    // Saving again without a change writes the same file.
    const std::string first = SavedGame();
    nextRun.SaveGame("userdata.txt");
    EXPECT_EQ(SavedGame(), first);
}

TEST_F(ScreenKeeperTest, SavedGameLeavesOutShooterSquareCursorsAndTutorialScreens) {
    const std::vector<std::pair<std::string, bool>> names = {
        {"kitchen", true},          {"SpaceShooter", false},  {"townSQUAREs", false},
        {"Cursors", false},         {"introTutorial", false}, {"garden", true},
        {"cursorsandtools", false}, {"squ_are", true},
    };
    std::string file = "begin\r\n";
    std::string expected = "begin\r\n";
    for (const auto& [name, written] : names) {
        file += Block(name, "default");
        if (written) expected += Block(name, "default");
    }
    PutSavedGame(file + "end\r\n");
    m_keeper.LoadGame("userdata.txt");
    ASSERT_EQ(m_keeper.Mementos().Count(), names.size());

    m_keeper.SaveGame("userdata.txt");
    EXPECT_EQ(SavedGame(), expected + "end\r\n");
    EXPECT_EQ(m_keeper.Mementos().Count(), names.size()) << "left out of the file, kept in memory";
}

// A damaged saved game keeps the whole blocks before the damage, never loses what the
// store held, and is logged.
TEST_F(ScreenKeeperTest, DamagedSavedGameKeepsWhatIsWhole) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> stored;  // after the kitchen memento already held
        const char* logged;
    };
    const std::string garden = Block("garden", "dim");
    const Case cases[] = {
        {"empty file", "", {"kitchen"}, "is empty"},
        {"only the first line", "begin\r\n", {"kitchen"}, "without its closing"},
        {"no closing end", "begin\r\n" + garden, {"kitchen", "garden"}, "without its closing"},
        {"cut short in a block",
         "begin\r\n" + garden + "begin\r\nattic\r\ndim\r\n3",
         {"kitchen", "garden"},
         "cut short in the block of 'attic'"},
        {"cut short in a child",
         "begin\r\n" + garden + "begin\r\nattic\r\ndim\r\n0\r\n0\r\nTrue\r\nbegin\r\nlamp\r\n",
         {"kitchen", "garden"},
         "cut short in the block of 'attic'"},
        {"a stray line",
         "begin\r\n" + garden + "garbage\r\n" + Block("attic", "dim") + "end\r\n",
         {"kitchen", "garden"},
         "'garbage' where a block's \"begin\" belongs"},
        {"a second block of a name",
         "begin\r\n" + garden + Block("GARDEN", "default") + Block("attic", "dim") + "end\r\n",
         {"kitchen", "garden", "attic"},
         "second block named 'GARDEN'"},
        {"a block already in the store",
         "begin\r\n" + Block("kitchen", "default") + "end\r\n",
         {"kitchen"},
         "second block named 'kitchen'"},
        {"a block without a name",
         "begin\r\n" + Block("", "dim") + garden + "end\r\n",
         {"kitchen", "garden"},
         "without a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenKeeper keeper;
        keeper.InitializeScreenKeeper("\\Info\\screens.txt", &m_layer, nullptr);
        std::shared_ptr<IGameObject> kitchen = keeper.GetScreen("kitchen");
        kitchen->ProcessState("dim");
        keeper.SaveScreen(kitchen.get());
        PutSavedGame(c.content);
        DropGameEventLog();
        CreateGameEventLog();

        keeper.LoadGame("userdata.txt");
        EXPECT_THAT(Stored(keeper), ElementsAreArray(c.stored));
        EXPECT_EQ((*keeper.Mementos().Find("kitchen"))->m_strCurrentState, "dim");
        if (keeper.Mementos().Contains("garden")) {
            EXPECT_EQ((*keeper.Mementos().Find("garden"))->m_strCurrentState, "dim");
        }
        EXPECT_THAT(Log(), HasSubstr(c.logged));

        // What was kept saves as a well-formed file; the cached kitchen is snapshotted
        // again and so moves to the end.
        keeper.SaveGame("userdata.txt");
        std::string expected = "begin\r\n";
        for (std::size_t i = 1; i < c.stored.size(); ++i) {
            expected += Block(c.stored[i], "dim");
        }
        EXPECT_EQ(SavedGame(), expected + Block("kitchen", "dim") + "end\r\n");
    }
}

TEST_F(ScreenKeeperTest, MissingSavedGameIsANewGame) {
    m_keeper.LoadGame("userdata.txt");
    EXPECT_THAT(Stored(), IsEmpty());
    EXPECT_THAT(m_messages.Messages(), IsEmpty()) << "no message for a missing saved game";
    ASSERT_NE(m_keeper.GetScreen("hall"), nullptr);
}

TEST_F(ScreenKeeperTest, FailedSaveKeepsThePreviousSavedGame) {
    const std::string previous = "begin\r\n" + Block("kitchen", "dim") + "end\r\n";
    PutSavedGame(previous);
    Fetch({"hall"});
    kiv::Folder().SetRenameForTesting([](const char*, const char*) {
        errno = EIO;
        return -1;
    });
    m_keeper.SaveGame("userdata.txt");
    EXPECT_EQ(SavedGame(), previous);
    EXPECT_THAT(Log(), HasSubstr("could not be written; the previous one is kept"));
}

TEST_F(ScreenKeeperTest, DamagedScreenListSkipsWhatItCannotUse) {
    ScreenKeeper keeper;
    keeper.InitializeScreenKeeper("\\Info\\damaged.txt", &m_layer, nullptr);
    std::vector<std::string> listed;
    for (const auto& entry : keeper.ScreenInfo()) listed.push_back(entry.item.m_strScreenName);
    EXPECT_THAT(listed, ElementsAre("kitchen", "garden"));
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text,
              "File " + AppPath("\\Info\\screens\\missing.txt") + " not found");
    EXPECT_THAT(Log(), HasSubstr("missing.txt is missing; the screen is skipped"));
    EXPECT_THAT(Log(), HasSubstr("a second screen named 'KITCHEN'"));
    EXPECT_THAT(Log(), HasSubstr("noname.txt names no screen"));

    std::shared_ptr<IGameObject> kitchen = keeper.GetScreen("KITCHEN");
    ASSERT_NE(kitchen, nullptr);
    EXPECT_EQ(kitchen->ObjectName(), "kitchen") << "the first listing is the one kept";

    ScreenKeeper noList;
    noList.InitializeScreenKeeper("\\Info\\nolist.txt", &m_layer, nullptr);
    EXPECT_EQ(noList.ScreenInfo().Count(), 0u);
    EXPECT_EQ(noList.GetScreen("kitchen"), nullptr);
    EXPECT_EQ(m_messages.Messages().size(), 2u) << "the missing list is reported";
}

TEST_F(ScreenKeeperTest, ReleaseLetsGoOfEveryScreenAndForgetsEverything) {
    Fetch({"hall", "kitchen"});
    std::weak_ptr<IGameObject> hall = m_keeper.ScreenCache().Find("hall")->m_ptrGameObject;
    m_keeper.SaveScreen(hall.lock().get());
    m_keeper.Release();
    EXPECT_TRUE(hall.expired());
    EXPECT_THAT(Cached(), IsEmpty());
    EXPECT_THAT(Stored(), IsEmpty());
    EXPECT_FALSE(m_keeper.DoesScreenExist("hall"));
    EXPECT_EQ(m_keeper.GetScreen("hall"), nullptr);
}
