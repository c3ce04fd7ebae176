// The verification walk on copies of the sample game, each damaged in a way that once left
// the game unplayable while the walk still passed: each damage must be named, with the file
// it is in, and fail the walk.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"

using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Runs the verification walk on fresh copies of the sample game data, each damaged in one way, and
// checks that the walk exits with 1 and prints every expected text. The small file helpers read
// and rewrite whole files in binary mode, so the CRLF line ends of the sample files stay as they
// are unless a helper changes them on purpose. Each Damage pairs a label, a change made through
// the copy's Info/screens folder, and the texts the report must hold. VerifyDamaged wipes the
// previous copy and the user folder before copying again, so each damage is judged alone, and the
// test loops over the list under a trace that names the failing case.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode writes the given line ends exactly, and trunc drops whatever the file held before;
// the temporary stream is flushed and closed at the end of the statement.
void WriteAll(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The file stays in place with zero length, which the walk reports differently from a file that is
// not found.
void Empty(const fs::path& file) { WriteAll(file, ""); }

// The file with its lines ended by a bare CR, as an old Mac editor saves them.
void BareCarriageReturns(const fs::path& file) {
    // Dropping every LF turns each CRLF into a bare CR, so "a\r\nb\r\n" becomes "a\rb\r".
    std::string text;
    for (char c : ReadAll(file)) {
        if (c != '\n') text += c;
    }
    WriteAll(file, text);
}

// Everything up to and including the first LF is cut, so the CRLF of that line goes with it; with
// no LF at all, npos + 1 wraps to 0 and the text is written back whole.
void DeleteFirstLine(const fs::path& file) {
    const std::string text = ReadAll(file);
    WriteAll(file, text.substr(text.find('\n') + 1));
}

// `line` put in as line `number` (from 1).
void InsertLine(const fs::path& file, int number, const std::string& line) {
    std::string text = ReadAll(file);
    std::size_t at = 0;
    for (int i = 1; i < number; ++i) at = text.find('\n', at) + 1;
    // The inserted line gets a CRLF end to match the sample files' lines.
    WriteAll(file, text.insert(at, line + "\r\n"));
}

void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadAll(file);
    const std::size_t at = text.find(from);
    // ASSERT_NE returns from this helper only, leaving the file unchanged, and the message shows
    // the text that was not found; only the first match is replaced.
    ASSERT_NE(at, std::string::npos) << from;
    WriteAll(file, text.replace(at, from.size(), to));
}

// `what` labels the case in the trace, `apply` receives the copy's Info/screens path, and every
// text in `expected` must appear in the report.
struct Damage {
    const char* what;
    std::function<void(const fs::path& screens)> apply;
    std::vector<const char*> expected;
};

}  // namespace

class DamagedPlayVerifyTest : public ProgramRunFixture {
protected:
    // Runs the walk on a fresh copy with `damage` done to it; the printed report.
    std::string VerifyDamaged(const Damage& damage, int& exitCode) {
        // The copy lives under m_base at a fixed name, so each call reuses and first clears the
        // same folder.
        const fs::path copy = m_base / "copy";
        fs::remove_all(copy);
        // The user folder is removed too, so a run starts without anything an earlier run left
        // there.
        fs::remove_all(m_user);
        fs::copy(std::string(KIV_SOURCE_DIR) + "/data", copy, fs::copy_options::recursive);
        // The change is handed Info/screens; entries that damage other Info folders reach them
        // through "..".
        damage.apply(copy / "Info/screens");
        // Capture starts before the run so all of its output is caught; GetCapturedStdout ends the
        // capture and returns the text.
        testing::internal::CaptureStdout();
        exitCode = RunOn(copy.string(), {"--verify"});
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(DamagedPlayVerifyTest, DamageThatStopsPlayIsNamed) {
    // Expected texts use backslashes because the report prints paths that way, and most hold only
    // part of a line so that the words around them may change.
    const std::vector<Damage> damages = {
        {"an emptied region file: the hall's doors cannot be clicked",
         [](const fs::path& s) { Empty(s / "floor1hall1/doorregions.txt"); },
         {"doorregions.txt: the region file is empty",
          "door1 Warning: the script click tests a click on the region 'door'"}},
        {"an emptied back-button script",
         [](const fs::path& s) { Empty(s / "floor1back/backclick.txt"); },
         {"floor1back\\backscripts.txt line 2: the script 'backclick' reads "
          "\\Info\\screens\\floor1back\\backclick.txt, which is empty"}},
        {"an emptied tool-pick script",
         [](const fs::path& s) { Empty(s / "floor1emptyroom/shelfclick.txt"); },
         {"the script 'shelfclick' reads \\Info\\screens\\floor1emptyroom\\shelfclick.txt, "
          "which is empty"}},
        {"a script with bare CR line ends",
         [](const fs::path& s) { BareCarriageReturns(s / "floor1hall1/door1click.txt"); },
         {"door1click.txt: its lines end with a bare CR"}},
        {"the intro without its play and help buttons",
         [](const fs::path& s) {
             // Two edits to one file: the first line goes, then the help button's line is removed
             // by its exact text, CRLF included.
             DeleteFirstLine(s / "introscreen/introscreenchildren.txt");
             Replace(s / "introscreen/introscreenchildren.txt",
                     "<CurrentDirectory>\\helpbutton.txt xpos_680 ypos_490\r\n", "");
         },
         {"introscreen Warning: nothing on this screen can take the child to another screen"}},
        {"an emptied door header: the door to Robo's room is not built",
         [](const fs::path& s) { Empty(s / "floor2hall1/robodoor.txt"); },
         {"Warning: the object header ",
          "floor2hall1\\robodoor.txt has 0 of its 9 lines, so the object is not built"}},
        {"the intro's header emptied: the game would start on no screen",
         [](const fs::path& s) { Empty(s / "introscreen/introscreen.txt"); },
         {"Warning: \\Info\\screens.txt: the screen header "
          "\\Info\\screens\\introscreen\\introscreen.txt names no screen on its second line",
          "Warning: the screen introscreen is not listed; the game starts without a screen"}},
        {"the lift without its floor-2 button: no way leads to floor 2",
         [](const fs::path& s) {
             // Removing this one child line cuts the only way shown to floor 2, so both floor-2
             // screens are expected as unreachable.
             Replace(s / "elevator/elevatorchildren.txt",
                     "<CurrentDirectory>\\floor2button.txt state_floor2 xpos_350 ypos_265\r\n", "");
         },
         {"Warning: the screen floor2hall1 is listed, but no way from the intro leads to it",
          "Warning: the screen floor2door1room is listed, but no way from the intro leads to "
          "it"}},
        {"the red oxygen mask's shelf item gone: the tool can never be fetched",
         [](const fs::path& s) {
             // With the shelf item's line gone, no script sends tool_redoxygenmask, so the tool is
             // reported as never taken.
             Replace(s / "floor1emptyroom/floor1emptyroomchildren.txt",
                     "<CurrentDirectory>\\redoxygenmask.txt xpos_550 ypos_302\r\n", "");
         },
         {"Warning: the tool redoxygenmasktool can never be taken: no script sends "
          "tool_redoxygenmask"}},
        {"the bobbler's start button without its states: the game cannot be started",
         [](const fs::path& s) { Empty(s / "bobblerscreen/playstates.txt"); },
         {"\\Info\\screens\\bobblerscreen\\playstates.txt: the state file is empty",
          "bobblerscreenchildren.txt line 2: the state 'play' is not a state of Play1"}},
        // A treatment fragment for the level not chosen now: the walk never reads it.
        {"an emptied Normal treatment and an Easy one cut to its branch line",
         [](const fs::path& s) {
             // From Info/screens, ".." leads to Info, so this is Info/GlobalReferences/scripts.
             const fs::path scripts = s / "../GlobalReferences/scripts";
             Empty(scripts / "BlueOxygenMaskBlinkerpatientsecondtolastillnessstatenormalmode.txt");
             // The Easy fragment is left with only its branch line, so that branch does nothing.
             WriteAll(scripts / "ShovelBobblerpatientillnessstatesafemode.txt",
                      "elseif action = shovelmouseclick*\r\n");
         },
         {"BlueOxygenMaskBlinkerpatientsecondtolastillnessstatenormalmode.txt is empty, so on "
          "Normal and Hard the blueoxygenmask does nothing",
          "ShovelBobblerpatientillnessstatesafemode.txt ends with a branch that does nothing, "
          "so on Easy the shovel does nothing"}},
        // The files no screen names: the start-up windows' pictures and character, and
        // every sound, which only plays (or fails) in the middle of a game.
        {"a zero-length sound",
         [](const fs::path& s) { Empty(s / "../GlobalReferences/doctor/sounds/anncheck.wma"); },
         {"\\Info\\GlobalReferences\\doctor\\sounds\\anncheck.wma: the sound does not play"}},
        {"a zero-length start-up button picture",
         [](const fs::path& s) { Empty(s / "../prompt/play.png"); },
         {"\\Info\\prompt\\play.png: the picture does not decode"}},
        {"the start-up character without its picture",
         [](const fs::path& s) { fs::remove(s / "../rolemodel/juniordoctor.png"); },
         {"rolemodel\\patientanimations.txt line 1: the picture"}},
        {"the start-up character's folder removed",
         [](const fs::path& s) { fs::remove_all(s / "../rolemodel"); },
         {"\\Info\\rolemodel\\patientobj.txt: the start-up character's header is not found"}},
        // Start-up buttons the windows would draw plain: a picture gone, or the size of
        // another button.
        {"a start-up button picture missing or of another button's size",
         [](const fs::path& s) {
             // Two damages in one case: oklit.png is removed, and play.png is copied over ok.png
             // so that ok.png takes play's 264 x 200 size instead of 264 x 88.
             fs::remove(s / "../prompt/oklit.png");
             fs::copy_file(s / "../prompt/play.png", s / "../prompt/ok.png",
                           fs::copy_options::overwrite_existing);
         },
         {"\\Info\\prompt\\oklit.png is not found, so the start-up window draws a plain button",
          "\\Info\\prompt\\ok.png is 264 x 200, not 264 x 88, so the start-up window draws a "
          "plain button"}},
        // The play areas' cells, which are made only once a game runs.
        {"damaged cell files of the three play areas",
         [](const fs::path& s) {
             // Each of the three play areas gets a different damage, and all three must be named
             // in one report.
             BareCarriageReturns(s / "bobblerscreen/cell4states.txt");
             Empty(s / "blinkerscreen/cell3data.txt");
             const std::string sounds = ReadAll(s / "shooterscreen/playersounds.txt");
             WriteAll(s / "shooterscreen/playersounds.txt", sounds.substr(0, sounds.size() / 2));
         },
         {"bobblerscreen\\cell4states.txt: its lines end with a bare CR",
          "blinkerscreen\\cell3data.txt has 0 of its 5 lines",
          "shooterscreen\\playersounds.txt line 3: the sound state 'fire' is cut short"}},
        // Words the script reader takes as closers, and doctor states that are not there.
        {"\"end\" hidden in a condition",
         [](const fs::path& s) {
             // The appended words contain the letters "end" inside "friend", which the script
             // reader takes as a closer.
             Replace(s / "floor1door1room/annhealed.txt", "elseif action = handmouseclick*",
                     "elseif action = handmouseclick* my friend");
         },
         {"annhealed.txt: the script annhealed: line 2 'elseif action = handmouseclick* my "
          "friend' holds the letters \"end\""}},
        {"a begin block closed early by a command holding \"end\"",
         [](const fs::path& s) {
             InsertLine(s / "floor1emptyroom/toolwon.txt", 3, "mtp endexitondemand");
         },
         {"toolwon.txt: the script toolwon ends at line 3 'mtp endexitondemand', so line 4"}},
        {"rundoctorstate in a state the doctor has no answer for",
         [](const fs::path& s) {
             InsertLine(s / "floor1door1room/annbetter1.txt", 4,
                        "mtp toobj_<objectname>_rundoctorstate");
         },
         {"patientann Warning: in the state better1, rundoctorstate asks the doctor for the "
          "state better1patientann"}},
        // Text that is not what its line should hold names that line.
        {"a word for a position in a children file",
         [](const fs::path& s) {
             Replace(s / "introscreen/introscreenchildren.txt", "xpos_470", "xpos_abc");
         },
         {"\\Info\\screens\\introscreen\\introscreenchildren.txt line 1: 'abc' is not a "
          "number"}},
        {"a data file cut short",
         [](const fs::path& s) {
             // Only two of the five lines the data file should hold are written, both with CRLF
             // ends.
             WriteAll(
                 s / "floor1hall1/doordata.txt",
                 "<CurrentDirectory>\\doorstates.txt\r\n<CurrentDirectory>\\dooranims.txt\r\n");
         },
         {"\\Info\\screens\\floor1hall1\\doordata.txt has 2 of its 5 lines, so the object door1"}},
        {"a misspelt shared object in a children file",
         [](const fs::path& s) {
             Replace(s / "introscreen/introscreenchildren.txt", "GlobalObject_doctor",
                     "GlobalObject_docter");
         },
         {"introscreenchildren.txt line 2: the shared object 'docter' is not in "
          "Info\\globalgameobjects.txt"}},
        {"a frame record without its region file line, which shifts the lines after it",
         [](const fs::path& s) { DeleteFirstLine(s / "floor1hall1/doorframes.txt"); },
         {"not found (named by \\Info\\screens\\floor1hall1\\doorframes.txt line 2"}},
    };
    // EXPECT rather than ASSERT lets every damage run even after one fails, and SCOPED_TRACE adds
    // the label to each failure inside the iteration.
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        int exitCode = 0;
        const std::string printed = VerifyDamaged(damage, exitCode);
        // On a wrong exit code the whole printed report is shown, to see what the walk found.
        EXPECT_EQ(exitCode, 1) << printed;
        for (const char* text : damage.expected) EXPECT_THAT(printed, HasSubstr(text));
    }
}
