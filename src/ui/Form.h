#pragma once
// A start-up window: a borderless window of a fixed size and colour that draws its labels,
// frames of option buttons, link labels and picture buttons, then the bevelled frame over
// them. Its picture buttons light up under the pointer and act when pressed; its last
// three buttons are the title buttons (minimise, maximise, close). Everything here works
// without a display: the window comes from the window system in use, which is a headless
// one in tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Windowing.h"
#include "ui/Label.h"
#include "ui/OptionFrame.h"
#include "ui/PictureButtons.h"

namespace kiv {

class ButtonPictures;
struct ButtonPair;
class DialogAnswers;

class Form {
public:
    // Opens the form's hidden window.
    Form(std::string title, int width, int height, std::uint32_t background);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& Title() const { return m_title; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::uint32_t Background() const { return m_background; }

    // A hidden or disabled form takes no input.
    void Show();
    void Hide();
    bool Visible() const { return m_visible; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Enabled() const { return m_enabled; }
    // The window's top-left corner on the desktop.
    void Move(int x, int y);
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    // Nullptr when the window system could not make one.
    Window* PlatformWindow() const { return m_window.get(); }
    bool OwnsWindow(std::uint32_t id) const { return m_window && id != 0 && m_window->Id() == id; }

    // Pointer input in window pixels. A move over the window's background (no part under
    // the pointer) puts every button and link label back to plain.
    void MouseMove(int x, int y);
    // Acts at once: a picture button's action, a link's address, an option's choice.
    void MouseDown(int x, int y);
    // The pointer moved with the left button held (after the hover of MouseMove), and the
    // button let go: for the parts that follow a drag (scroll bars).
    void MouseDrag(int x, int y);
    void MouseUp(int x, int y);
    // The wheel turned `dy` notches up (away from the user) and `dx` right.
    void MouseWheel(int dx, int dy);
    // A key: its character (Enter 13, Escape 27, Backspace 8).
    void KeyChar(std::uint32_t code);
    // The desktop closed the window (its close button, Alt+F4): what the form's own close
    // title button does. A hidden or disabled form ignores it.
    void DesktopClose();

    // Takes the dialog's answer without waiting (headless runs); the default takes none.
    virtual void AnswerHeadless(DialogAnswers& answers);

    // The whole window as it looks now.
    Bitmap Render() const;

    PictureButtons& Pictures() { return m_pictures; }
    const PictureButtons& Pictures() const { return m_pictures; }
    const std::vector<Label>& Labels() const { return m_labels; }
    std::vector<OptionFrame>& Frames() { return m_frames; }
    const std::vector<OptionFrame>& Frames() const { return m_frames; }
    const std::vector<LinkLabel>& Links() const { return m_links; }
    // The label of that name; nullptr when none.
    const Label* FindLabel(const std::string& name) const;
    // The number of the minimise button (maximise and close follow); 0 without them.
    int FirstTitleButton() const { return m_firstTitleButton; }

protected:
    Label& AddLabel(Label label);
    OptionFrame& AddFrame(OptionFrame frame);
    LinkLabel& AddLink(LinkLabel link);
    Label& LabelNamed(const std::string& name);
    // Adds a picture button, its normal picture at (x, y).
    void AddButton(ButtonPair pictures, int x, int y);
    // Adds the three title buttons after the buttons added so far.
    void AddTitleButtons(ButtonPictures& pictures);
    // The same with the plainly drawn title buttons, for a window without the shared
    // pictures (the file chooser).
    void AddTitleButtons();
    // The load-time layout: title buttons to the top right, every highlighted picture
    // beside its partner, every button plain.
    void LayOutButtons();

    // Button `button` (from 1) was pressed; the title buttons never come here.
    virtual void ButtonPressed(int button);
    // The close title button.
    virtual void CloseButton();
    // A press on a link label (its address is opened first when it has one).
    virtual void LinkPressed(const LinkLabel& link);
    // An option was chosen in `frame` by a press (the window is repainted after).
    virtual void OptionChosen(const OptionFrame& frame);
    // A press that no button, link or option took: a form's own drawn parts.
    virtual void BackgroundPressed(int x, int y);
    // What a form's own parts do with drags, the wheel and keys; the defaults do nothing.
    virtual void Dragged(int x, int y);
    virtual void Released(int x, int y);
    virtual void Wheel(int dx, int dy);
    virtual void KeyPressed(std::uint32_t code);

    // Shapes drawn on the background, under every other part.
    virtual void DrawShapes(Bitmap& canvas) const;
    // Draws the window again and shows it, when it is shown.
    void Repaint();

private:
    bool SetLinkHighlight(const LinkLabel* link);
    bool OnSomePart(int x, int y) const;

    std::string m_title;
    int m_width;
    int m_height;
    std::uint32_t m_background;
    std::unique_ptr<Window> m_window;
    bool m_visible = false;
    bool m_enabled = true;
    int m_left = 0;
    int m_top = 0;
    int m_firstTitleButton = 0;
    PictureButtons m_pictures;
    std::vector<Label> m_labels;
    std::vector<OptionFrame> m_frames;
    std::vector<LinkLabel> m_links;
};

}  // namespace kiv
