#pragma once
// What the launcher does when a run of the game has ended.
#include "shell/game_process.h"

namespace ol {

enum class ExitReaction {
    None,          // a normal end of a normal run
    KeepSettings,  // a display test run ended normally: ask whether to keep its settings
    FilesMissing,  // exit code 2: say so and reopen the wizard at finding a copy
    ConfigError,   // exit code 3: offer to reset the display settings
    Crash,         // any other end: the crash box with the log's last lines
};

// The decision table: a failed wait is a crash whatever code it carries;
// 2 and 3 win over a test run; 0 asks to keep only after a test run; every
// other code (1 and negative ones included) is a crash.
ExitReaction exitReaction(const GameExit& exit, bool testRun);

// The footer message of exit code 2, shown for 8 s as an error.
inline constexpr const char* kFilesMissingText = "the game could not find its files: please import your copy again";
inline constexpr double kFilesMissingSeconds = 8.0;

// The seconds a display test run's settings stay before they are reverted.
inline constexpr double kKeepSeconds = 15.0;

// The extra arguments of the display test run.
inline const std::vector<std::string>& previewArguments() {
    static const std::vector<std::string> args{"--preview", "6"};
    return args;
}

}  // namespace ol
