// Number formats of the settings rows.
#include "value_text.h"

#include <cmath>
#include <cstdio>

namespace ol {

std::string percentText(float v) {
    // lround rounds halves away from zero. So 0.5 reads "50%" and 1.25 reads "125%".
    return std::to_string(long(std::lround(double(v) * 100.0))) + "%";
}

std::string timesText(float v) {
    char b[16];
    std::snprintf(b, sizeof b, "%.2fx", double(v));
    return b;
}

std::string rumbleText(float v) { return v <= 0 ? std::string("off") : percentText(v); }

std::string wholeText(float v) {
    // NaN and infinities read "0". Otherwise the value is truncated toward zero, so -2.7 reads
    // "-2".
    if (!std::isfinite(v)) return "0";
    return std::to_string(long(std::trunc(double(v))));
}

}  // namespace ol
