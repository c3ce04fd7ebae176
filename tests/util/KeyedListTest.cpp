/*
 * Checks kiv::KeyedList, a list that keeps insertion order and lets each item carry an optional
 * string key. Keys are matched ignoring case but stored as spelled, and a key already in use is
 * refused. Removing by key or by position leaves the other items findable.
 */
#include "util/KeyedList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(KeyedList, KeepsOrderFindsIgnoringCaseAndRefusesDuplicates) {
    kiv::KeyedList<int> list;
    EXPECT_TRUE(list.Add("HandCursor", 1));
    EXPECT_TRUE(list.Add("doctor", 2));
    // An item without a key still takes a position and counts in Count and in iteration.
    list.Add(3);  // no key
    EXPECT_FALSE(list.Add("HANDCURSOR", 4)) << "a second item with a used key is refused";
    ASSERT_EQ(list.Count(), 3u);

    ASSERT_NE(list.Find("handcursor"), nullptr);
    EXPECT_EQ(*list.Find("handcursor"), 1);
    EXPECT_EQ(list.Find("missing"), nullptr);
    EXPECT_EQ(list.Find(""), nullptr) << "keyless items are found only by position";

    std::vector<int> order;
    for (const auto& entry : list) order.push_back(entry.item);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.KeyAt(0), "HandCursor") << "the key keeps its spelling";
}

TEST(KeyedList, RemovingKeepsTheOthersFindable) {
    kiv::KeyedList<std::string> list;
    for (const char* key : {"a", "b", "c", "d"}) list.Add(key, std::string(key) + "!");
    EXPECT_TRUE(list.Remove("B"));
    EXPECT_FALSE(list.Remove("b"));
    // After b is removed and then position 0 (a), c is at index 0 and d at index 1.
    list.RemoveAt(0);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.IndexOf("c"), 0u);
    EXPECT_EQ(*list.Find("D"), "d!");
    EXPECT_TRUE(list.Add("a", "again")) << "a removed key may be used again";
    // The re-added a goes to the end, after c and d, at position 2.
    EXPECT_EQ(list.At(2), "again");
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Find("c"), nullptr);
}
