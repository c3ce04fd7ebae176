// What the sample game in data/ uses of the engine: every type keyword of the object factory,
// every command of the game logic, every treatment file of the patients; the names its
// scripts give that the verification walk does not follow (a doctor line chosen by a
// patient's state, an object on another screen, a sound or picture no state shows yet); and
// sprites without a grey fringe. The walk reads the files as the engine does (path macros,
// script lists, subscripts), through the program folder, so each check is also shown to fail
// on a damaged copy written over the data in the user root.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempProgramFolder.h"
#include "core/Globals.h"
#include "flow/GameLogicLayer.h"
#include "flow/ModeScripts.h"
#include "platform/Bitmap.h"
#include "platform/ProgramFolder.h"
#include "registry/ObjectFactory.h"
#include "util/DataFiles.h"
#include "util/PathMacros.h"
#include "util/StringFunctions.h"
#include "util/TextCompare.h"

namespace {

using kiv::ContainsNoCase;
using kiv::EqualsNoCase;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> Words(const std::string& line) { return SplitWords(line, " "); }

std::string Word(const std::vector<std::string>& words, std::size_t index) {
    return index < words.size() ? words[index] : std::string();
}

bool StartsWithNoCase(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && EqualsNoCase(text.substr(0, start.size()), start);
}

// A line of a data file, with where it is.
struct Line {
    std::string file;
    int number = 0;
    std::string text;
    std::string Where() const { return file + " line " + std::to_string(number); }
};

struct StateRecord {
    std::string name;
    std::string script;
};

// One object as its header, data file and lists describe it.
struct ObjectInfo {
    std::string header;
    std::string name;
    std::string type;
    std::string screen;  // the listed screen it is built on; "" for a global object
    std::vector<StateRecord> states;
    std::map<std::string, std::vector<Line>> scripts;  // lower-case script name -> lines
    std::vector<Line> fileNames;                       // sounds and the picture it names
};

std::vector<std::string> ReadLines(const std::string& programPath) {
    std::vector<std::string> lines;
    if (!FileExists(g_strAppPath + programPath)) return lines;
    TextStream stream = OpenTextStream(g_strAppPath + programPath, ForReading, false);
    while (stream.IsOpen() && !stream.AtEndOfStream()) lines.push_back(stream.ReadLine());
    return lines;
}

bool Nothing(const std::string& name) { return name.empty() || EqualsNoCase(name, "nothing"); }

// The game's files as the engine reads them: every listed screen with its object tree,
// every global object, the global lists.
class GameFiles {
public:
    GameFiles() {
        std::vector<std::string> scripts = ReadLines("\\Info\\globalscriptstates.txt");
        for (std::size_t i = 0; i + 1 < scripts.size(); i += 3) {
            m_globalScripts[Lower(scripts[i])] = ExpandPathMacros("\\Info\\", scripts[i + 1]);
        }
        std::vector<std::string> sounds = ReadLines("\\Info\\globalsoundstates.txt");
        for (std::size_t i = 0; i < sounds.size(); i += 4) m_globalSounds.insert(Lower(sounds[i]));
        std::vector<std::string> pictures = ReadLines("\\Info\\globalpictures.txt");
        for (std::size_t i = 0; i < pictures.size(); i += 3) {
            m_globalPictures.insert(Lower(pictures[i]));
        }
        for (const std::string& header : ReadLines("\\Info\\globalgameobjects.txt")) {
            if (header.empty()) continue;
            if (std::optional<std::size_t> global = Walk(header, "")) {
                m_globalObjects.insert(Lower(objects[*global].name));
            }
        }
        for (const std::string& header : ReadLines("\\Info\\screens.txt")) {
            std::vector<std::string> lines = ReadLines(header);
            const std::string name = lines.size() > 1 ? lines[1] : header;
            screens.push_back(name);
            Walk(header, name);
        }
    }

    // Objects of a listed screen by lower-case name (its globals included).
    std::set<std::string> ObjectsOn(const std::string& screen) const {
        std::set<std::string> names;
        for (const ObjectInfo& object : objects) {
            if (EqualsNoCase(object.screen, screen)) names.insert(Lower(object.name));
        }
        auto shared = m_sharedOn.find(Lower(screen));
        if (shared != m_sharedOn.end()) names.insert(shared->second.begin(), shared->second.end());
        return names;
    }
    bool IsGlobalObject(const std::string& name) const {
        return m_globalObjects.count(Lower(name)) != 0;
    }
    bool IsGlobalSound(const std::string& name) const {
        return m_globalSounds.count(Lower(name)) != 0;
    }
    bool IsGlobalPicture(const std::string& name) const {
        return m_globalPictures.count(Lower(name)) != 0;
    }
    bool IsScreen(const std::string& name) const {
        return std::any_of(screens.begin(), screens.end(),
                           [&](const std::string& s) { return EqualsNoCase(s, name); });
    }
    const ObjectInfo* Find(const std::string& name) const {
        for (const ObjectInfo& object : objects) {
            if (EqualsNoCase(object.name, name)) return &object;
        }
        return nullptr;
    }

    std::vector<std::string> screens;
    std::vector<ObjectInfo> objects;
    std::vector<Line> sharedNamed;     // the global objects children files list
    std::vector<Line> missingHeaders;  // headers children files list that are not there

private:
    std::optional<std::size_t> Walk(const std::string& header, const std::string& screen) {
        if (m_loading.count(Lower(header)) != 0) return std::nullopt;
        std::vector<std::string> lines = ReadLines(header);
        if (lines.size() < 8) return std::nullopt;
        m_loading.insert(Lower(header));
        const std::string folder = FileDirectory(header);
        ObjectInfo object;
        object.header = header;
        object.type = lines[0];
        object.name = lines[1];
        object.screen = screen;
        const std::string data = ExpandPathMacros(folder, lines[6]);
        const std::string children = ExpandPathMacros(folder, lines[7]);
        if (!Nothing(lines[6])) ReadData(object, data);
        objects.push_back(object);
        const std::size_t index = objects.size() - 1;
        if (!Nothing(lines[7])) {
            // Children are found from the object's own folder, its data file's.
            const std::string childFolder = Nothing(lines[6]) ? "" : FileDirectory(data);
            for (const std::string& raw : ReadLines(children)) {
                const std::string first = Word(Words(raw), 0);
                if (first.empty()) continue;
                if (ContainsNoCase(raw, "GlobalObject")) {
                    const std::size_t cut = first.find('_');
                    const std::string shared =
                        cut != std::string::npos ? first.substr(cut + 1) : "";
                    if (!screen.empty()) m_sharedOn[Lower(screen)].insert(Lower(shared));
                    sharedNamed.push_back({children, 0, shared});
                    continue;
                }
                const std::string child =
                    ExpandObjectPathMacros(childFolder, object.name, object.type, first);
                if (!FileExists(g_strAppPath + child))
                    missingHeaders.push_back({children, 0, child});
                Walk(child, screen);
            }
        }
        m_loading.erase(Lower(header));
        return index;
    }

    void ReadData(ObjectInfo& object, const std::string& data) {
        std::vector<std::string> lines = ReadLines(data);
        lines.resize(std::max<std::size_t>(lines.size(), 4));
        const std::string folder = FileDirectory(data);
        auto expand = [&](const std::string& name) {
            return ExpandObjectPathMacros(folder, object.name, object.type, name);
        };
        if (!Nothing(lines[0])) {
            std::vector<std::string> states = ReadLines(expand(lines[0]));
            for (std::size_t i = 0; i + 3 < states.size(); i += 6) {
                object.states.push_back({states[i], states[i + 3]});
            }
        }
        if (!Nothing(lines[1])) {
            const std::string anims = expand(lines[1]);
            std::vector<std::string> picture = ReadLines(anims);
            if (!picture.empty()) object.fileNames.push_back({anims, 1, picture[0]});
        }
        if (!Nothing(lines[2])) {
            const std::string sounds = expand(lines[2]);
            std::vector<std::string> records = ReadLines(sounds);
            for (std::size_t i = 0; i + 1 < records.size(); i += 4) {
                object.fileNames.push_back({sounds, static_cast<int>(i + 2), records[i + 1]});
            }
        }
        if (!Nothing(lines[3])) {
            std::vector<std::string> list = ReadLines(expand(lines[3]));
            for (std::size_t i = 0; i + 1 < list.size(); i += 3) {
                std::string file = expand(list[i + 1]);
                std::string name = list[i];
                if (StartsWithNoCase(name, "globalscript_")) {
                    auto global = m_globalScripts.find(Lower(name.substr(13)));
                    if (global == m_globalScripts.end()) continue;
                    file = global->second;
                }
                object.scripts[Lower(name)] = ScriptLines(object, folder, file);
            }
        }
    }

    // A script's lines with every subscript line replaced by its file, as the engine does.
    std::vector<Line> ScriptLines(const ObjectInfo& object, const std::string& folder,
                                  const std::string& file) {
        std::vector<Line> lines;
        int number = 0;
        for (const std::string& text : ReadLines(file)) {
            ++number;
            if (!ContainsNoCase(text, "subscript")) {
                lines.push_back({file, number, text});
                continue;
            }
            const std::string sub =
                ExpandObjectPathMacros(folder, object.name, object.type, Word(Words(text), 1));
            lines.push_back({file, number, text});  // kept so the treatment's use is seen
            int subNumber = 0;
            for (const std::string& subText : ReadLines(sub)) {
                lines.push_back({sub, ++subNumber, subText});
            }
        }
        return lines;
    }

    std::map<std::string, std::string> m_globalScripts;
    std::set<std::string> m_globalSounds;
    std::set<std::string> m_globalPictures;
    std::set<std::string> m_globalObjects;
    std::map<std::string, std::set<std::string>> m_sharedOn;
    std::set<std::string> m_loading;
};

// The message of an "mtp" line ("" for any other line).
std::string SentMessage(const std::string& line) {
    std::vector<std::string> words = Words(line);
    return EqualsNoCase(Word(words, 0), "mtp") ? Word(words, 1) : std::string();
}

// The message a toscreen message hands its screen.
std::string Inner(const std::string& message) {
    std::vector<std::string> fields = SplitWords(message, "_");
    std::string inner;
    for (std::size_t i = 2; i < fields.size(); ++i) inner += (i > 2 ? "_" : "") + fields[i];
    return inner;
}

// Commands no script of a game sends, and why.
const std::map<std::string, std::string> kUnsentCommands = {
    // The tester's replay hooks: it hands recorded pointer events straight to the layer; a
    // script sending one would be a click no child made.
    {"mouseclick", "the tester's replay of a click"},
    {"mousemove", "the tester's replay of a pointer move"},
};

std::vector<std::string> UnusedKeywords(const GameFiles& game) {
    std::vector<std::string> unused;
    for (const std::string& keyword : ObjectTypeKeywords()) {
        const bool used =
            std::any_of(game.objects.begin(), game.objects.end(),
                        [&](const ObjectInfo& o) { return EqualsNoCase(o.type, keyword); });
        if (!used) unused.push_back(keyword);
    }
    return unused;
}

std::vector<std::string> UnsentCommands(const GameFiles& game) {
    std::set<std::string> sent;
    for (const ObjectInfo& object : game.objects) {
        for (const auto& [name, lines] : object.scripts) {
            for (const Line& line : lines) {
                std::string message = SentMessage(line.text);
                // A forwarded message reaches a screen, which passes up what it cannot use.
                while (!message.empty()) {
                    const std::string command = GameLogicLayer::CommandOf(message);
                    if (command.empty()) break;
                    sent.insert(command);
                    message = command == "toscreen" ? Inner(message) : std::string();
                }
            }
        }
    }
    std::vector<std::string> unsent;
    for (const std::string& command : GameLogicLayer::Commands()) {
        if (kUnsentCommands.count(command) == 0 && sent.count(command) == 0) {
            unsent.push_back(command);
        }
    }
    return unsent;
}

// Treatment files (rows of the tool and game table) no patient's state script takes in.
std::vector<std::string> UnusedTreatments(const GameFiles& game) {
    std::set<std::string> used;
    for (const ObjectInfo& object : game.objects) {
        if (!EqualsNoCase(object.type, "patient")) continue;
        for (const StateRecord& state : object.states) {
            auto script = object.scripts.find(Lower(state.script));
            if (script == object.scripts.end()) continue;
            for (const Line& line : script->second) {
                if (!ContainsNoCase(line.text, "subscript")) continue;
                const std::string path = Word(Words(line.text), 1);
                used.insert(Lower(path.substr(path.find_last_of("\\/") + 1)));
            }
        }
    }
    std::vector<std::string> unused;
    for (const std::string& row : ModeScriptFiles()) {
        if (used.count(Lower(row)) == 0) unused.push_back(row);
    }
    return unused;
}

std::string NextBetter(const std::string& state) {
    if (EqualsNoCase(state, "default")) return "better1";
    const std::size_t at = Lower(state).find("better");
    if (at == std::string::npos) return state;
    return "better" + std::to_string(std::atoi(state.c_str() + at + 6) + 1);
}

// Names scripts give that the verification walk does not follow: the doctor's line a patient
// asks for by its state ("rundoctorstate"), objects named in messages to another screen,
// and the sound and picture files of every list, whether or not a state uses them yet.
std::vector<std::string> MissingNames(const GameFiles& game) {
    std::vector<std::string> missing;
    std::set<std::string> doctorStates;
    if (const ObjectInfo* doctor = game.Find("doctor")) {
        for (const StateRecord& state : doctor->states) doctorStates.insert(Lower(state.name));
    }
    // The question list names the global sound a puzzle's question is asked with.
    int number = 0;
    for (const std::string& entry : ReadLines("\\Info\\questions.txt")) {
        ++number;
        const std::string sound = Word(Words(entry), 3);
        if (!game.IsGlobalSound(sound)) {
            missing.push_back("\\Info\\questions.txt line " + std::to_string(number) +
                              ": no global sound " + sound);
        }
    }
    for (const Line& header : game.missingHeaders) {
        missing.push_back(header.file + ": no header " + header.text);
    }
    for (const Line& shared : game.sharedNamed) {
        if (!game.IsGlobalObject(shared.text)) {
            missing.push_back(shared.file + ": no global object " + shared.text);
        }
    }
    for (const ObjectInfo& object : game.objects) {
        for (const Line& named : object.fileNames) {
            const std::string& name = named.text;
            if (Nothing(name)) continue;
            bool found = false;
            if (StartsWithNoCase(name, "globalsound_")) {
                found = game.IsGlobalSound(name.substr(12));
            } else if (StartsWithNoCase(name, "globalpicture_")) {
                std::string picture = name.substr(14);
                if (EqualsNoCase(picture, "<rootobjectname>"))
                    picture = RootObjectNameOf(object.name);
                found = game.IsGlobalPicture(picture);
            } else {
                std::string path = ExpandObjectPathMacros(FileDirectory(named.file), object.name,
                                                          object.type, name);
                const std::size_t wav = Lower(path).find(".wav");
                if (wav != std::string::npos) path.replace(wav, 4, ".wma");
                found = FileExists(g_strAppPath + path);
            }
            if (!found) missing.push_back(named.Where() + ": " + name + " (" + object.name + ")");
        }
        // The state a line runs in: the state that names the script, stepped on by "change";
        // unknown for a script run by name.
        for (const auto& [scriptName, lines] : object.scripts) {
            std::string start;
            for (const StateRecord& state : object.states) {
                if (EqualsNoCase(state.script, scriptName)) start = state.name;
            }
            std::string current = start;
            for (const Line& line : lines) {
                const std::vector<std::string> words = Words(line.text);
                const std::string first = Lower(Word(words, 0));
                if (first == "if" || first == "elseif" || first == "else") current = start;
                if (first == "change" && !current.empty()) {
                    const std::string to = Word(words, 1);
                    current = EqualsNoCase(to, "<incrementstate>") ? NextBetter(current) : to;
                }
                const std::string message = SentMessage(line.text);
                if (ContainsNoCase(message, "rundoctorstate") && !current.empty() &&
                    doctorStates.count(Lower(current + object.name)) == 0) {
                    missing.push_back(line.Where() + ": the doctor has no state " + current +
                                      object.name);
                }
                if (GameLogicLayer::CommandOf(message) != "toscreen") continue;
                const std::vector<std::string> fields = SplitWords(message, "_");
                std::string screen = Word(fields, 1);
                if (EqualsNoCase(screen, "currentscreen")) screen = object.screen;
                if (screen.empty() || !game.IsScreen(screen)) continue;  // verification's part
                std::string target = Word(fields, 3);
                for (const char* macro : {"<objectname>", "<rootobjectname>"}) {
                    const std::size_t at = Lower(target).find(macro);
                    if (at == std::string::npos) continue;
                    target.replace(at, std::string(macro).size(),
                                   std::string(macro) == "<objectname>"
                                       ? object.name
                                       : RootObjectNameOf(object.name));
                }
                const std::string verb = Lower(Word(fields, 2));
                if (verb == "addglobalobj" || verb == "addchild") {
                    if (!game.IsGlobalObject(target)) {
                        missing.push_back(line.Where() + ": no global object " + target);
                    }
                } else if (verb == "toobj" || verb == "showobj" || verb == "hideobj") {
                    if (game.ObjectsOn(screen).count(Lower(target)) == 0) {
                        missing.push_back(line.Where() + ": " + screen + " has no object " +
                                          target);
                    }
                }
            }
        }
    }
    return missing;
}

// A fringe pixel: drawn, beside the key, and itself a light grey the eye takes for the
// key's edge (channels within 12 of each other, red between 150 and 230).
std::vector<kiv::PixelPoint> GreyFringe(const kiv::Bitmap& picture) {
    std::vector<kiv::PixelPoint> fringe;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint32_t pixel = picture.GetPixel(x, y);
            if (pixel == kiv::kKeyColor) continue;
            const int r = static_cast<int>(pixel & 0xFF);
            const int g = static_cast<int>((pixel >> 8) & 0xFF);
            const int b = static_cast<int>((pixel >> 16) & 0xFF);
            if (std::abs(r - g) >= 12 || std::abs(g - b) >= 12 || r <= 150 || r >= 230) continue;
            if (picture.GetPixel(x - 1, y) == kiv::kKeyColor ||
                picture.GetPixel(x + 1, y) == kiv::kKeyColor ||
                picture.GetPixel(x, y - 1) == kiv::kKeyColor ||
                picture.GetPixel(x, y + 1) == kiv::kKeyColor) {
                fringe.push_back({x, y});
            }
        }
    }
    return fringe;
}

std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += "\n  " + item;
    return text;
}

}  // namespace

class ContentCoverageTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_strAppPath = std::string(KIV_SOURCE_DIR) + "/data";
        kiv::InstallFolder(std::make_unique<kiv::ProgramFolder>(g_strAppPath, m_user.string()));
    }

    // The lines of a data file with every line containing `text` left out.
    std::string Without(const std::string& programPath, const std::string& text) {
        std::string kept;
        for (const std::string& line : ReadLines(programPath)) {
            if (!ContainsNoCase(line, text)) kept += line + "\r\n";
        }
        return kept;
    }
    std::string Replaced(const std::string& programPath, std::size_t index,
                         const std::string& with) {
        std::vector<std::string> lines = ReadLines(programPath);
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += (i == index ? with : lines[i]) + "\r\n";
        return text;
    }
};

TEST_F(ContentCoverageTest, EveryTypeKeywordOfTheFactoryIsUsed) {
    GameFiles game;
    ASSERT_GT(game.objects.size(), 50u);
    EXPECT_EQ(UnusedKeywords(game), std::vector<std::string>{})
        << "type keywords no header uses:" << Listed(UnusedKeywords(game));

    // A keyword only one header uses goes out of use when that header changes its type.
    for (const std::string& keyword : ObjectTypeKeywords()) {
        std::vector<const ObjectInfo*> users;
        for (const ObjectInfo& object : game.objects) {
            if (EqualsNoCase(object.type, keyword)) users.push_back(&object);
        }
        if (users.size() != 1 || EqualsNoCase(keyword, "button")) continue;
        WriteProgramFile(users[0]->header, Replaced(users[0]->header, 0, "button"));
        std::vector<std::string> unused = UnusedKeywords(GameFiles());
        EXPECT_NE(std::find(unused.begin(), unused.end(), keyword), unused.end()) << keyword;
        return;
    }
    ADD_FAILURE() << "no keyword is used by one header only, so the check was not tried";
}

TEST_F(ContentCoverageTest, EveryCommandOfTheGameLogicIsSentByAScript) {
    GameFiles game;
    EXPECT_EQ(UnsentCommands(game), std::vector<std::string>{})
        << "commands no script sends:" << Listed(UnsentCommands(game));
    const std::vector<std::string> all = GameLogicLayer::Commands();
    for (const auto& excused : kUnsentCommands) {
        EXPECT_NE(std::find(all.begin(), all.end(), excused.first), all.end())
            << excused.first << " is excused but is no command";
    }

    // The exit question's yes button is the one script that leaves the game.
    const ObjectInfo* yes = game.Find("exityes");
    ASSERT_NE(yes, nullptr);
    std::string file;
    for (const auto& [name, lines] : yes->scripts) {
        for (const Line& line : lines) {
            if (EqualsNoCase(SentMessage(line.text), "exitgame")) file = line.file;
        }
    }
    ASSERT_FALSE(file.empty());
    WriteProgramFile(file, Without(file, "exitgame"));
    std::vector<std::string> unsent = UnsentCommands(GameFiles());
    EXPECT_NE(std::find(unsent.begin(), unsent.end(), "exitgame"), unsent.end()) << Listed(unsent);
}

// Fails until every row of the table is some patient's treatment.
TEST_F(ContentCoverageTest, EveryTreatmentFileIsTakenInByAPatient) {
    GameFiles game;
    const std::vector<std::string> unused = UnusedTreatments(game);
    EXPECT_EQ(unused, std::vector<std::string>{})
        << "treatments no patient uses:" << Listed(unused);

    // A treatment only one script file takes in goes out of use without that line.
    std::map<std::string, std::set<std::string>> filesOf;
    for (const ObjectInfo& object : game.objects) {
        if (!EqualsNoCase(object.type, "patient")) continue;
        for (const auto& [name, lines] : object.scripts) {
            for (const Line& line : lines) {
                if (!ContainsNoCase(line.text, "subscript")) continue;
                const std::string path = Word(Words(line.text), 1);
                filesOf[path.substr(path.find_last_of("\\/") + 1)].insert(line.file);
            }
        }
    }
    for (const auto& [row, files] : filesOf) {
        if (files.size() != 1) continue;
        WriteProgramFile(*files.begin(), Without(*files.begin(), row));
        std::vector<std::string> after = UnusedTreatments(GameFiles());
        EXPECT_NE(std::find_if(after.begin(), after.end(),
                               [&](const std::string& r) { return EqualsNoCase(r, row); }),
                  after.end())
            << row << " left out of " << *files.begin();
        return;
    }
    ADD_FAILURE() << "no treatment is taken in by one file only, so the check was not tried";
}

TEST_F(ContentCoverageTest, EveryNameTheVerificationWalkDoesNotFollowExists) {
    GameFiles game;
    EXPECT_EQ(MissingNames(game), std::vector<std::string>{})
        << "names that lead nowhere:" << Listed(MissingNames(game));

    // Damaged copies, each with one name that leads nowhere.
    struct Damage {
        const char* what;
        std::string file;
        std::string text;
        const char* expected;
    };
    const std::string doctorStates = "\\Info\\GlobalReferences\\doctor\\doctorstates.txt";
    const std::string doctorSounds = "\\Info\\GlobalReferences\\doctor\\doctorsounds.txt";
    // Every patient's cheer when healed is a doctor state "better<n><patient>".
    std::string renamed;
    std::vector<std::string> stateLines = ReadLines(doctorStates);
    for (std::size_t i = 0; i < stateLines.size(); ++i) {
        const bool name = i % 6 == 0 && StartsWithNoCase(stateLines[i], "better");
        renamed += stateLines[i] + (name ? "x" : "") + "\r\n";
    }
    const std::string introChildren = "\\Info\\screens\\introscreen\\introscreenchildren.txt";
    std::string doctorMisspelt;
    for (std::string line : ReadLines(introChildren)) {
        const std::size_t at = line.find("GlobalObject_doctor");
        if (at != std::string::npos) line.replace(at, 19, "GlobalObject_doktor");
        doctorMisspelt += line + "\r\n";
    }
    const Damage damages[] = {
        {"a doctor state a patient asks for", doctorStates, renamed, "the doctor has no state "},
        // The tool room's shelves hand the tool bar "<name>tool".
        {"a global object for the tool bar", "\\Info\\globalgameobjects.txt",
         Without("\\Info\\globalgameobjects.txt", "spongetool"), "no global object spongetool"},
        {"a shared object a screen lists", introChildren, doctorMisspelt,
         "no global object doktor"},
        {"a question's sound", "\\Info\\questions.txt", "starlamp puzzle nothing askmoon\r\n",
         "no global sound askmoon"},
        {"a sound file", doctorSounds,
         Replaced(doctorSounds, 1, "<CurrentDirectory>\\sounds\\nosuchline.wma"),
         "nosuchline.wma (doctor)"},
    };
    for (const Damage& damage : damages) {
        WriteProgramFile(damage.file, damage.text);
        const std::string found = Listed(MissingNames(GameFiles()));
        EXPECT_NE(found.find(damage.expected), std::string::npos) << damage.what << found;
        std::filesystem::remove_all(m_user / "Info");
        kiv::Folder().Rescan();
    }
}

TEST_F(ContentCoverageTest, SpritesHaveNoGreyFringe) {
    const std::filesystem::path data = std::filesystem::path(KIV_SOURCE_DIR) / "data";
    std::vector<std::string> fringed;
    int sprites = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "Info")) {
        const std::string extension = Lower(entry.path().extension().string());
        if (extension != ".png" && extension != ".bmp") continue;
        // Particles are keyed on black and drawn added to the screen.
        if (Lower(entry.path().parent_path().filename().string()) == "particles") continue;
        std::optional<kiv::Bitmap> picture = kiv::LoadPictureFile(entry.path());
        ASSERT_TRUE(picture.has_value()) << entry.path();
        const auto pixels = picture->Pixels();
        // Opaque pictures (the backgrounds) have no edge against the key.
        if (std::find(pixels.begin(), pixels.end(), kiv::kKeyColor) == pixels.end()) continue;
        ++sprites;
        std::vector<kiv::PixelPoint> fringe = GreyFringe(*picture);
        if (!fringe.empty()) {
            fringed.push_back(entry.path().lexically_relative(data).string() + ": " +
                              std::to_string(fringe.size()) + " pixels, the first at " +
                              std::to_string(fringe[0].x) + ", " + std::to_string(fringe[0].y));
        }
    }
    EXPECT_GE(sprites, 20);
    EXPECT_EQ(fringed, std::vector<std::string>{}) << Listed(fringed);

    // A light grey beside the key is fringe; a dark outline, a colour or a grey inside the
    // sprite is not.
    struct Case {
        std::uint32_t edge;
        bool keyBeside;
        bool fringe;
    };
    const Case cases[] = {
        {kiv::RgbColor(190, 195, 188), true, true},   {kiv::RgbColor(160, 160, 160), true, true},
        {kiv::RgbColor(229, 229, 229), true, true},   {kiv::RgbColor(40, 40, 40), true, false},
        {kiv::RgbColor(240, 240, 240), true, false},  {kiv::RgbColor(200, 170, 200), true, false},
        {kiv::RgbColor(190, 190, 190), false, false},
    };
    for (const Case& c : cases) {
        kiv::Bitmap sprite(3, 3, kiv::RgbColor(30, 90, 200));
        sprite.SetPixel(1, 1, c.edge);
        if (c.keyBeside) sprite.SetPixel(0, 1, kiv::kKeyColor);
        EXPECT_EQ(GreyFringe(sprite).size(), c.fringe ? 1u : 0u) << std::hex << c.edge;
    }
}
