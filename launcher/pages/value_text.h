#pragma once
// How the settings pages write numbers: percentages, multipliers and whole numbers.
#include <string>

namespace ol {

// The value times 100, rounded to the nearest whole number, then "%".
std::string percentText(float v);
// "%.2fx" (1.0 reads "1.00x").
std::string timesText(float v);
// "off" at 0 or below, else percentText.
std::string rumbleText(float v);
// The whole-number part (30.0 reads "30").
std::string wholeText(float v);

}  // namespace ol
