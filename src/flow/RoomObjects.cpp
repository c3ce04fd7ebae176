/*
 * Routes messages for screens, menus and sub-game screens and lays out the tool bar. A screen
 * named "tools" marks itself as the tool bar at load; from then on switching it on, adding or
 * removing children and the scrolling messages all rerun LayoutToolBar, which places tools by
 * m_nToolOffset. Tool and sub-game commands go up to the parent before any tool-bar or addchild
 * handling. Menus take children only while their file loads, and menus and sub-game screens pass
 * score messages to a named child.
 */
#include "flow/RoomObjects.h"

#include <vector>

#include "registry/GlobalRegistries.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

using kiv::ContainsNoCase;
using kiv::EqualsNoCase;

namespace {

bool IsTool(IGameObject& object) { return EqualsNoCase(object.ObjectType(), "tool"); }

// A message for one of the screen's objects ("toobj_...", "totype_...") is the screen's to
// deliver, whatever words it carries: the game logic hands such messages to the screen
// shown, so passing one up would only bring it back.
bool AddressedToObject(const std::string& message) {
    const std::vector<std::string> words = SplitWords(message, "_");
    if (words.empty()) return false;
    // Only the first word is tested, so "toobj_x_usetool" stays with the screen although it
    // mentions "tool".
    return ContainsNoCase(words[0], "toobj") || ContainsNoCase(words[0], "totype");
}

}  // namespace

void ScreenObject::LoadObject(const std::string& objType, const std::string& objName,
                              const std::string& dataFileName, std::int16_t depth,
                              IMessageTarget* parent, std::int16_t& width, std::int16_t& height,
                              const std::string& childrenFile, IGameObject* derivedObject,
                              const std::string& preferences, kiv::Bitmap* drawingSurface) {
    GameObjectKind::LoadObject(objType, objName, dataFileName, depth, parent, width, height,
                               childrenFile, derivedObject, preferences, drawingSurface);
    // The tool-bar role is fixed here by name; each relayout hook below checks this flag.
    m_bIsToolBar = EqualsNoCase(ObjectName(), "tools");
}

void ScreenObject::TurnOn() {
    GameObjectKind::TurnOn();
    // Laid out when switched on, so positions and visibility are set before the bar is shown.
    if (m_bIsToolBar) LayoutToolBar();
}

void ScreenObject::AddChildObject(std::shared_ptr<IGameObject> child) {
    GameObjectKind::AddChildObject(std::move(child));
    if (m_bIsToolBar) LayoutToolBar();
}

void ScreenObject::RemoveChild(const std::string& name) {
    GameObjectKind::RemoveChild(name);
    if (m_bIsToolBar) LayoutToolBar();
}

void ScreenObject::LayoutToolBar() {
    GameObjectList& children = Children();
    const std::size_t count = children.Count();
    int tool = 0;
    int other = 0;
    for (std::size_t i = 0; i < count; ++i) {
        IGameObject& child = *children.At(i);
        // The count includes the scroll arrows. Example: with eight children the tools take x 60,
        // 145, 230 and on in list order and the arrows are hidden; nine or more use the scrolling
        // layout below.
        if (count < 9) {
            // An uncrowded bar shows every tool and nothing else.
            if (IsTool(child)) {
                child.Setxpos(static_cast<std::int16_t>(kFirstToolX + kToolSpacing * tool++));
                child.Setypos(kBarY);
                child.SetVisible(true);
            } else {
                child.SetVisible(false);
            }
            continue;
        }
        if (!IsTool(child)) {
            // The scroll arrows: the first at the left end, the others after the sixth tool.
            child.Setxpos(static_cast<std::int16_t>(other == 0 ? 15 : 570 + 50 * other));
            child.Setypos(kBarY);
            child.SetVisible(true);
            ++other;
            continue;
        }
        // shown is the tool's slot after the scroll offset; only slots 0 to 5 are visible.
        // Example: with offset 2, tools 2 to 7 take x 60 to 485 and the rest are hidden.
        const int shown = tool++ - m_nToolOffset;
        if (shown >= 0 && shown < 6) {
            child.Setxpos(static_cast<std::int16_t>(kFirstToolX + kToolSpacing * shown));
            child.Setypos(kBarY);
            child.SetVisible(true);
        } else {
            child.SetVisible(false);
        }
    }
}

void ScreenObject::RemoveTools(std::initializer_list<const char*> keep) {
    // Names are gathered first because RemoveChild changes the child list the loop walks.
    std::vector<std::string> names;
    for (auto& entry : Children()) {
        if (!IsTool(*entry.item)) continue;
        bool kept = false;
        for (const char* name : keep) kept = kept || EqualsNoCase(entry.item->ObjectName(), name);
        if (!kept) names.push_back(entry.item->ObjectName());
    }
    for (const std::string& name : names) RemoveChild(name);
}

bool ScreenObject::ToolBarMessage(const std::string& message, bool verifyMode, bool& isValid) {
    if (ContainsNoCase(message, "removeallchildren")) {
        if (verifyMode) {
            isValid = true;
        } else {
            // Only the hand tool survives "removeallchildren"; "removechildren" below also keeps
            // the medical book tool.
            RemoveTools({"handtool"});
        }
        return true;
    }
    if (ContainsNoCase(message, "removechildren")) {
        if (verifyMode) {
            isValid = true;
        } else {
            RemoveTools({"handtool", "medicalbooktool"});
        }
        return true;
    }
    if (ContainsNoCase(message, "addchild?")) {
        const std::vector<std::string> fields = SplitWords(message, "_");
        const std::string tool = fields.size() > 1 ? fields[1] : std::string();
        std::string answer = "tool_yes_" + tool;
        bool have = false;
        for (auto& entry : Children()) {
            // Children's names go through BaseToolName before the compare, so the base name, not
            // the full one, decides.
            have = have || EqualsNoCase(BaseToolName(entry.item->ObjectName()), tool);
        }
        // An owned tool is answered before the count test, so "alreadyhavetool" wins even on a
        // full bar; more than eleven children gives "toomany".
        if (have) {
            answer = "tool_alreadyhavetool";
        } else if (Children().Count() > 11) {
            answer = "tool_toomany";
        }
        NotifyParent(answer, verifyMode, isValid);
        return true;
    }
    return false;
}

void ScreenObject::HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                                 bool& isValid) {
    if (ContainsNoCase(message, "addglobalobj")) {
        GameObjectKind::HandleMessage(message, sender, verifyMode, isValid);
        // Example: after the add there are ten children, so the offset becomes 2 and the bar shows
        // the tools from the third on.
        if (!verifyMode && m_bIsToolBar && Children().Count() > 7) {
            // The newest tools come into view.
            m_nToolOffset = static_cast<std::int16_t>(Children().Count() - 8);
            LayoutToolBar();
        }
        return;
    }
    if (EqualsNoCase(message, "inctoolcounter") || EqualsNoCase(message, "dectoolcounter")) {
        if (verifyMode) {
            isValid = true;
            return;
        }
        if (EqualsNoCase(message, "inctoolcounter")) {
            // Example: with eight children the offset rises to at most 3, since the test needs the
            // count to reach offset plus six.
            if (static_cast<int>(Children().Count()) >= m_nToolOffset + 6) ++m_nToolOffset;
        } else if (m_nToolOffset > 0) {
            --m_nToolOffset;
        }
        LayoutToolBar();
        return;
    }
    // Runs before the tool-bar and addchild handling, so a message matching here leaves and never
    // reaches them.
    if (!AddressedToObject(message) &&
        ((ContainsNoCase(message, "tool") && !ContainsNoCase(message, "removeobj") &&
          !ContainsNoCase(message, "runscript") && !ContainsNoCase(message, "toobj")) ||
         ContainsNoCase(message, "subgame"))) {
        // Tool and sub-game commands are the game logic's.
        NotifyParent(message, verifyMode, isValid);
        return;
    }
    if (m_bIsToolBar && ToolBarMessage(message, verifyMode, isValid)) return;
    if (ContainsNoCase(message, "addchild")) {
        const std::vector<std::string> fields = SplitWords(message, "_");
        const std::string name = fields.size() > 1 ? fields[1] : std::string();
        std::shared_ptr<IGameObject> object = FindGlobalObject(name);
        if (verifyMode) {
            // In verify mode the message is valid only when the named global object exists.
            isValid = object != nullptr;
            return;
        }
        if (!object) {
            LogEvent(ObjectName() + " Warning: addchild names no global object " + name, 10,
                     "General");
            return;
        }
        // Parent first: turning the new child on may send to it. A refused link (a loop)
        // gives the old parent back.
        IMessageTarget* oldParent = object->Parent();
        object->SetParent(this);
        Inner().AddChildObject(object);
        // AddChildObject returns nothing, so success is read back: the list must hold this very
        // object under its name.
        const std::size_t index = Children().IndexOf(object->ObjectName());
        if (index == GameObjectList::npos || Children().At(index) != object) {
            object->SetParent(oldParent);
        }
        return;
    }
    GameObjectKind::HandleMessage(message, sender, verifyMode, isValid);
}

void MenuObject::LoadObject(const std::string& objType, const std::string& objName,
                            const std::string& dataFileName, std::int16_t depth,
                            IMessageTarget* parent, std::int16_t& width, std::int16_t& height,
                            const std::string& childrenFile, IGameObject* derivedObject,
                            const std::string& preferences, kiv::Bitmap* drawingSurface) {
    // The flag brackets the base load, so AddChildObject accepts only the children read from the
    // children file.
    m_bLoading = true;
    GameObjectKind::LoadObject(objType, objName, dataFileName, depth, parent, width, height,
                               childrenFile, derivedObject, preferences, drawingSurface);
    m_bLoading = false;
}

void MenuObject::AddChildObject(std::shared_ptr<IGameObject> child) {
    // Outside loading the child is dropped without a log.
    if (m_bLoading) GameObjectKind::AddChildObject(std::move(child));
}

void MenuObject::HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                               bool& isValid) {
    if (ContainsNoCase(message, "scorevalue")) {
        if (verifyMode) {
            isValid = true;
        } else {
            // Sent on through the inner object to the child named "scoring", never to the base
            // handling.
            Inner().NotifyChild(message, "scoring");
        }
        return;
    }
    GameObjectKind::HandleMessage(message, sender, verifyMode, isValid);
}

void SubgameObject::HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                                  bool& isValid) {
    if (ContainsNoCase(message, "scorevalue")) {
        if (verifyMode) {
            isValid = true;
        } else {
            // The same score message goes to the child named "menu".
            Inner().NotifyChild(message, "menu");
        }
        return;
    }
    // Matches are substrings anywhere, so any message containing "done", "won" or "lost" goes up
    // unless it is addressed to an object.
    if (!AddressedToObject(message) &&
        (ContainsNoCase(message, "done") || ContainsNoCase(message, "won") ||
         ContainsNoCase(message, "lost"))) {
        Inner().NotifyParent(message, verifyMode, isValid);
        return;
    }
    GameObjectKind::HandleMessage(message, sender, verifyMode, isValid);
}
