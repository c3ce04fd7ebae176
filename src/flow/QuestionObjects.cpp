/*
 * Places a pie menu's children on a ring whenever its ypos is set, and keeps the point system's
 * tallies from its messages. AddPoints is the single place a tally changes: it adds to an existing
 * class or creates one, and HandleMessage feeds it every class-and-number pair of an addpoints or
 * removepoints message, negating the number for removal.
 */
#include "flow/QuestionObjects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "util/Numbers.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

using kiv::EqualsNoCase;

void PieMenuObject::Setypos(std::int16_t y) {
    GameObjectKind::Setypos(y);
    GameObjectList& children = Children();
    const std::size_t n = children.Count();
    // With no children the loop does not run, so n is never a zero divisor.
    for (std::size_t k = 0; k < n; ++k) {
        // The ring uses 3.14, not pi: the layouts were made with it.
        const double theta = static_cast<double>(k) / static_cast<double>(n) * 2.0 * 3.14;
        IGameObject& child = *children.At(k);
        child.Setxpos(static_cast<std::int16_t>(kiv::RoundHalfEven(kRadius * std::cos(theta))));
        child.Setypos(static_cast<std::int16_t>(kiv::RoundHalfEven(kRadius * std::sin(theta))));
    }
}

void PointSystemObject::AddPoints(const std::string& className, int points) {
    if (PointItem* item = m_cPointItems.Find(className)) {
        // The sum is formed in 64 bits before kiv::Saturate16 narrows it to the tally's type.
        item->m_nPoints = kiv::Saturate16(std::int64_t{item->m_nPoints} + points);
        return;
    }
    // A class never named by addclass is created on its first points, so removepoints on it starts
    // a negative tally.
    m_cPointItems.Add(className, PointItem{className, static_cast<std::int16_t>(points)});
}

void PointSystemObject::HandleMessage(const std::string& message, IGameObject* sender,
                                      bool verifyMode, bool& isValid) {
    const std::vector<std::string> fields = SplitWords(message, "_");
    const std::string keyword = fields.empty() ? std::string() : fields[0];
    const bool add = EqualsNoCase(keyword, "addpoints");
    const bool remove = EqualsNoCase(keyword, "removepoints");
    if (EqualsNoCase(keyword, "addclass")) {
        if (verifyMode) {
            // Valid only when a class name follows the keyword.
            isValid = fields.size() > 1;
            return;
        }
        if (fields.size() < 2) return;
        if (!m_cPointItems.Add(fields[1], PointItem{fields[1], 0})) {
            LogEvent(ObjectName() + " Warning: the point class " + fields[1] +
                         " is already counted; its tally is kept",
                     10, "General");
        }
        return;
    }
    if (add || remove) {
        if (verifyMode) {
            isValid = true;
            return;
        }
        // Pairs of class and number; a class left without its number is ignored.
        for (std::size_t i = 1; i + 1 < fields.size(); i += 2) {
            const int points = kiv::ReadNumber(fields[i + 1]);
            AddPoints(fields[i], add ? points : -points);
        }
        // Example: "addpoints_a_5_b" has four fields; the loop adds 5 to a, and 3 % 2 leaves b
        // unpaired and warned about.
        if ((fields.size() - 1) % 2 != 0) {
            LogEvent(ObjectName() + " Warning: " + message + " ends with a class but no number", 10,
                     "General");
        }
        return;
    }
    GameObjectKind::HandleMessage(message, sender, verifyMode, isValid);
}
