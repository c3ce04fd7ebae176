// The in-app file chooser with a temporary folder tree: what it lists under each file type,
// moving between folders, scrolling, and that only an existing file confirmed by the user
// is handed on; the desktop services under it (folder listing, the pictures folder, running
// a program without a shell) and the outside chooser's command line, with a stand-in for
// zenity.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "StartWindowsFixture.h"
#include "platform/DesktopFiles.h"
#include "platform/OutsideFileChooser.h"
#include "ui/FileChooser.h"
#include "ui/ScopedEnvironment.h"
#include "ui/frmSelectPicture.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own home folder under m_base, with HOME and XDG_CONFIG_HOME pointed into it.
// That way the Home button, the fall-back folder and the pictures-folder lookup see only the
// temporary tree.
class FileChooserTest : public StartWindowsFixture {
protected:
    void SetUp() override {
        // The base fixture's SetUp runs first, because m_base is used right after it.
        StartWindowsFixture::SetUp();
        m_home = m_base / "home";
        fs::create_directories(m_home);
        m_env.Set("HOME", m_home.string());
        m_env.Set("XDG_CONFIG_HOME", (m_home / ".config").string());
    }

    // A chooser of the photo types, opened on `folder`, recording what it hands on.
    kiv::FileChooser& Opened(const fs::path& folder, kiv::FileAsker outside = {}) {
        // Each call replaces m_chooser and destroys the previous chooser, so a reference returned
        // earlier must not be used after a later call. An empty `outside` asker gives a chooser
        // without a Browse button.
        m_chooser = std::make_unique<kiv::FileChooser>(
            "Personalize Kiv Doctor", frmSelectPicture::PhotoFilters(), std::move(outside));
        // Confirming a file appends its full path to m_chosen, and cancelling only counts.
        // m_chosen is never cleared, so tests that confirm more than once check its last entry.
        m_chooser->Open(
            folder.string(), [this](const std::string& path) { m_chosen.push_back(path); },
            [this] { ++m_cancelled; });
        return *m_chooser;
    }

    // The list as shown: folders with a trailing "/".
    static std::vector<std::string> Names(const kiv::FileChooser& chooser) {
        // The trailing "/" keeps a folder named like a file distinguishable in the expected lists.
        std::vector<std::string> names;
        for (const kiv::FolderEntry& entry : chooser.Entries())
            names.push_back(entry.name + (entry.isFolder ? "/" : ""));
        return names;
    }

    // A press on the row showing `name`, which must be on screen.
    static void PressRow(kiv::FileChooser& chooser, const std::string& name) {
        // Only the kRows rows starting at FirstRow are searched, and the loop stops early when the
        // list is shorter. The press lands 40 pixels into the row at its vertical middle. A miss
        // records a non-fatal failure and presses nothing.
        for (int row = 0; row < kiv::FileChooser::kRows; ++row) {
            const int index = chooser.FirstRow() + row;
            if (index >= int(chooser.Entries().size())) break;
            if (chooser.Entries()[index].name != name) continue;
            const kiv::Box box = chooser.RowBox(row);
            chooser.MouseDown(box.x + 40, box.y + box.height / 2);
            return;
        }
        ADD_FAILURE() << name << " is not shown";
    }

    // The tree has three visible folders (album, the symlink linked, Zoo) and seven visible files
    // in the top folder. It also holds hidden entries, upper- and lower-case extensions, a
    // non-image and "g.jpg.txt", whose last extension is not an image type.
    fs::path MakeTree() {
        const fs::path folder = m_base / "photos";
        for (const char* sub : {"Zoo", "album", ".hidden"}) fs::create_directories(folder / sub);
        for (const char* file : {"b.JPG", "a.jpeg", "c.bmp", "d.gif", "e.png", "f.txt",
                                 ".secret.jpg", "g.jpg.txt", "album/inside.gif"})
            Put(folder / file, "x");
        // "linked" is a symlink to Zoo, so a link to a folder is listed and entered like a folder.
        fs::create_directory_symlink(folder / "Zoo", folder / "linked");
        return folder;
    }

    ScopedEnvironment m_env;
    fs::path m_home;
    std::unique_ptr<kiv::FileChooser> m_chooser;
    std::vector<std::string> m_chosen;
    int m_cancelled = 0;
};

// Matching ignores case and must cover the whole name. So "x.jpg.txt" fails the image types, and a
// bare "jpg" fails because the pattern needs the dot.
TEST(FileChooserMatchTest, PatternsMatchIgnoringCase) {
    const std::vector<kiv::FileFilter> filters = frmSelectPicture::PhotoFilters();
    const struct {
        int filter;
        const char* name;
        bool matches;
    } cases[] = {
        {0, "a.jpg", true},      {0, "A.JPEG", true},     {0, "x.Bmp", true},
        {0, "x.gif", true},      {0, "x.png", false},     {0, "x.jpg.txt", false},
        {0, "jpg", false},       {1, "a.jpg", true},      {1, "a.jpeg", true},
        {1, "a.jpig", true},     {1, "a.jp", false},      {1, "a.bmp", false},
        {2, "photo.bmp", true},  {2, "photo.gif", false}, {3, "anim.GIF", true},
        {3, "anim.gifx", false},
    };
    // Filter 1 uses "*.jp*g": "a.jpig" matches because "*" takes "i", while "a.jp" has no final
    // "g".
    for (const auto& c : cases)
        EXPECT_EQ(kiv::FileChooser::Matches(filters[c.filter], c.name), c.matches)
            << c.name << " with " << filters[c.filter].patterns;
    // "?" takes exactly one character: in "a.txt" it takes "a" and "*" takes "x", but "ab.txt"
    // would need "?" to take two.
    EXPECT_TRUE(kiv::FileChooser::Matches({"any", "?.t*t"}, "a.txt"));
    EXPECT_FALSE(kiv::FileChooser::Matches({"any", "?.t*t"}, "ab.txt"));
}

// Folders come first and show under every type. Names sort ignoring case, which is why "Zoo/"
// follows "linked/" and "a.jpeg" comes before "b.JPG".
TEST_F(FileChooserTest, ListsFoldersThenTheFilesOfTheChosenType) {
    const fs::path folder = MakeTree();
    kiv::FileChooser& chooser = Opened(folder);
    EXPECT_TRUE(chooser.Visible());
    EXPECT_EQ(chooser.CurrentFolder(), folder.string());
    EXPECT_EQ(chooser.FindLabel("lblTitle")->Text(), "Personalize Kiv Doctor");

    // The four types in their order, the first chosen.
    const kiv::OptionFrame& types = chooser.Frames().front();
    ASSERT_EQ(types.Options().size(), 4u);
    EXPECT_EQ(types.Options()[0].caption, "All Image Files (*.jpg, *.jpeg, *.bmp, *.gif)");
    EXPECT_EQ(types.Options()[1].caption, "JPEG Files (*.jpg, *.jpeg)");
    EXPECT_EQ(types.Options()[2].caption, "Bitmap Files (*.bmp)");
    EXPECT_EQ(types.Options()[3].caption, "GIF Files (*.gif)");
    EXPECT_EQ(chooser.SelectedFilter(), 0);

    // with() puts the fixed folder list ahead of the files expected for a type.
    const std::vector<std::string> folders = {"album/", "linked/", "Zoo/"};
    auto with = [&](std::vector<std::string> files) {
        std::vector<std::string> all = folders;
        all.insert(all.end(), files.begin(), files.end());
        return all;
    };
    EXPECT_EQ(Names(chooser), with({"a.jpeg", "b.JPG", "c.bmp", "d.gif"}));
    const struct {
        const char* option;
        std::vector<std::string> files;
    } types_[] = {{"filter2", {"a.jpeg", "b.JPG"}},
                  {"filter3", {"c.bmp"}},
                  {"filter4", {"d.gif"}},
                  {"filter1", {"a.jpeg", "b.JPG", "c.bmp", "d.gif"}}};
    // The last entry returns to filter1, so the list ends as it began.
    for (const auto& t : types_) {
        Choose(chooser, types, t.option);
        EXPECT_EQ(Names(chooser), with(t.files)) << t.option;
    }

    // A chosen file is drawn on the dark row; a type that hides it lets it go.
    PressRow(chooser, "c.bmp");
    EXPECT_EQ(chooser.SelectedName(), "c.bmp");
    const kiv::Box row = chooser.RowBox(5);
    EXPECT_EQ(chooser.Render().GetPixel(row.x + 3, row.y + 2), kiv::RgbColor(0, 0, 128));
    EXPECT_EQ(chooser.Render().GetPixel(row.x + 3, row.y - 5), kiv::RgbColor(255, 255, 255));
    // Index 3 is the GIF type, which hides c.bmp, so the selection is cleared.
    chooser.SelectFilter(3);
    EXPECT_EQ(chooser.SelectedName(), "");
}

TEST_F(FileChooserTest, MovesThroughFoldersUpAndHome) {
    const fs::path folder = MakeTree();
    kiv::FileChooser& chooser = Opened(folder);
    // A single press on a folder row enters it; files need a second press to confirm.
    PressRow(chooser, "album");
    EXPECT_EQ(chooser.CurrentFolder(), (folder / "album").string());
    EXPECT_EQ(Names(chooser), (std::vector<std::string>{"inside.gif"}));
    Press(chooser, chooser.UpButton());
    EXPECT_EQ(chooser.CurrentFolder(), folder.string());
    // The path shown keeps the link's own name rather than the folder it points to.
    PressRow(chooser, "linked");
    EXPECT_EQ(chooser.CurrentFolder(), (folder / "linked").string());
    Press(chooser, chooser.HomeButton());
    EXPECT_EQ(chooser.CurrentFolder(), m_home.string());

    // A folder that cannot be read leaves the list as it was.
    EXPECT_FALSE(chooser.OpenFolder((m_base / "gone").string()));
    EXPECT_EQ(chooser.CurrentFolder(), m_home.string());
    EXPECT_EQ(chooser.Message(), "This folder cannot be opened.");

    // Opened on a folder that is not there, it starts at home.
    EXPECT_EQ(Opened(m_base / "gone").CurrentFolder(), m_home.string());
    EXPECT_EQ(m_chooser->Message(), "");
}

// Fifteen files from p100.jpg to p114.jpg give more entries than rows, so the bar is enabled. Its
// Max is the largest FirstRow, which leaves the last kRows entries on screen.
TEST_F(FileChooserTest, ALongFolderScrollsRowByRow) {
    const fs::path folder = m_base / "many";
    for (int i = 0; i < 15; ++i) Put(folder / ("p" + std::to_string(100 + i) + ".jpg"), "x");
    kiv::FileChooser& chooser = Opened(folder);
    const kiv::ScrollBar& bar = chooser.ListScroll();
    EXPECT_TRUE(bar.Enabled());
    EXPECT_EQ(bar.Max(), 15 - kiv::FileChooser::kRows);

    const kiv::Box down = bar.EndArrow();
    // The end arrow scrolls by one row, so screen row 0 now shows entry 1, p101.jpg.
    chooser.MouseDown(down.x + 2, down.y + 2);
    EXPECT_EQ(chooser.FirstRow(), 1);
    const kiv::Box first = chooser.RowBox(0);
    chooser.MouseDown(first.x + 40, first.y + 5);
    EXPECT_EQ(chooser.SelectedName(), "p101.jpg");
    // The bottom of the track: the last rows.
    chooser.MouseDown(bar.Area().x + 5, down.y - 3);
    EXPECT_EQ(chooser.FirstRow(), 4);
    // The wheel: three rows a notch, within the list.
    chooser.MouseWheel(0, 1);
    EXPECT_EQ(chooser.FirstRow(), 1);
    chooser.MouseWheel(0, 5);
    EXPECT_EQ(chooser.FirstRow(), 0);
    // The thumb dragged to the track's end.
    const kiv::Box thumb = bar.Thumb();
    chooser.MouseDown(thumb.x + 5, thumb.y + 2);
    chooser.MouseDrag(thumb.x + 5, down.y - 1);
    chooser.MouseUp(thumb.x + 5, down.y - 1);
    EXPECT_EQ(chooser.FirstRow(), 4);

    // The bitmap type shows none of the .jpg files, so the bar is disabled and FirstRow is reset
    // to 0.
    Choose(chooser, chooser.Frames().front(), "filter3");
    EXPECT_FALSE(chooser.ListScroll().Enabled());
    EXPECT_EQ(chooser.FirstRow(), 0);
}

TEST_F(FileChooserTest, OnlyAnExistingFileTheUserConfirmsIsHandedOn) {
    const fs::path folder = MakeTree();
    kiv::FileChooser& chooser = Opened(folder);
    // With nothing selected, Open only sets a message and the chooser stays open.
    Press(chooser, chooser.OpenButton());
    EXPECT_EQ(chooser.Message(), "Please choose a file first.");
    EXPECT_TRUE(chooser.Visible());

    PressRow(chooser, "a.jpeg");
    // The file is deleted after it was selected, so the existence check happens at Open time, not
    // at selection time.
    fs::remove(folder / "a.jpeg");
    Press(chooser, chooser.OpenButton());
    EXPECT_EQ(chooser.Message(), "The file a.jpeg does not exist any more.");
    // The folder is listed again: three folders plus b.JPG, c.bmp and d.gif make 6.
    EXPECT_EQ(Names(chooser).size(), 6u) << "listed again";
    EXPECT_TRUE(m_chosen.empty());

    // A second press on the chosen file confirms it, like the Open button.
    PressRow(chooser, "d.gif");
    EXPECT_TRUE(m_chosen.empty());
    PressRow(chooser, "d.gif");
    // The path handed on is the current folder joined with the row's name. Confirming closes the
    // chooser without calling the cancel callback.
    EXPECT_EQ(m_chosen, (std::vector<std::string>{(folder / "d.gif").string()}));
    EXPECT_FALSE(chooser.Visible());
    EXPECT_EQ(m_cancelled, 0);

    Opened(folder);
    PressRow(*m_chooser, "b.JPG");
    Press(*m_chooser, m_chooser->OpenButton());
    EXPECT_EQ(m_chosen.back(), (folder / "b.JPG").string());

    // Enter does what Open does; Backspace goes up a folder.
    Opened(folder / "album");
    // Backspace (8) goes up from album to the photos folder.
    m_chooser->KeyChar(8);
    EXPECT_EQ(m_chooser->CurrentFolder(), folder.string());
    // Enter (13) follows the same path as the Open button, including the no-selection message.
    m_chooser->KeyChar(13);
    EXPECT_EQ(m_chooser->Message(), "Please choose a file first.");
    PressRow(*m_chooser, "c.bmp");
    m_chooser->KeyChar(13);
    EXPECT_EQ(m_chosen.back(), (folder / "c.bmp").string());
}

// Each way starts a fresh chooser with c.bmp selected, so a selection alone never counts as
// confirmed. The counter is reset every time.
TEST_F(FileChooserTest, CancelCloseAndEscapeHandNothingOn) {
    const fs::path folder = MakeTree();
    for (const char* way : {"cancel", "close", "Escape"}) {
        SCOPED_TRACE(way);
        m_cancelled = 0;
        kiv::FileChooser& chooser = Opened(folder);
        PressRow(chooser, "c.bmp");
        // `way` is a const char*, so the comparison goes through string_view to compare text
        // rather than pointers.
        if (way == std::string_view("close")) {
            PressClose(chooser);
        } else if (way == std::string_view("Escape")) {
            chooser.KeyChar(27);
        } else {
            Press(chooser, chooser.CancelButton());
        }
        EXPECT_EQ(m_cancelled, 1);
        EXPECT_TRUE(m_chosen.empty());
        EXPECT_FALSE(chooser.Visible());
    }
}

TEST_F(FileChooserTest, BrowseAsksTheOutsideChooserInstead) {
    const fs::path folder = MakeTree();
    // With no asker there is no Browse button, and the picture count shows it is absent.
    EXPECT_FALSE(Opened(folder).HasBrowse());
    EXPECT_EQ(m_chooser->Pictures().Count(), 2 * (4 + 3)) << "no Browse button";

    std::vector<kiv::FileRequest> asked;
    std::optional<std::string> answer;
    kiv::FileChooser& chooser = Opened(folder, [&](const kiv::FileRequest& request) {
        asked.push_back(request);
        return answer;
    });
    ASSERT_TRUE(chooser.HasBrowse());
    // Browse takes the title-button numbering slot before the first title button.
    EXPECT_EQ(chooser.FirstTitleButton(), chooser.BrowseButton() + 1);

    // The asker returns nullopt here. The chooser stays open, hands nothing on and does not count
    // as cancelled.
    Press(chooser, chooser.BrowseButton());  // cancelled out there
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Personalize Kiv Doctor");
    // The request carries the chooser's title, its current folder and all four types with their
    // patterns.
    EXPECT_EQ(asked[0].folder, folder.string());
    ASSERT_EQ(asked[0].filters.size(), 4u);
    EXPECT_EQ(asked[0].filters[1].patterns, "*.jp*g");
    EXPECT_TRUE(chooser.Visible());
    EXPECT_TRUE(m_chosen.empty());
    EXPECT_EQ(m_cancelled, 0);

    answer = (folder / "nothing.jpg").string();
    Press(chooser, chooser.BrowseButton());
    // A path from outside is checked for existence too, and the message quotes the full path.
    EXPECT_EQ(chooser.Message(), "The file " + *answer + " does not exist.");
    EXPECT_TRUE(m_chosen.empty());

    answer = (folder / "album" / "inside.gif").string();
    Press(chooser, chooser.BrowseButton());
    // An existing answer is handed on as given, even from a subfolder, and the chooser closes.
    EXPECT_EQ(m_chosen, (std::vector<std::string>{*answer}));
    EXPECT_FALSE(chooser.Visible());
}

// The desktop services the chooser stands on.

TEST_F(FileChooserTest, ThePicturesFolderComesFromTheUsersSettingsOrHome) {
    // Without a Pictures folder, the answer is home itself.
    EXPECT_EQ(kiv::PicturesFolder(), m_home.string()) << "no Pictures folder";
    fs::create_directories(m_home / "Pictures");
    EXPECT_EQ(kiv::PicturesFolder(), (m_home / "Pictures").string());
    // The settings file is read from XDG_CONFIG_HOME, which SetUp placed under the temporary home.
    // "$HOME" in it is expanded.
    Put(m_home / ".config/user-dirs.dirs",
        "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    // A configured folder that does not exist is skipped, and ~/Pictures is used instead.
    EXPECT_EQ(kiv::PicturesFolder(), (m_home / "Pictures").string()) << "Fotos is missing";
    fs::create_directories(m_home / "Fotos");
    EXPECT_EQ(kiv::PicturesFolder(), (m_home / "Fotos").string());
    m_env.Unset("HOME");
    // With HOME unset, the home folder is "/".
    EXPECT_EQ(kiv::HomeFolder(), "/");
}

TEST_F(FileChooserTest, FolderListingsLeaveHiddenEntriesOut) {
    const fs::path folder = MakeTree();
    // The listing ignores the file types. The 10 entries are the seven visible files plus three
    // folders, and the symlink counts as a folder.
    std::optional<std::vector<kiv::FolderEntry>> listing = kiv::ListFolder(folder.string());
    ASSERT_TRUE(listing);
    int folders = 0;
    for (const kiv::FolderEntry& entry : *listing) {
        EXPECT_NE(entry.name.front(), '.');
        folders += entry.isFolder;
    }
    EXPECT_EQ(listing->size(), 10u);
    EXPECT_EQ(folders, 3);
    // Both a missing path and a regular file give nullopt rather than an empty listing.
    EXPECT_FALSE(kiv::ListFolder((folder / "gone").string()));
    EXPECT_FALSE(kiv::ListFolder((folder / "c.bmp").string()));
    // Only a regular file counts: a folder or a missing path gives false.
    EXPECT_TRUE(kiv::IsExistingFile((folder / "c.bmp").string()));
    EXPECT_FALSE(kiv::IsExistingFile((folder / "album").string()));
    EXPECT_FALSE(kiv::IsExistingFile((folder / "gone.bmp").string()));
}

TEST_F(FileChooserTest, ProgramsRunWithoutAShell) {
    const std::optional<std::string> echo = kiv::FindProgram("echo");
    ASSERT_TRUE(echo);
    const fs::path marker = m_base / "ran";
    // The argument holds a semicolon, $( ), backquotes, a glob and quotes. Through a shell these
    // would create the marker or be rewritten. Passed as one argv entry, echo returns it byte for
    // byte.
    const std::string argument = "a  b; touch " + marker.string() + " $(touch " + marker.string() +
                                 ") `touch " + marker.string() + "` * \"q\"";
    std::optional<kiv::ProgramOutput> ran = kiv::RunAndCapture({*echo, argument});
    ASSERT_TRUE(ran);
    EXPECT_EQ(ran->exitCode, 0);
    EXPECT_EQ(ran->output, argument + "\n");
    EXPECT_FALSE(fs::exists(marker));

    const std::optional<std::string> fail = kiv::FindProgram("false");
    ASSERT_TRUE(fail);
    // A program that runs and fails still gives a result with its exit code. A path that cannot be
    // run gives no result at all.
    EXPECT_EQ(kiv::RunAndCapture({*fail})->exitCode, 1);
    EXPECT_FALSE(kiv::RunAndCapture({(m_base / "no-such-program").string()}));
    EXPECT_FALSE(kiv::FindProgram("no-such-program-anywhere"));
}

TEST_F(FileChooserTest, TheOutsideChooserIsAskedWithTheTypesAndTheFolder) {
    kiv::FileRequest request{"Personalize Kiv Doctor", frmSelectPicture::PhotoFilters(),
                             "/home/a b/Pictures"};
    // The folder gets a trailing "/" in --filename. Each pattern is listed in lower and upper
    // case, since zenity matches case-sensitively, while Matches above ignores case.
    EXPECT_EQ(kiv::ZenityArguments("/usr/bin/zenity", request),
              (std::vector<std::string>{
                  "/usr/bin/zenity", "--file-selection", "--title=Personalize Kiv Doctor",
                  "--filename=/home/a b/Pictures/",
                  "--file-filter=All Image Files (*.jpg, *.jpeg, *.bmp, *.gif) | *.jpg *.JPG "
                  "*.jpeg *.JPEG *.bmp *.BMP *.gif *.GIF",
                  "--file-filter=JPEG Files (*.jpg, *.jpeg) | *.jp*g *.JP*G",
                  "--file-filter=Bitmap Files (*.bmp) | *.bmp *.BMP",
                  "--file-filter=GIF Files (*.gif) | *.gif *.GIF"}));

    // A stand-in called zenity on the PATH: it writes its arguments down and answers.
    const fs::path bin = m_base / "bin";
    // The script writes each argument on its own line to args.txt beside itself. It exits 1 when a
    // "cancel" file sits beside it; otherwise it prints a path containing a space.
    Put(bin / "zenity",
        "#!/bin/sh\n"
        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n"
        "[ -f \"$(dirname \"$0\")/cancel\" ] && exit 1\n"
        "printf '%s\\n' '/chosen/photo 1.jpg'\n");
    ::chmod((bin / "zenity").c_str(), 0755);
    // bin comes first on PATH, so ZenityFileChooser finds this script.
    m_env.Set("PATH", bin.string() + ":/usr/bin:/bin");
    kiv::FileAsker zenity = kiv::ZenityFileChooser();
    ASSERT_TRUE(zenity);
    // The trailing newline of the printed answer is dropped, and the space inside the path is
    // kept.
    EXPECT_EQ(zenity(request), "/chosen/photo 1.jpg");
    // "$@" leaves out the program path, so the first element is erased before the lines are
    // compared.
    std::vector<std::string> expected = kiv::ZenityArguments("", request);
    expected.erase(expected.begin());
    std::string lines;
    for (const std::string& argument : expected) lines += argument + "\n";
    EXPECT_EQ(Get(bin / "args.txt"), lines);
    Put(bin / "cancel", "");
    // Exit status 1 from the program counts as a cancel and gives nullopt.
    EXPECT_EQ(zenity(request), std::nullopt);

    m_env.Set("PATH", (m_base / "empty").string());
    // With no zenity on PATH there is no asker at all, so a chooser would get no Browse button.
    EXPECT_FALSE(kiv::ZenityFileChooser());
}

}  // namespace
