#pragma once
// The in-app file chooser: a window listing one folder's sub-folders and the files that
// match the chosen file type, with buttons up a folder and home, a list of file types of
// which the first is chosen at the start, and Open and Cancel. Only a file that exists when
// it is confirmed is handed on. Where an outside chooser is given (zenity), a "Browse..."
// button asks it instead.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DesktopFiles.h"
#include "platform/OutsideFileChooser.h"
#include "ui/Form.h"
#include "ui/ScrollBar.h"

namespace kiv {

class FileChooser : public Form {
public:
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 500;
    // The list shows this many rows of this height.
    static constexpr int kRows = 11;
    static constexpr int kRowHeight = 20;
    // Rows per notch of the mouse wheel.
    static constexpr int kWheelRows = 3;

    using Chosen = std::function<void(const std::string& path)>;
    using Cancelled = std::function<void()>;

    // `title` is shown at the top and given to the outside chooser; `filters` in their order.
    FileChooser(std::string title, std::vector<FileFilter> filters, FileAsker outside = {});

    // Shows the chooser on `folder` (one that cannot be read: the home folder, then "/")
    // with the first file type chosen and no file. `chosen` gets the path of an existing
    // file the user confirms, `cancelled` runs on a cancel; either runs once the chooser
    // has hidden itself, and only one of them per Open.
    void Open(const std::string& folder, Chosen chosen, Cancelled cancelled);

    // Does `name` match one of the filter's patterns ('*' any run, '?' one character,
    // letters in either case)?
    static bool Matches(const FileFilter& filter, std::string_view name);

    const std::string& CurrentFolder() const { return m_folder; }
    const std::vector<FileFilter>& Filters() const { return m_filters; }
    int SelectedFilter() const;
    // The rows of the list: folders, then the files the chosen type matches, each in name
    // order ignoring case.
    const std::vector<FolderEntry>& Entries() const { return m_entries; }
    // The chosen file's name in the current folder; "" when none.
    const std::string& SelectedName() const { return m_selected; }
    // The short text of the last refused step; "" when none.
    const std::string& Message() const;
    bool HasBrowse() const { return static_cast<bool>(m_outside); }

    // What the parts do.
    // Lists another folder; false, with a message and the list as it was, when it cannot
    // be read.
    bool OpenFolder(const std::string& folder);
    void Up();
    void Home();
    // A press on entry `index` of Entries(): a folder opens, a file is chosen, the chosen
    // file again is confirmed.
    void PressEntry(int index);
    void SelectFilter(int index);
    void Confirm();
    void Cancel();
    void Browse();

    // Where the parts are, in window pixels.
    // Row `row` of the list as shown (0: the first row shown).
    Box RowBox(int row) const;
    const ScrollBar& ListScroll() const { return m_scroll; }
    // The first entry shown.
    int FirstRow() const { return m_scroll.Value(); }
    // Picture-button numbers; Browse is 0 without an outside chooser.
    int UpButton() const { return 1; }
    int HomeButton() const { return 2; }
    int OpenButton() const { return 3; }
    int CancelButton() const { return 4; }
    int BrowseButton() const { return m_browseButton; }

protected:
    void ButtonPressed(int button) override;
    void CloseButton() override { Cancel(); }
    void OptionChosen(const OptionFrame& frame) override;
    void BackgroundPressed(int x, int y) override;
    // The list scrolls by its thumb and the wheel; Enter opens the chosen file, Escape
    // cancels, Backspace goes up a folder.
    void Dragged(int x, int y) override;
    void Released(int x, int y) override;
    void Wheel(int dx, int dy) override;
    void KeyPressed(std::uint32_t code) override;
    void DrawShapes(Bitmap& canvas) const override;

private:
    void Refilter();
    void SetMessage(std::string text);
    void Finish(const std::string& path);
    std::string PathOf(const std::string& name) const;

    std::vector<FileFilter> m_filters;
    FileAsker m_outside;
    int m_browseButton = 0;
    std::string m_folder;
    std::vector<FolderEntry> m_listing;
    std::vector<FolderEntry> m_entries;
    std::string m_selected;
    ScrollBar m_scroll;
    Chosen m_chosen;
    Cancelled m_cancelled;
};

}  // namespace kiv
