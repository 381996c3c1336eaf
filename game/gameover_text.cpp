// The game-over sheet's four lines and their typing schedule.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "game/gameover.h"
#include "game/save_file.h"

// Widths are minimums, so larger values widen a line, and snprintf cuts anything past 63
// characters; a level bonus of 700 gives "LEVEL  7 X100   700".
void gameoverTexts(int64_t score, int64_t levelBonus, int64_t chickBonus, char out[4][GameoverLine::kChars]) {
    const int64_t total = savefile::gameOverTotal(score, levelBonus, chickBonus);
    constexpr size_t n = GameoverLine::kChars;
    std::snprintf(out[0], n, "SCORE %5" PRId64, score);
    std::snprintf(out[1], n, "LEVEL %2" PRId64 " X100 %5" PRId64, levelBonus / 100, levelBonus);
    std::snprintf(out[2], n, "BONUS %2" PRId64 " X 50 %5" PRId64, chickBonus / 50, chickBonus);
    std::snprintf(out[3], n, "TOTAL %5" PRId64, total);
}

void CGameover::setScore(int64_t score, int64_t levelBonus, int64_t chickBonus) {
    char texts[4][GameoverLine::kChars];
    gameoverTexts(score, levelBonus, chickBonus, texts);
    const int64_t values[4] = {score, levelBonus, chickBonus, savefile::gameOverTotal(score, levelBonus, chickBonus)};
    for (int j = 0; j < 4; ++j) {
        GameoverLine& line = lines[j];
        // The whole line is reset, restoring the delays and scrambles used up by an earlier
        // typing.
        line = GameoverLine{};
        // Values are narrowed to 32 bits; the total is already within 0..99999.
        line.value = static_cast<int32_t>(values[j]);
        std::memcpy(line.text, texts[j], sizeof line.text);
        line.length = static_cast<int32_t>(std::strlen(line.text));
        line.cursor = 0;
        for (int i = 0; i < line.length; ++i) {
            // Every character first shows 8 random letters.
            line.scramble[i] = 8;
            line.delay[i] = 0;
        }
        if (j != 3) continue;
        // The total: after the word, a silent pause, then each digit with a beat.
        for (int i = 5; i < line.length; ++i) {
            line.scramble[i] = 0;
            if (i == 5) {
                line.delay[i] = -25;
            } else if (line.text[i] == ' ') {
                line.delay[i] = -1;
            } else {
                line.delay[i] = 7;
            }
        }
    }
    // Typing restarts at the first line.
    lineIndex = 0;
    holdTicks = 0;
}
