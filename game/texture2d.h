#pragma once
// A picture of the assets folder as an OpenGL texture with power-of-two sides,
// drawn as an upright quad.
#include <cstdint>

#include "ios/cg_types.h"
#include "ios/image.h"
#include "ios/ns_object.h"

class Texture2D : public NSObject {
public:
    // A new texture (retain count 1), or null with "Image is Null (<name>)"
    // logged when the picture cannot be loaded. name must not be null.
    static Texture2D* initWithImage(const char* name);
    // The same from pixels already decoded (tests, the launcher's own images).
    static Texture2D* initWithPixels(const ios::ImageRGBA& image);

    // Centred on point, at the content size, in the plane z = 0.
    void drawAtPoint(CGPoint point);
    // Stretched to rect's size, centred on rect's origin.
    void drawInRect(CGRect rect);
    // With the vertex array the caller set.
    void draw();
    void dealloc() override;

    uint32_t texName = 0;
    CGSize contentSize{0, 0};
    uint32_t texWidth = 0;
    uint32_t texHeight = 0;
    int32_t format = 0;
    float maxS = 0;
    float maxT = 0;
};

// The texture side for a picture side: 1 stays 1, else the next power of two
// at or above it.
uint32_t textureSideFor(uint32_t side);

// Texture layout of a w x h picture: power-of-two sides, halved (never below 1)
// until both are at most 1024, and the number of halvings.
struct TextureLayout {
    uint32_t width = 1;
    uint32_t height = 1;
    int halvings = 0;
};
TextureLayout textureLayoutFor(uint32_t w, uint32_t h);
