/*
 * Holds a window's parts in plain vectors and its picture buttons, turns pointer and key input
 * into calls of the virtual hooks that each kind of window overrides, and draws everything afresh
 * into one bitmap on each repaint. Input is dropped while the form is hidden or disabled, and a
 * press goes to the first part that takes it: a picture button, then a link, then an option, then
 * BackgroundPressed. Buttons are numbered from 1 in the order added, two pictures each, and the
 * window may be empty, which each window call checks.
 */
#include "ui/Form.h"

#include <stdexcept>

#include "ui/Bevel.h"
#include "ui/ButtonPictures.h"

namespace kiv {

Form::Form(std::string title, int width, int height, std::uint32_t background)
    : m_title(std::move(title)), m_width(width), m_height(height), m_background(background) {
    // The window opens hidden at the form's fixed size; m_window is empty when the window system
    // cannot make one, and the form still works on its own.
    m_window = Windows().Open(WindowOptions{m_title, m_width, m_height, std::nullopt});
}

Form::~Form() = default;

void Form::Show() {
    m_visible = true;
    if (m_window) {
        // The stored position and a fresh picture go to the window before it appears, so it never
        // shows stale contents.
        m_window->Move(m_left, m_top);
        m_window->Present(Render());
        m_window->Show();
    }
}

void Form::Hide() {
    m_visible = false;
    if (m_window) m_window->Hide();
}

void Form::Move(int x, int y) {
    m_left = x;
    m_top = y;
    if (m_window) m_window->Move(x, y);
}

void Form::Repaint() {
    // A hidden form is not drawn; Show draws it anew.
    if (m_visible && m_window) m_window->Present(Render());
}

Label& Form::AddLabel(Label label) { return m_labels.emplace_back(std::move(label)); }

OptionFrame& Form::AddFrame(OptionFrame frame) { return m_frames.emplace_back(std::move(frame)); }

LinkLabel& Form::AddLink(LinkLabel link) { return m_links.emplace_back(std::move(link)); }

const Label* Form::FindLabel(const std::string& name) const {
    for (const Label& label : m_labels) {
        if (label.Name() == name) return &label;
    }
    return nullptr;
}

Label& Form::LabelNamed(const std::string& name) {
    for (Label& label : m_labels) {
        if (label.Name() == name) return label;
    }
    // Unlike FindLabel, a missing name throws std::out_of_range naming the label and the window.
    throw std::out_of_range("no label " + name + " on " + m_title);
}

void Form::AddButton(ButtonPair pictures, int x, int y) {
    m_pictures.AddButton(std::move(pictures.normal), std::move(pictures.highlighted), x, y);
}

void Form::AddTitleButtons(ButtonPictures& pictures) {
    const TitleGlyph glyphs[] = {TitleGlyph::Minimise, TitleGlyph::Maximise, TitleGlyph::Close};
    // Each button has two pictures, so with four buttons (eight pictures) added the minimise
    // button is 5, maximise 6 and close 7. They sit at (0, 0) until LayOutButtons places them.
    m_firstTitleButton = m_pictures.Count() / 2 + 1;
    for (TitleGlyph glyph : glyphs) AddButton(pictures.TitleButton(glyph, m_background), 0, 0);
}

void Form::AddTitleButtons() {
    const TitleGlyph glyphs[] = {TitleGlyph::Minimise, TitleGlyph::Maximise, TitleGlyph::Close};
    m_firstTitleButton = m_pictures.Count() / 2 + 1;
    for (TitleGlyph glyph : glyphs) {
        m_pictures.AddButton(TitleButtonPicture(glyph, m_background, false),
                             TitleButtonPicture(glyph, m_background, true), 0, 0);
    }
}

void Form::LayOutButtons() {
    if (m_firstTitleButton > 0) m_pictures.PlaceTitleButtons(m_firstTitleButton, m_width);
    m_pictures.LayOutPairs();
    m_pictures.ResetHover();
}

void Form::AnswerHeadless(DialogAnswers&) {}

void Form::ButtonPressed(int) {}

void Form::CloseButton() {}

void Form::DesktopClose() {
    if (m_visible && m_enabled) CloseButton();
}

void Form::LinkPressed(const LinkLabel&) {}

void Form::OptionChosen(const OptionFrame&) {}

void Form::BackgroundPressed(int, int) {}

void Form::Dragged(int, int) {}

void Form::Released(int, int) {}

void Form::Wheel(int, int) {}

void Form::KeyPressed(std::uint32_t) {}

void Form::DrawShapes(Bitmap&) const {}

bool Form::SetLinkHighlight(const LinkLabel* link) {
    bool changed = false;
    for (LinkLabel& each : m_links) changed |= each.SetHighlighted(&each == link);
    return changed;
}

bool Form::OnSomePart(int x, int y) const {
    for (const Label& label : m_labels) {
        if (label.Contains(x, y)) return true;
    }
    for (const OptionFrame& frame : m_frames) {
        if (frame.Area().Contains(x, y)) return true;
    }
    return false;
}

void Form::MouseMove(int x, int y) {
    if (!m_visible || !m_enabled) return;
    bool changed = false;
    // A picture button under the pointer wins over a link; over a label or frame that is neither,
    // the current highlights are kept.
    if (const int picture = m_pictures.PictureAt(x, y); picture != 0) {
        changed = m_pictures.Hover(picture);
    } else if (const LinkLabel* link = [&]() -> const LinkLabel* {
                   for (const LinkLabel& each : m_links) {
                       if (each.Contains(x, y)) return &each;
                   }
                   return nullptr;
               }()) {
        changed = SetLinkHighlight(link);
    } else if (!OnSomePart(x, y)) {
        changed = m_pictures.ResetHover();
        changed |= SetLinkHighlight(nullptr);
    }
    if (changed) Repaint();
}

void Form::MouseDown(int x, int y) {
    if (!m_visible || !m_enabled) return;
    if (const int picture = m_pictures.PictureAt(x, y); picture != 0) {
        const int button = PictureButtons::ButtonOf(picture);
        // The three title buttons are handled here: minimise asks the window to minimise, maximise
        // only beeps, and close goes to CloseButton.
        if (m_firstTitleButton > 0 && button == m_firstTitleButton) {
            if (m_window) m_window->Minimize();
        } else if (m_firstTitleButton > 0 && button == m_firstTitleButton + 1) {
            Windows().Beep();
        } else if (m_firstTitleButton > 0 && button == m_firstTitleButton + 2) {
            CloseButton();
        } else {
            ButtonPressed(button);
        }
        return;
    }
    for (const LinkLabel& link : m_links) {
        if (!link.Contains(x, y)) continue;
        // A link's address is opened before the form hears of the press; a link without one only
        // calls LinkPressed.
        if (!link.Address().empty()) Windows().OpenUrl(link.Address());
        LinkPressed(link);
        return;
    }
    for (OptionFrame& frame : m_frames) {
        if (const OptionButton* option = frame.OptionAt(x, y)) {
            frame.Select(option->name);
            OptionChosen(frame);
            Repaint();
            return;
        }
    }
    BackgroundPressed(x, y);
}

void Form::MouseDrag(int x, int y) {
    MouseMove(x, y);
    // The drag first updates the hover as a plain move would.
    if (m_visible && m_enabled) Dragged(x, y);
}

void Form::MouseUp(int x, int y) {
    if (m_visible && m_enabled) Released(x, y);
}

void Form::MouseWheel(int dx, int dy) {
    if (m_visible && m_enabled) Wheel(dx, dy);
}

void Form::KeyChar(std::uint32_t code) {
    if (m_visible && m_enabled) KeyPressed(code);
}

Bitmap Form::Render() const {
    // Later layers cover earlier ones: shapes, frames, labels, links, picture buttons, and the
    // bevel last over all.
    Bitmap canvas(m_width, m_height, m_background);
    DrawShapes(canvas);
    for (const OptionFrame& frame : m_frames) frame.Draw(canvas, m_background);
    for (const Label& label : m_labels) label.Draw(canvas);
    for (const LinkLabel& link : m_links) link.Draw(canvas);
    m_pictures.Draw(canvas);
    DrawBevel(canvas);
    return canvas;
}

}  // namespace kiv
