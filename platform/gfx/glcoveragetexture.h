#pragma once
//------------------------------------------------------------------------------
/**
    A single-channel 8-bit texture (glyph coverage), sampled as red with
    nearest filtering, rows from the top. Beside the device's own texture
    classes because text needs nothing more.
*/
namespace Platform
{
class GLCoverageTexture
{
public:
    GLCoverageTexture() : texture(0), width(0), height(0) {}
    ~GLCoverageTexture() { this->Destroy(); }
    GLCoverageTexture(const GLCoverageTexture&) = delete;
    GLCoverageTexture& operator=(const GLCoverageTexture&) = delete;

    /// a cleared texture; needs a current GL context
    void Create(int width, int height);
    void Destroy();
    bool IsValid() const { return 0 != this->texture; }
    int GetWidth() const { return this->width; }
    int GetHeight() const { return this->height; }
    /// writes a w * h block of bytes at (x, y)
    void Update(int x, int y, int w, int h, const unsigned char* data);
    void Bind(int unit);

private:
    unsigned texture;
    int width;
    int height;
};
} // namespace Platform
