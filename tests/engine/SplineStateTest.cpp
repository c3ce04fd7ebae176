// Motion paths: the positions a path hands out step by step, read from the small path
// files in the fixture folder.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempProgramFolder.h"
#include "engine/AnimationFiles.h"
#include "engine/SplineState.h"
#include "util/TestingObject.h"

namespace {

using Position = std::pair<double, double>;

class SplineStateTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        UseFixture("paths");
    }

    static std::shared_ptr<SplineState> Path(const std::string& name) {
        return ReadDirectiveFile(AppPath("\\Info\\paths\\" + name + ".txt"));
    }
};

}  // namespace

TEST_F(SplineStateTest, StepsAlongEachPath) {
    struct Case {
        const char* file;
        std::vector<Position> steps;  // what each call hands out, in order
        int doneAfter;                // the call after which the path is done; 0: never
    } cases[] = {
        {"horizontal",
         {{10, 0},
          {20, 0},
          {30, 0},
          {40, 0},
          {50, 0},
          {60, 0},
          {70, 0},
          {80, 0},
          {90, 0},
          {100, 0}},
         10},
        {"slope",
         {{10, 5},
          {20, 10},
          {30, 15},
          {40, 20},
          {50, 25},
          {60, 30},
          {70, 35},
          {80, 40},
          {90, 45},
          {100, 50}},
         10},
        // Halves of y go to the even neighbour: 2.5 to 2, 7.5 to 8.
        {"halves",
         {{10, 2},
          {20, 5},
          {30, 8},
          {40, 10},
          {50, 12},
          {60, 15},
          {70, 18},
          {80, 20},
          {90, 22},
          {100, 25}},
         10},
        // x moves by the step even where y changes faster.
        {"steep", {{5, 20}, {10, 40}}, 2},
        {"falling",
         {{90, 110},
          {80, 120},
          {70, 130},
          {60, 140},
          {50, 150},
          {40, 160},
          {30, 170},
          {20, 180},
          {10, 190},
          {0, 200}},
         10},
        // The vertical segment moves y by the whole step, upwards.
        {"corner", {{10, 50}, {20, 50}, {20, 40}, {20, 30}, {20, 20}}, 5},
        // Reaching (or passing) the end hands out the first point at once.
        {"looping", {{40, 0}, {80, 0}, {0, 0}, {40, 0}, {80, 0}, {0, 0}, {40, 0}}, 0},
        // Negative positions stay negative; -2.5 and -7.5 round to the even neighbour.
        {"negative", {{-25, -2}, {-30, -5}, {-35, -8}, {-40, -10}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::shared_ptr<SplineState> path = Path(c.file);
        ASSERT_NE(path, nullptr);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("call " + std::to_string(i + 1));
            const CoordObject& at = path->GetNextCoords();
            EXPECT_EQ(Position(at.X, at.Y), c.steps[i]);
            EXPECT_EQ(path->IsSplineDone(), c.doneAfter != 0 && int(i) + 1 >= c.doneAfter);
        }
        if (c.doneAfter != 0) {
            // A finished path keeps its end position and stays finished.
            const CoordObject& at = path->GetNextCoords();
            EXPECT_EQ(Position(at.X, at.Y), c.steps.back());
            EXPECT_TRUE(path->IsSplineDone());
        }
    }
}

TEST_F(SplineStateTest, HandsOutOneObjectThatFollowsThePath) {
    std::shared_ptr<SplineState> path = Path("slope");
    ASSERT_NE(path, nullptr);
    const CoordObject& first = path->GetNextCoords();
    const CoordObject& second = path->GetNextCoords();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&first, &path->Coordinates());
    EXPECT_EQ(Position(first.X, first.Y), Position(20, 10));
    // The exact position is kept apart from the rounded one handed out.
    std::shared_ptr<SplineState> halves = Path("halves");
    ASSERT_NE(halves, nullptr);
    halves->GetNextCoords();
    EXPECT_EQ(Position(halves->CurrentX(), halves->CurrentY()), Position(10, 2.5));
}

TEST_F(SplineStateTest, PathWithoutPointsStaysPut) {
    SplineState unread;
    const CoordObject& at = unread.GetNextCoords();
    EXPECT_EQ(Position(at.X, at.Y), Position(0, 0));
    EXPECT_FALSE(unread.IsSplineDone());
}
