/*
 * Converts a time_t to local calendar time with localtime_r, filling a caller-owned tm instead of
 * a shared static buffer.
 */
#include "support/log.h"

#include <time.h>

namespace ov::log_detail {

std::tm localTime(std::time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

}  // namespace ov::log_detail
