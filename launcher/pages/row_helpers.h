#pragma once
// Small pieces shared by the tabs' row tables: looking a stored text up in a
// choice table and building effects.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "settings_rows.h"

namespace ol::rows {

struct TextChoice {
    std::string_view label;
    std::string_view stored;
};

template <size_t N>
std::vector<std::string> labels(const std::array<TextChoice, N>& t) {
    std::vector<std::string> out;
    for (const TextChoice& c : t) out.emplace_back(c.label);
    return out;
}

// Position of the stored text (exact), else the first choice.
template <size_t N>
int position(const std::array<TextChoice, N>& t, const std::string& stored) {
    for (size_t i = 0; i < N; ++i)
        if (t[i].stored == stored) return int(i);
    return 0;
}

// Stores choice `index` into `field`; an index outside the table changes nothing.
template <size_t N>
RowEffect store(const std::array<TextChoice, N>& t, std::string& field, int index) {
    RowEffect e;
    if (index < 0 || size_t(index) >= N) return e;
    field = std::string(t[size_t(index)].stored);
    e.changed = true;
    return e;
}

inline RowEffect changed() {
    RowEffect e;
    e.changed = true;
    return e;
}

}  // namespace ol::rows
