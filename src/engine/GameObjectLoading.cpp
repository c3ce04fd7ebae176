// Loading an object from its files: the data file, the size rule, the preferences line and
// the children file.
#include "core/Globals.h"
#include "engine/GameObject.h"
#include "registry/GlobalRegistries.h"
#include "registry/ObjectFactory.h"
#include "util/DataFiles.h"
#include "util/Numbers.h"
#include "util/SourceLine.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

// Matching ignores case, so Nothing or NOTHING also marks a field or line that names no file.
bool IsNothing(const std::string& name) { return kiv::EqualsNoCase(name, "nothing"); }

}  // namespace

// Identity, parent and derived object are set first, and the position is reset to 0,0. The data
// file then supplies states and frames, the size is worked out from them, and the preferences pick
// the starting state and place. Children load last, so they are created with this object already
// set up as their parent.
void GameObject::LoadObject(const std::string& objType, const std::string& objName,
                            const std::string& dataFileName, std::int16_t depth,
                            IMessageTarget* parent, std::int16_t& width, std::int16_t& height,
                            const std::string& childrenFile, IGameObject* derivedObject,
                            const std::string& preferences, kiv::Bitmap* drawingSurface) {
    m_ptrDerivedObject = derivedObject;
    m_strCurrentDirectory = FileDirectory(dataFileName);
    m_ptrDrawingSurface = drawingSurface;
    m_strObjectType = objType;
    m_strObjectName = objName;
    m_nXpos = 0;
    m_nYpos = 0;
    m_nDepth = depth;
    m_ptrParent = parent;

    LoadDataFile(dataFileName);

    m_strCurrAnimationState.clear();
    // A picture named nothing drops any bitmap already held.
    if (IsNothing(m_strPictureName)) m_hBitmap.reset();

    // The size of the first frame's frame set, else of the frame itself, else the screen.
    m_nWidth = 800;
    // Example: a first frame with FrameSetWidth and FrameSetHeight both 0 and a size of 64 by 32
    // gives 64 by 32. FrameSetWidth 200 with FrameSetHeight 0 gives 200 by 0, since only both
    // being zero falls back to the frame. With no frames the size stays 800 by 600.
    m_nHeight = 600;
    if (!m_cFrames.empty()) {
        const AnimationFrame& first = *m_cFrames.front();
        if (first.FrameSetWidth == 0 && first.FrameSetHeight == 0) {
            m_nWidth = first.width;
            m_nHeight = first.height;
        } else {
            m_nWidth = first.FrameSetWidth;
            m_nHeight = first.FrameSetHeight;
        }
    }
    width = m_nWidth;
    height = m_nHeight;
    m_nLoadWidth = m_nWidth;
    m_nLoadHeight = m_nHeight;

    ApplyPreferences(preferences, nullptr);
    LoadChildrenObjects(childrenFile, drawingSurface);
}

// A file that will not open loads nothing and logs nothing. Otherwise its lines name, in order,
// the state, animation, sound and script files; each name is resolved through LoadCurrentDirectory
// and prefixed with g_strAppPath.
void GameObject::LoadDataFile(const std::string& path) {
    TextStream file = OpenTextStream(path, ForReading, false);
    if (!file.IsOpen()) return;
    using Reader = void (GameObject::*)(const std::string&);
    const Reader readers[] = {&GameObject::LoadStateFile, &GameObject::LoadAnimationFile,
                              &GameObject::LoadSoundFile, &GameObject::LoadScriptFile};
    int line = 0;
    for (Reader reader : readers) {
        ++line;
        if (file.AtEndOfStream()) {
            LogEvent("Warning: " + SF_remove(path, g_strAppPath) + " has " +
                         std::to_string(line - 1) + " of its 5 lines, so the object " +
                         m_strObjectName +
                         " loads without the files it does not name; write nothing on a line "
                         "that names no file rather than leaving it out",
                     10, "General");
            return;
        }
        std::string name = LoadCurrentDirectory(file.ReadLine());
        // Held through the reader call, so warnings raised while that file is read can cite this
        // data-file line.
        const kiv::SourceLine at(path, line);
        if (!IsNothing(name)) (this->*reader)(g_strAppPath + name);
    }
    file.ReadLine();  // the fifth line is not used
}

// Each space-separated word is keyword_value, matched in any case. Parts after the second are
// ignored, so xpos_10_x sets 10, and unknown keywords are skipped. The state defaults to default
// and visibility to shown when the line names neither.
void GameObject::ApplyPreferences(const std::string& preferences, IGameObject* target) {
    IGameObject& object = target != nullptr ? *target : Derived();
    std::string state = "default";
    std::string runState;
    bool namedVisibility = false;
    bool namedState = false;
    for (const std::string& word : SplitWords(preferences, " ")) {
        std::vector<std::string> parts = SplitWords(word, "_");
        if (parts.size() < 2) continue;  // a keyword without a value names nothing
        const std::string& keyword = parts[0];
        const std::string& value = parts[1];
        if (kiv::EqualsNoCase(keyword, "visible")) {
            namedVisibility = true;
            if (kiv::EqualsNoCase(value, "on")) object.SetVisible(true);
            // A visible_ word with any other value counts as named but sets nothing, so the
            // default of shown is not applied either.
            if (kiv::EqualsNoCase(value, "off")) object.SetVisible(false);
        } else if (kiv::EqualsNoCase(keyword, "depth")) {
            // Accepted; depth has no effect on the engine.
        } else if (kiv::EqualsNoCase(keyword, "state")) {
            state = value;
            namedState = true;
        } else if (kiv::EqualsNoCase(keyword, "runstate")) {
            runState = value;
        } else if (kiv::EqualsNoCase(keyword, "xpos")) {
            object.Setxpos(kiv::ReadNumber(value));
        } else if (kiv::EqualsNoCase(keyword, "ypos")) {
            object.Setypos(kiv::ReadNumber(value));
        }
    }
    // Only a state named by a state_ word is checked; the implicit default state is applied
    // without a warning.
    if (namedState && object.QueryObjState(state) == nullptr) {
        // The object would stand in no state: nothing shown, no click answered.
        const std::string place = kiv::CurrentSourceLine();
        LogEvent("Warning: " + (place.empty() ? std::string() : place + ": ") + "the state '" +
                     state + "' is not a state of " + object.ObjectName() +
                     ", so it shows nothing and answers no click; correct the state_ word, or "
                     "add the state to the object's state file",
                 10, "General");
    }
    object.ProcessState(state);
    if (!runState.empty()) {
        bool isValid = false;
        // The run state is sent as a runstate_ message, so it passes through HandleMessage and any
        // override of it; the answer is not used.
        object.HandleMessage("runstate_" + runState, nullptr, false, isValid);
    }
    if (!namedVisibility) object.SetVisible(true);
}

// Each non-blank line, spaces trimmed by SF_unSpace, names one child by its first word and is then
// applied to that child as its preferences line. A line containing GlobalObject anywhere, in any
// case, takes the shared object whose name is the second underscore part of that word. Any other
// line builds a new object from the named file.
void GameObject::LoadChildrenObjects(const std::string& childrenFile, kiv::Bitmap* drawingSurface) {
    if (IsNothing(childrenFile)) return;
    std::string path = g_strAppPath + childrenFile;
    TextStream file = OpenTextStream(path, ForReading, false);
    int lineNumber = 0;
    while (!file.AtEndOfStream()) {
        std::string line = SF_unSpace(file.ReadLine());
        ++lineNumber;
        if (line.empty()) continue;
        const kiv::SourceLine at(path, lineNumber);
        std::string reference = SF_splitLeft(line, " ");

        std::shared_ptr<IGameObject> child;
        if (kiv::ContainsNoCase(line, "GlobalObject")) {
            std::vector<std::string> parts = SplitWords(reference, "_");
            std::string name = parts.size() > 1 ? parts[1] : "";
            child = FindGlobalObject(name);
            if (!child) {
                LogEvent("Warning: " + SF_remove(path, g_strAppPath) + " line " +
                             std::to_string(lineNumber) + ": the shared object '" + name +
                             "' is not in Info\\globalgameobjects.txt, so the line is skipped; "
                             "correct the name or register the object there",
                         10, "General");
            }
        } else {
            child = CreateGameObject(g_strAppPath + LoadCurrentDirectory(reference), drawingSurface,
                                     &Derived());
        }
        if (!child) continue;

        // A shared object may stand on the screen shown: a screen built while not shown (to
        // take a message) notes where it puts it and places it there only when turned on.
        const bool standsElsewhere = !m_bObjectOn && FindGlobalObject(child->ObjectName()) == child;
        const std::int16_t x = child->xpos();
        const std::int16_t y = child->ypos();
        ApplyPreferences(line, child.get());
        // Records a place only for the registry's own instance, replacing any earlier record with
        // the same name in any case.
        RememberGlobalChildPlace(*child);
        if (standsElsewhere) {
            child->Setxpos(x);
            child->Setypos(y);
        }
        if (m_cChildren.Contains(child->ObjectName())) {
            LogEvent("Warning: " + SF_remove(path, g_strAppPath) + " line " +
                         std::to_string(lineNumber) + ": a second child named '" +
                         child->ObjectName() +
                         "'; only the first is kept. Give each child its own name",
                     10, "General");
        }
        Derived().AddChildObject(child);
    }
}
