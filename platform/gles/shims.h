#pragma once
// OpenGL ES 1 calls as the game makes them, for a framebuffer that is
// plat::g_scale times larger than the 320 x 480 screen the game was written
// for: every pixel size the game passes is multiplied by the scale, and pixel
// sizes read back are divided by it. Main thread, GL context current.

namespace gles1 {

void Viewport(int x, int y, int w, int h);
void Scissor(int x, int y, int w, int h);
void LineWidth(float w);
void PointSize(float size);

// Enabling a capability desktop GL does not know raises an error the game
// never checks for; it is cleared right away so it cannot surface elsewhere.
void Enable(unsigned cap);
void Disable(unsigned cap);

// GL_VIEWPORT and GL_SCISSOR_BOX come back in game pixels (divided by the
// scale, toward zero); every other name as the driver reports it.
void GetIntegerv(unsigned name, int* values);

// Copies from the finished frame (resolved from the multisampled target when
// the window installed its hooks) with the rectangle scaled: the texture is
// scale times larger on both sides than the game asked for.
void CopyTexImage2D(unsigned target, int level, unsigned internalFormat, int x, int y, int w,
                    int h, int border);

// The render scale as a float.
float renderScale();

}  // namespace gles1
