// The exit-code table of a finished game run.
#include "shell/exit_reaction.h"

namespace ol {

ExitReaction exitReaction(const GameExit& exit, bool testRun) {
    if (exit.waitFailed) return ExitReaction::Crash;
    switch (exit.code) {
    case 0: return testRun ? ExitReaction::KeepSettings : ExitReaction::None;
    case 2: return ExitReaction::FilesMissing;
    case 3: return ExitReaction::ConfigError;
    default: return ExitReaction::Crash;
    }
}

}  // namespace ol
