#pragma once
// The bitmap font all the game's text is drawn with: one row of 36 cells
// ("A"-"Z", "0"-"9"), each glyph turned a quarter turn and advancing along -y.
#include <cstdint>

#include "game/texture2d.h"
#include "ios/ns_object.h"

class CFont : public NSObject {
public:
    static constexpr int kCells = 36;
    static constexpr int kSlots = 9;

    CFont* init();
    void initTexture();
    void setRot(float angle);
    void draw(float x, float y, float z, float w, float h, float spacing, int slot, float alpha,
              const char* text);
    void setCustomColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void dealloc() override;

    Texture2D* tex = nullptr;
    float cells[kCells][4][2] = {};
    float rot[16]{};
    uint8_t colors[kSlots][4][4] = {};
};

// The cell of a character: 0-25 for letters (either case), 26-35 for digits,
// -1 for anything else.
int fontCell(char c);
