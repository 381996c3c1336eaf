// Button labels per family, the selector positions and the conflict lines.
#include <gtest/gtest.h>

#include "pages/binding_conflicts.h"
#include "pages/binding_tables.h"

namespace {

using ol::Family;

struct LabelCase {
    const char* name;
    Family family;
    const char* label;
};

TEST(PadLabel, FollowsTheFamilyAndPassesUnknownNamesThrough) {
    const LabelCase cases[] = {
        {"a", Family::Xbox, "a"},
        {"a", Family::PlayStation, "cross"},
        {"a", Family::Nintendo, "b"},
        {"a", Family::Keyboard, "a"},  // the keyboard family shows Xbox words
        {"righttrigger", Family::Nintendo, "zr"},
        {"righttrigger", Family::PlayStation, "r2"},
        {"leftstick", Family::PlayStation, "l3"},
        {"back", Family::Xbox, "view"},
        {"start", Family::Nintendo, "plus"},
        {"dpleft", Family::PlayStation, "d-pad left"},
        {"", Family::Xbox, "none"},
        {"paddle1", Family::Nintendo, "paddle1"},  // outside the table: unchanged
        {"A", Family::PlayStation, "A"},           // exact names only
    };
    for (const LabelCase& c : cases)
        EXPECT_EQ(ol::padLabel(c.name, c.family), c.label) << c.name << " family " << int(c.family);
}

TEST(PadChoices, SeventeenEntriesEndingInNone) {
    auto ps = ol::padChoices(Family::PlayStation);
    EXPECT_EQ(ps[0], "cross");
    EXPECT_EQ(ps[7], "r2");
    EXPECT_EQ(ps[16], "none");
    EXPECT_EQ(ol::padChoiceIndex("righttrigger"), 7);
    EXPECT_EQ(ol::padChoiceIndex(""), 16);
    EXPECT_EQ(ol::padChoiceIndex("guide"), 16);  // shown as "none", keeps working in the game
}

TEST(KeyValue, LowersOnlyAsciiLetters) {
    EXPECT_EQ(ol::keyValueText("Space"), "space");
    EXPECT_EQ(ol::keyValueText("Left"), "left");
    EXPECT_EQ(ol::keyValueText("\xC3\x96"), "\xC3\x96");  // Ö stays as it is
    EXPECT_EQ(ol::keyValueText(""), "none");
}

TEST(PadConflicts, OneLinePerRepeatedButtonInByteOrder) {
    ov::BindingMap b = ov::GamepadCfg::defaultBindings();
    EXPECT_TRUE(ol::padConflictLines(b, Family::Xbox).empty());

    b["zoom_out"] = "righttrigger";  // zoom_in already holds it
    EXPECT_EQ(ol::padConflictLines(b, Family::Nintendo),
              std::vector<std::string>{"conflict: zr is used by more than one action"});

    b["pause"] = "a";  // a second repeat: "a" sorts before "righttrigger"
    EXPECT_EQ(ol::padConflictLines(b, Family::PlayStation),
              (std::vector<std::string>{"conflict: cross is used by more than one action",
                                        "conflict: r2 is used by more than one action"}));

    b["zoom_out"] = "";  // "none" for one of them removes its line
    b["pause"] = "";
    b["touch"] = "";     // empty bindings never conflict with each other
    EXPECT_TRUE(ol::padConflictLines(b, Family::Xbox).empty());

    b["tilt_left"] = b["tilt_right"] = "paddle2";  // outside the table: named unchanged
    EXPECT_EQ(ol::padConflictLines(b, Family::Xbox),
              std::vector<std::string>{"conflict: paddle2 is used by more than one action"});
    b["extra_action"] = "paddle2";  // an entry of no listed action is not counted
    EXPECT_EQ(ol::padConflictLines(b, Family::Xbox).size(), 1u);
}

TEST(KeyConflicts, NamesTheKeyInLowerCase) {
    ov::BindingMap k = ov::KeyboardCfg::defaultKeys();
    EXPECT_TRUE(ol::keyConflictLines(k).empty());
    k["tilt_left"] = "Left";  // spin_left keeps its default "Left"
    EXPECT_EQ(ol::keyConflictLines(k), std::vector<std::string>{"conflict: left is used by more than one action"});
    k["pause"] = "Left";  // not an action of the page
    EXPECT_EQ(ol::keyConflictLines(k).size(), 1u);
}

TEST(ConflictLayout, ContentHeightsGrowPerLine) {
    EXPECT_EQ(ol::padPageContentHeight(0, 40), 264);
    EXPECT_EQ(ol::padPageContentHeight(2, 40), 316);
    EXPECT_EQ(ol::keyPageContentHeight(0), 332);
    EXPECT_EQ(ol::keyPageContentHeight(1), 358);
}

}  // namespace
