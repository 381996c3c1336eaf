#pragma once
// Whether the frame just drawn registered a widget of this id.
#include <string>

#include "ui/OrvUI.h"

namespace ltest {

inline bool registered(const std::string& id) {
    for (const auto& it : oui::ui().items)
        if (it.id == id) return true;
    return false;
}

}  // namespace ltest
