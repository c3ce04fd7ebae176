/*
 * Shows one folder at a time as a scrolled list, folders first and then the files the chosen type
 * matches, and hands on the path of a confirmed file through the callbacks given to Open.
 * OpenFolder reads and sorts the folder into m_listing, Refilter derives m_entries and the scroll
 * range from it, and DrawShapes draws the rows from FirstRow on. Presses, keys and the wheel
 * arrive through the Form overrides and lead to PressEntry, Confirm, Cancel or Browse; Finish and
 * Cancel hide the window and clear both callbacks.
 */
#include "ui/FileChooser.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "ui/ButtonArt.h"
#include "ui/Look.h"
#include "ui/Paint.h"
#include "util/StringFunctions.h"
#include "util/TextCompare.h"

namespace kiv {

namespace {

// The list starts at (16, 72) and is 11 rows of 20 pixels, 220 high; the scroll bar sits just
// right of it at x 482.
constexpr Box kList{16, 72, 466, FileChooser::kRows* FileChooser::kRowHeight};
constexpr int kScrollWidth = 17;
constexpr int kFolderWidth = 356;  // the "Look in:" text is cut to this
constexpr std::uint32_t kListColor = RgbColor(255, 255, 255);
constexpr std::uint32_t kChosenColor = RgbColor(0, 0, 128);
constexpr std::uint32_t kFolderColor = RgbColor(240, 200, 80);
constexpr std::uint32_t kMessageColor = RgbColor(160, 0, 0);

// '*' any run, '?' one character, ASCII letters in either case.
bool Glob(std::string_view pattern, std::string_view name) {
    // starP and starN remember the last '*' and the name position it was tried at; on a mismatch
    // the star takes one more character and matching resumes after it. For "*.png" against "a.png"
    // the '.' first fails on 'a', the star takes "a", and the rest matches.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool NameBefore(const FolderEntry& a, const FolderEntry& b) {
    const std::string la = ToLowerAscii(a.name), lb = ToLowerAscii(b.name);
    // Names equal but for case fall back to the exact comparison, so "README" comes before
    // "Readme" in a fixed order.
    return la != lb ? la < lb : a.name < b.name;
}

// A folder path as the chooser keeps it: absolute, without "." or ".." or a trailing slash.
std::string Normal(const std::string& folder) {
    // lexically_normal removes "." and ".." from the text alone, without asking the file system;
    // the loop then drops trailing slashes but keeps a lone "/", so "/home/a/../b/" becomes
    // "/home/b".
    std::filesystem::path path = std::filesystem::path(folder).lexically_normal();
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

FileChooser::FileChooser(std::string title, std::vector<FileFilter> filters, FileAsker outside)
    : Form(title, kWidth, kHeight, kDialogColor),
      m_filters(std::move(filters)),
      m_outside(std::move(outside)),
      m_scroll(ScrollBar::Orientation::Vertical,
               Box{kList.x + kList.width, kList.y, kScrollWidth, kList.height}) {
    AddLabel(Label("lblTitle", title, Arial(12, true), 16, 12));
    AddLabel(Label("lblFolder", "Look in:", Arial(9.75, true), 16, 44));
    AddLabel(Label("lblFileName", "File name:", Arial(9.75, true), 16, 300));
    Label message("lblMessage", "", Arial(9.75, true), 16, 446, 360);
    message.SetColor(kMessageColor);
    AddLabel(std::move(message));

    // The frame grows 22 pixels per file type; its options are named "filter1", "filter2" and so
    // on, which SelectedFilter and SelectFilter rely on.
    OptionFrame& types =
        AddFrame(OptionFrame("Files of type", {16, 324, 360, 24 + 22 * int(m_filters.size())},
                             Arial(9.75, true), Arial(9.75)));
    for (std::size_t i = 0; i < m_filters.size(); ++i)
        types.AddOption("filter" + std::to_string(i + 1), m_filters[i].description, 12,
                        22 + 22 * int(i));

    const ButtonLook small{56, 24, 9.75, RgbColor(255, 220, 90), Background()};
    const ButtonLook large{112, 36, 12, RgbColor(130, 220, 130), Background()};
    const auto add = [this](const char* caption, const ButtonLook& look, int x, int y) {
        return Pictures().AddButton(ButtonPicture(caption, look, false),
                                    ButtonPicture(caption, look, true), x, y);
    };
    add("Up", small, 380, 40);
    add("Home", small, 444, 40);
    add("Open", large, 392, 330);
    add("Cancel", large, 392, 374);
    // Browse is added only with an outside chooser; otherwise m_browseButton stays 0, a number no
    // button has since buttons count from 1.
    if (m_outside) m_browseButton = add("Browse...", large, 392, 418);
    AddTitleButtons();
    LayOutButtons();
}

bool FileChooser::Matches(const FileFilter& filter, std::string_view name) {
    for (const std::string& pattern : SplitWords(filter.patterns, ";"))
        if (Glob(pattern, name)) return true;
    return false;
}

int FileChooser::SelectedFilter() const {
    const std::string name = Frames().front().Selected();
    // The option name minus its six letters "filter" gives the 1-based number: "filter3" gives 2;
    // -1 when no option is chosen.
    return name.empty() ? -1 : std::stoi(name.substr(6)) - 1;
}

const std::string& FileChooser::Message() const { return FindLabel("lblMessage")->Text(); }

void FileChooser::SetMessage(std::string text) {
    LabelNamed("lblMessage").SetText(std::move(text));
}

std::string FileChooser::PathOf(const std::string& name) const {
    return (std::filesystem::path(m_folder) / name).string();
}

void FileChooser::Open(const std::string& folder, Chosen chosen, Cancelled cancelled) {
    m_chosen = std::move(chosen);
    m_cancelled = std::move(cancelled);
    // The callbacks are stored and the first file type chosen before any folder is read, so the
    // Refilter inside OpenFolder already filters by that type.
    Frames().front().Select("filter1");
    if (!OpenFolder(folder) && !OpenFolder(HomeFolder())) OpenFolder("/");
    SetMessage("");
    SetEnabled(true);
    Show();
}

bool FileChooser::OpenFolder(const std::string& folder) {
    const std::string normal = Normal(folder);
    std::optional<std::vector<FolderEntry>> listing = ListFolder(normal);
    // A folder that cannot be listed leaves m_folder, the list and the selection as they were.
    if (!listing) {
        SetMessage("This folder cannot be opened.");
        Repaint();
        return false;
    }
    m_folder = normal;
    m_listing = std::move(*listing);
    std::sort(m_listing.begin(), m_listing.end(), NameBefore);
    // A new listing drops the chosen file, and the list starts again at its first row.
    m_selected.clear();
    SetMessage("");
    Refilter();
    m_scroll.SetValue(0);

    // The end of a long path is what tells folders apart: cut from the left.
    const Label& label = *FindLabel("lblFolder");
    std::string shown = m_folder;
    // Each pass drops four characters and puts back "...", so after the first pass each pass
    // removes one more character of the path: "/home/user/docs" becomes "...e/user/docs", then
    // ".../user/docs".
    while (shown.size() > 4 &&
           Text().Measure("Look in: " + shown, label.Font()).width > kFolderWidth)
        shown = "..." + shown.substr(4);
    LabelNamed("lblFolder").SetText("Look in: " + shown);
    LabelNamed("lblFileName").SetText("File name:");
    Repaint();
    return true;
}

void FileChooser::Refilter() {
    const int filter = SelectedFilter();
    m_entries.clear();
    for (const FolderEntry& entry : m_listing)
        if (entry.isFolder) m_entries.push_back(entry);
    for (const FolderEntry& entry : m_listing) {
        if (entry.isFolder) continue;
        // A filter number out of range, such as -1 with no type chosen, shows every file.
        if (filter < 0 || filter >= int(m_filters.size()) || Matches(m_filters[filter], entry.name))
            m_entries.push_back(entry);
    }
    // The chosen file stays chosen only while it is still in the list under the new type.
    if (!m_selected.empty() &&
        std::none_of(m_entries.begin(), m_entries.end(),
                     [&](const FolderEntry& e) { return !e.isFolder && e.name == m_selected; })) {
        m_selected.clear();
        LabelNamed("lblFileName").SetText("File name:");
    }
    // The range is the entries past one screen: 30 entries give a first row of at most 19; with 11
    // or fewer the bar is off.
    m_scroll.SetMax(int(m_entries.size()) - kRows);
    m_scroll.SetEnabled(int(m_entries.size()) > kRows);
}

void FileChooser::Up() { OpenFolder(std::filesystem::path(m_folder).parent_path().string()); }

void FileChooser::Home() { OpenFolder(HomeFolder()); }

void FileChooser::PressEntry(int index) {
    if (index < 0 || index >= int(m_entries.size())) return;
    // Copied, since OpenFolder replaces m_entries and a reference into it would no longer be
    // valid.
    const FolderEntry entry = m_entries[index];
    if (entry.isFolder) {
        OpenFolder(PathOf(entry.name));
        return;
    }
    if (entry.name == m_selected) {
        Confirm();
        return;
    }
    m_selected = entry.name;
    LabelNamed("lblFileName").SetText("File name: " + entry.name);
    SetMessage("");
    Repaint();
}

void FileChooser::SelectFilter(int index) {
    if (index < 0 || index >= int(m_filters.size())) return;
    Frames().front().Select("filter" + std::to_string(index + 1));
    OptionChosen(Frames().front());
    Repaint();
}

void FileChooser::OptionChosen(const OptionFrame&) {
    Refilter();
    m_scroll.SetValue(0);
}

void FileChooser::Confirm() {
    if (m_selected.empty()) {
        SetMessage("Please choose a file first.");
        Repaint();
        return;
    }
    const std::string path = PathOf(m_selected);
    if (!IsExistingFile(path)) {
        // The name is copied before OpenFolder clears m_selected; reopening the folder refreshes
        // the list so the vanished file leaves it.
        const std::string name = m_selected;
        OpenFolder(m_folder);
        SetMessage("The file " + name + " does not exist any more.");
        Repaint();
        return;
    }
    Finish(path);
}

void FileChooser::Cancel() {
    Hide();
    SetEnabled(false);
    m_chosen = nullptr;
    // std::exchange empties the member before the call, so a callback that opens the chooser again
    // keeps its new callbacks, and none runs twice.
    if (Cancelled cancelled = std::exchange(m_cancelled, nullptr)) cancelled();
}

void FileChooser::Browse() {
    if (!m_outside) return;
    std::optional<std::string> path = m_outside(FileRequest{Title(), m_filters, m_folder});
    // A cancel out there leaves everything here as it was.
    if (!path) return;
    // The outside chooser's path is checked like a choice from the list; one that does not exist
    // keeps the chooser open with a message.
    if (!IsExistingFile(*path)) {
        SetMessage("The file " + *path + " does not exist.");
        Repaint();
        return;
    }
    Finish(*path);
}

void FileChooser::Finish(const std::string& path) {
    Hide();
    SetEnabled(false);
    // Dropping the cancel callback leaves this the only callback of this Open.
    m_cancelled = nullptr;
    if (Chosen chosen = std::exchange(m_chosen, nullptr)) chosen(path);
}

void FileChooser::ButtonPressed(int button) {
    if (button == UpButton()) {
        Up();
    } else if (button == HomeButton()) {
        Home();
    } else if (button == OpenButton()) {
        Confirm();
    } else if (button == CancelButton()) {
        Cancel();
    } else if (button == m_browseButton) {
        Browse();
    }
}

Box FileChooser::RowBox(int row) const {
    return Box{kList.x, kList.y + row * kRowHeight, kList.width, kRowHeight};
}

void FileChooser::BackgroundPressed(int x, int y) {
    if (m_scroll.Press(x, y)) {
        Repaint();
        return;
    }
    if (!kList.Contains(x, y)) return;
    // Row from the press height: y 115 is (115 - 72) / 20 = 2 rows down, so with the list scrolled
    // to 5 it presses entry 7; a row past the end is ignored by PressEntry.
    PressEntry(FirstRow() + (y - kList.y) / kRowHeight);
}

void FileChooser::Dragged(int x, int y) {
    if (m_scroll.Drag(x, y)) Repaint();
}

void FileChooser::Released(int, int) { m_scroll.Release(); }

void FileChooser::Wheel(int, int dy) {
    // One notch up (dy 1) scrolls back three rows.
    if (m_scroll.Scroll(-dy * kWheelRows)) Repaint();
}

void FileChooser::KeyPressed(std::uint32_t code) {
    switch (code) {
        case 13:
            Confirm();
            break;
        case 27:
            Cancel();
            break;
        case 8:
            Up();
            break;
        default:
            break;
    }
}

void FileChooser::DrawShapes(Bitmap& canvas) const {
    FillRect(canvas, kList.x, kList.y, kList.width, kList.height, kListColor);
    const FontSpec font = Arial(9.75);
    TextRenderer& text = Text();
    const int textTop = (kRowHeight - text.LineHeight(font)) / 2;
    // Each row is drawn on its own bitmap so a long name stops at the list's edge.
    for (int row = 0; row < kRows; ++row) {
        const int index = FirstRow() + row;
        if (index >= int(m_entries.size())) break;
        const FolderEntry& entry = m_entries[index];
        const bool chosen = !entry.isFolder && entry.name == m_selected;
        // Two pixels narrower than the list and copied at x + 1, so the border drawn after the
        // rows stays visible at both sides.
        Bitmap line(kList.width - 2, kRowHeight, chosen ? kChosenColor : kListColor);
        if (entry.isFolder) {
            FillRect(line, 4, 5, 6, 2, kFolderColor);
            FillRect(line, 4, 7, 14, 9, kFolderColor);
            DrawRect(line, 4, 7, 14, 9, RgbColor(150, 110, 20));
        }
        text.Draw(line, 24, textTop, entry.name, font,
                  chosen ? RgbColor(255, 255, 255) : kTextColor);
        const Box box = RowBox(row);
        canvas.Copy(box.x + 1, box.y, line.Width(), line.Height(), line, 0, 0);
    }
    DrawRect(canvas, kList.x, kList.y, kList.width, kList.height, RgbColor(64, 64, 64));
    m_scroll.Draw(canvas);
}

}  // namespace kiv
