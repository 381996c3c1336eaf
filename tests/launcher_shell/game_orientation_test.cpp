// After a run the launcher takes only the game's orientation from config.json.
#include <gtest/gtest.h>

#include "shell/game_orientation.h"
#include "testkit.h"

namespace {

// Only game.orientation is copied from the file. web_button keeps its default "archive" despite
// "off" in the file, and display.mode stays "windowed".
TEST(ShellGameOrientation, OnlyTheOrientationIsTakenOver) {
    ovtest::TempDir tmp;
    const std::string file = tmp / "config.json";
    ovtest::writeText(file, R"({"version": 2, "game": {"orientation": "portrait", "web_button": "off"},
                               "display": {"mode": "borderless"}})");
    ov::Config launcher;
    launcher.game.orientation = "landscape";
    launcher.display.mode = "windowed";
    ASSERT_TRUE(ol::takeGameOrientation(launcher, file));
    EXPECT_EQ(launcher.game.orientation, "portrait");
    EXPECT_EQ(launcher.game.web_button, "archive");
    EXPECT_EQ(launcher.display.mode, "windowed");
    // The file is only read, never rewritten with the launcher's values.
    EXPECT_EQ(ovtest::readText(file).find("landscape"), std::string::npos) << "nothing is saved";
}

TEST(ShellGameOrientation, UnreadableFileChangesNothing) {
    ovtest::TempDir tmp;
    ov::Config launcher;
    launcher.game.orientation = "landscape_flipped";
    // A missing file or a truncated document returns false and leaves the orientation as it was.
    EXPECT_FALSE(ol::takeGameOrientation(launcher, tmp / "missing.json"));
    ovtest::writeText(tmp / "broken.json", "{\"game\": {\"orientation\": ");
    EXPECT_FALSE(ol::takeGameOrientation(launcher, tmp / "broken.json"));
    EXPECT_EQ(launcher.game.orientation, "landscape_flipped");
}

}  // namespace
