/*
 * Runs the shooter game on top of PlayArea. SetUpCells reads a cell list (player file first, enemy
 * files between, shot file last) and a formation file, then builds hidden enemies at one
 * formation's points, ten reusable shots and the player. Each timer tick goes through
 * ShooterTimerProc to Tick, which counts down the fire cooldown, expires and moves enemies, runs
 * every shot through ShotTick and wins once no enemy is visible. Mouse and EnemyFire launch shots
 * by reusing hidden ones; AcceptCell moves a cell out of every list into m_ptrAcceptedCells, which
 * ClearCells and the destructor detach.
 */
#include "minigames/PlayAreaShooter.h"

#include <algorithm>
#include <cctype>

#include "core/Globals.h"
#include "util/DataFiles.h"
#include "util/Numbers.h"
#include "util/StringFunctions.h"
#include "util/TextCompare.h"

namespace {

// Enemy names join "cell", the file number and the point number, so file 11 with point 1 would
// also give "cell111"; SetUpCells refuses that enemy.
constexpr const char* kPlayerName = "cell111";

template <class T>
void Erase(std::vector<std::shared_ptr<T>>& list, const ArcadeCell* cell) {
    // Removes by pointer identity, so every entry holding that cell goes.
    std::erase_if(list, [cell](const std::shared_ptr<T>& item) { return item.get() == cell; });
}

std::vector<std::string> Pieces(const std::string& text) {
    // Splits on runs of whitespace, newlines included: "10 20\n*" gives "10", "20" and "*".
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

}  // namespace

void ShooterTimerProc(std::uint32_t timerId) {
    PlayAreaObject_Shtr* area = g_ptrShooterArea;
    // Both a zero id and the id of any other area's timer are ignored.
    if (area == nullptr || timerId == 0 || timerId != area->GameUpdateTimerID()) return;
    area->UpdateGameData();
}

PlayAreaObject_Shtr::~PlayAreaObject_Shtr() {
    DropCurrent();
    for (const auto& cell : m_ptrAcceptedCells) cell->Detach();
}

std::uint32_t PlayAreaObject_Shtr::TickMs() const {
    // Hard, in any case, ticks every 50 ms; any other difficulty ticks every 60 ms.
    return kiv::EqualsNoCase(g_strDifficulty, "Hard") ? 50 : 60;
}

void PlayAreaObject_Shtr::MakeCurrent() { g_ptrShooterArea = this; }

void PlayAreaObject_Shtr::DropCurrent() {
    if (g_ptrShooterArea == this) g_ptrShooterArea = nullptr;
}

// ---- Set-up ----

std::vector<std::string> PlayAreaObject_Shtr::ReadCellList() {
    // Each non-empty line names one data file and is passed through LoadCurrentDirectory.
    std::vector<std::string> files;
    if (m_strCellListFile.empty()) {
        Problem("", "no cell list names the player, the enemies and the shot");
        return files;
    }
    // Messages show the list's path without the program folder.
    const std::string shown = SF_remove(m_strCellListFile, g_strAppPath);
    if (!FileExists(m_strCellListFile)) {
        Problem(shown, "the cell list is missing");
        return files;
    }
    TextStream list = OpenTextStream(m_strCellListFile, ForReading, false);
    while (!list.AtEndOfStream()) {
        const std::string line = list.ReadLine();
        if (!line.empty()) files.push_back(LoadCurrentDirectory(line));
    }
    // Fewer than three files cannot hold the player, an enemy and the shot, so the list is emptied
    // and callers treat it as missing.
    if (files.size() < 3) {
        Problem(shown, "the cell list has " + std::to_string(files.size()) +
                           " lines; it needs the player, at least one enemy and the shot");
        files.clear();
    }
    return files;
}

void PlayAreaObject_Shtr::ReadFormations() {
    // Cleared first because CheckData and SetUpCells both read the file into the same member.
    m_ptrFormations.clear();
    const std::string path = g_strAppPath + kFormationFile;
    if (!FileExists(path)) {
        Problem(kFormationFile, "the formation file is missing");
        return;
    }
    TextStream file = OpenTextStream(path, ForReading, false);
    const std::vector<std::string> pieces = Pieces(file.ReadAll());
    std::vector<CoordObject> current;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // A "*" closes the formation gathered so far; an empty one, as from two stars in a row, is
        // not kept.
        if (pieces[i] == "*") {
            if (!current.empty()) m_ptrFormations.push_back(current);
            current.clear();
            continue;
        }
        double x = 0;
        double y = 0;
        // A piece that does not start a valid pair is reported and skipped alone, and the next
        // piece is tried as x: "a 10 20 *" reports 'a' and then reads (10, 20).
        if (i + 1 >= pieces.size() || !kiv::ParseDecimal(pieces[i], x) ||
            !kiv::ParseDecimal(pieces[i + 1], y)) {
            Problem(kFormationFile, "'" + pieces[i] + "' does not begin a point (x y)");
            continue;
        }
        // Steps over the y piece; the loop adds one more.
        ++i;
        // An enemy off the screen could never be hit, and the game would never end.
        if (x < 0 || x > ArcadeCell::kFieldWidth || y < 0 || y > ArcadeCell::kFieldHeight) {
            Problem(kFormationFile, "the point " + pieces[i - 1] + " " + pieces[i] +
                                        " is off the screen and is left out");
            continue;
        }
        CoordObject point;
        point.X = x;
        point.Y = y;
        current.push_back(point);
    }
    // Points without a closing "*" are reported and dropped.
    if (!current.empty()) {
        Problem(kFormationFile, "points after the last '*' belong to no formation");
    }
    if (m_ptrFormations.empty()) Problem(kFormationFile, "the file holds no complete formation");
}

void PlayAreaObject_Shtr::SetUpCells() {
    // A new game starts with a full cooldown, so the first click must wait kFireCooldown ticks.
    m_nFireCooldown = kFireCooldown;
    m_nFormation = 0;
    const std::vector<std::string> files = ReadCellList();
    ReadFormations();
    // The readers have already reported why, so no further message is added.
    if (files.empty() || m_ptrFormations.empty()) {
        m_bUnplayable = true;
        return;
    }
    const int formations = static_cast<int>(m_ptrFormations.size());
    // Whatever RandomNearest returns, the clamp keeps the formation within 1 to the count, which
    // indexes from 1.
    m_nFormation = std::clamp<std::int16_t>(RandomNearest(formations - 1, 1), 1,
                                            static_cast<std::int16_t>(formations));
    const std::vector<CoordObject>& points = m_ptrFormations[m_nFormation - 1];
    // Files 2 to n - 1 are enemies. With five files, enemyFiles is 3, k stays within 2 to 4, and
    // files[k - 1] is files[1] to files[3], never the player's or the shot's file.
    const int enemyFiles = static_cast<int>(files.size()) - 2;
    for (std::size_t i = 1; i <= points.size(); ++i) {
        const int k = std::clamp<int>(RandomNearest(enemyFiles - 1, 2), 2, enemyFiles + 1);
        const std::string name = "cell" + std::to_string(k) + std::to_string(i);
        const std::string& file = files[static_cast<std::size_t>(k - 1)];
        if (kiv::EqualsNoCase(name, kPlayerName)) {
            Problem(SF_remove(m_strCellListFile, g_strAppPath),
                    "a second cell named " + name + " is refused");
            continue;
        }
        auto enemy = MakeCellFrom<CellObject_Shooter>("cell" + std::to_string(k), name, file);
        if (!enemy) continue;
        const CoordObject& point = points[i - 1];
        const auto x = kiv::Saturate16(kiv::RoundHalfEven(point.X));
        const auto y = kiv::Saturate16(kiv::RoundHalfEven(point.Y));
        // Enemies start hidden, with goal and position both on their rounded point.
        enemy->SetVisible(false);
        enemy->TurnOn(ArcadeCell::kFieldWidth, ArcadeCell::kFieldHeight);
        enemy->SetGoal(x, y);
        enemy->SetGoodCell(false);
        enemy->Setxpos(x);
        enemy->Setypos(y);
        m_ptrEnemies.push_back(enemy);
    }
    // Stops at the first shot that fails to build, so the built shots are numbered without gaps.
    for (int i = 1; i <= kShots; ++i) {
        auto shot = MakeCellFrom<CellObject_Shot>("shot", "shot" + std::to_string(i), files.back());
        if (!shot) break;
        shot->SetVisible(false);
        shot->TurnOn(ArcadeCell::kFieldWidth, ArcadeCell::kFieldHeight);
        shot->SetGoal(0, 0);
        shot->SetGoodCell(true);
        m_ptrShots.push_back(shot);
    }
    // The player comes from the first file and starts at x 400, with its goal at the same point.
    m_ptrPlayer = MakeCellFrom<CellObject_Shooter>("cell1", kPlayerName, files.front());
    if (m_ptrPlayer) {
        m_ptrPlayer->SetVisible(false);
        m_ptrPlayer->TurnOn(ArcadeCell::kFieldWidth, ArcadeCell::kFieldHeight);
        m_ptrPlayer->SetGoal(400, kPlayerY);
        m_ptrPlayer->SetGoodCell(true);
        m_ptrPlayer->Setxpos(400);
        m_ptrPlayer->Setypos(kPlayerY);
    }
    // m_ptrCellObjects is rebuilt in the order enemies, shots, player; AcceptCell reports the end
    // once it empties.
    m_ptrCellObjects.assign(m_ptrEnemies.begin(), m_ptrEnemies.end());
    m_ptrCellObjects.insert(m_ptrCellObjects.end(), m_ptrShots.begin(), m_ptrShots.end());
    if (m_ptrPlayer) m_ptrCellObjects.push_back(m_ptrPlayer);
    if (m_ptrEnemies.empty() || m_ptrShots.empty() || !m_ptrPlayer) {
        m_bUnplayable = true;
        Problem("",
                "the player, the shots or every enemy is missing; the game ends as lost "
                "when started");
    }
}

void PlayAreaObject_Shtr::CheckData() {
    // Each listed file is checked against the program folder, and the formation file is then read
    // only for its problems.
    const std::vector<std::string> files = ReadCellList();
    for (const std::string& file : files) {
        if (!FileExists(g_strAppPath + file)) {
            Problem(file, "the cell data file is missing; its cells are left out");
        } else {
            VerifyCell<CellObject_Shooter>(file);
        }
    }
    ReadFormations();
}

// ---- Lists ----

std::vector<std::shared_ptr<ArcadeCell>> PlayAreaObject_Shtr::ShownCells() {
    std::vector<std::shared_ptr<ArcadeCell>> cells(m_ptrEnemies.begin(), m_ptrEnemies.end());
    if (m_ptrPlayer) cells.push_back(m_ptrPlayer);
    return cells;
}

void PlayAreaObject_Shtr::ClearCells() {
    // Accepted cells are detached before their list is dropped.
    m_ptrCellObjects.clear();
    m_ptrEnemies.clear();
    m_ptrShots.clear();
    m_ptrPlayer.reset();
    for (const auto& cell : m_ptrAcceptedCells) cell->Detach();
    m_ptrAcceptedCells.clear();
}

bool PlayAreaObject_Shtr::AcceptCell(const std::shared_ptr<ArcadeCell>& cell) {
    // The cell leaves whichever lists hold it; the result is true once m_ptrCellObjects has
    // nothing left.
    Erase(m_ptrCellObjects, cell.get());
    Erase(m_ptrEnemies, cell.get());
    Erase(m_ptrShots, cell.get());
    if (m_ptrPlayer.get() == cell.get()) m_ptrPlayer.reset();
    m_ptrAcceptedCells.push_back(cell);
    return m_ptrCellObjects.empty();
}

// ---- Playing ----

void PlayAreaObject_Shtr::EnemyFire(std::int16_t x, std::int16_t y) {
    // Reuses the first hidden shot; with every shot visible, the enemy does not fire.
    for (const auto& shot : m_ptrShots) {
        if (shot->Visible()) continue;
        shot->SetVisible(true);
        shot->SetGoal(x, y);
        // It is met where it starts from, not where it last vanished.
        shot->Setxpos(x);
        shot->Setypos(y);
        shot->Reset();
        // State "bad" and not good mark it as an enemy shot, which ShotTick tests against the
        // player.
        shot->ProcessState("bad");
        shot->SetGoodCell(false);
        return;
    }
}

void PlayAreaObject_Shtr::Mouse(std::int16_t x, std::int16_t /*y*/, const std::string& action) {
    // Without a player, mouse input does nothing.
    if (!m_ptrPlayer) return;
    if (kiv::ContainsNoCase(action, "mouseover")) {
        m_ptrPlayer->SetGoal(x, kPlayerY);
        return;
    }
    // A click fires only at cooldown 0 and restarts the cooldown only when a hidden shot was
    // found; the shot leaves from the clicked x, not from the player's.
    if (!kiv::ContainsNoCase(action, "mouseclick") || m_nFireCooldown != 0) return;
    for (const auto& shot : m_ptrShots) {
        if (shot->Visible()) continue;
        m_nFireCooldown = kFireCooldown;
        RunSound(*m_ptrPlayer, "fire");
        shot->SetVisible(true);
        shot->SetGoal(x, kPlayerY);
        shot->Setxpos(x);
        shot->Setypos(kPlayerY);
        shot->Reset();
        shot->SetGoodCell(true);
        return;
    }
}

void PlayAreaObject_Shtr::Expire(ArcadeCell& cell) {
    // An ExpiredTicks of 0 means not hit. A hit sets it to 1 and each call adds one, so the cell
    // is hidden on the 45th call, when the count reaches 46.
    if (cell.ExpiredTicks() <= 0) return;
    cell.SetExpiredTicks(kiv::Saturate16(cell.ExpiredTicks() + 1));
    if (cell.ExpiredTicks() > kExpiryTicks) cell.SetVisible(false);
}

bool PlayAreaObject_Shtr::ShotTick(CellObject_Shot& shot) {
    const int x = shot.xpos();
    const int y = shot.ypos();
    const int right = x + shot.width();
    const int bottom = y + shot.height();
    // A good visible shot tests its two top corners against each visible enemy that was not hit
    // recently.
    if (shot.Visible() && shot.IsGoodCell()) {
        for (const auto& enemy : std::vector(m_ptrEnemies)) {
            if (enemy->HitRecently() != 0 || !enemy->Visible()) continue;
            if (!enemy->AreWeOnTheObject(kiv::Saturate16(x), kiv::Saturate16(y)) &&
                !enemy->AreWeOnTheObject(kiv::Saturate16(right), kiv::Saturate16(y))) {
                continue;
            }
            // An enemy that is already expiring still stops the shot but is not scored again; the
            // loop goes on, so one shot may hit several enemies in one tick.
            if (enemy->ExpiredTicks() == 0) {
                RunSound(*enemy, "hit");
                Celebrate(*enemy);
                enemy->ProcessState("bad");
                enemy->SetExpiredTicks(1);
            }
            shot.SetGettingDestroyed(true);
        }
    } else if (shot.Visible() && !shot.GettingDestroyed() && m_ptrPlayer &&
               (m_ptrPlayer->AreWeOnTheObject(kiv::Saturate16(x), kiv::Saturate16(bottom)) ||
                m_ptrPlayer->AreWeOnTheObject(kiv::Saturate16(right), kiv::Saturate16(bottom)))) {
        // An enemy shot counts only through its bottom corners and only once, since a shot already
        // getting destroyed is passed over.
        RunSound(*m_ptrPlayer, "hit");
        DecrementLife(1);
        // Ending the game returns before the shot's Update, and Tick stops at once on false.
        if (m_nLives <= 0) {
            EndGame(false);
            return false;
        }
        shot.SetGettingDestroyed(true);
    }
    shot.Update();
    return true;
}

void PlayAreaObject_Shtr::Tick() {
    // The cooldown falls by one each tick and stops at 0.
    if (m_nFireCooldown > 0) --m_nFireCooldown;
    // Ending the game empties the lists; these keep the cells for the rest of the tick.
    const std::vector<std::shared_ptr<CellObject_Shooter>> enemies = m_ptrEnemies;
    const std::vector<std::shared_ptr<CellObject_Shot>> shots = m_ptrShots;
    const std::shared_ptr<CellObject_Shooter> player = m_ptrPlayer;
    // Stays true only while no enemy is visible; hit enemies count until they expire, and with no
    // enemies at all the first tick wins.
    bool cleared = true;
    for (const auto& enemy : enemies) {
        Expire(*enemy);
        if (!enemy->Visible()) continue;
        enemy->Update();
        cleared = false;
    }
    for (const auto& shot : shots) {
        if (!ShotTick(*shot)) return;
    }
    if (player) {
        Expire(*player);
        player->Update();
    }
    if (cleared) EndGame(true);
}
