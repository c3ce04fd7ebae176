#pragma once
// Pie menus, questions and the point system.

#include <cstdint>
#include <string>

#include "engine/GameObjectKind.h"
#include "util/KeyedList.h"

// A ring of choices ("piemenu"): setting its ypos lays its direct children out on a circle
// of radius 75 around it, starting to the right and going clockwise on screen.
class PieMenuObject : public GameObjectKind {
public:
    void Setypos(std::int16_t y) override;

    static constexpr double kRadius = 75.0;
};

// A question ("questionobject").
class QuestionObject : public GameObjectKind {};

// One class's tally of points.
struct PointItem {
    std::string m_strPointClassName;
    std::int16_t m_nPoints = 0;
};

// A score keeper ("pointsystem"): "addclass_<class>", "addpoints_<class>_<n>..." and
// "removepoints_<class>_<n>..." keep tallies by class; other messages are a plain object's.
class PointSystemObject : public GameObjectKind {
public:
    void HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                       bool& isValid) override;

    const kiv::KeyedList<PointItem>& PointItems() const { return m_cPointItems; }

private:
    void AddPoints(const std::string& className, int points);

    kiv::KeyedList<PointItem> m_cPointItems;
};
