//------------------------------------------------------------------------------
//  Single-channel coverage textures.
//------------------------------------------------------------------------------
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gfx/glcoveragetexture.h"
#include <GL/glcorearb.h>
#include <cstddef>
#include <vector>

namespace Platform
{
//------------------------------------------------------------------------------
void
GLCoverageTexture::Create(int w, int h)
{
    // A second Create replaces the texture and its size.
    this->Destroy();
    GLuint t = 0;
    glGenTextures(1, &t);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t);
    // Texels that no Update has written read as zero coverage.
    std::vector<unsigned char> zero((size_t)w * h, 0);
    // Rows are packed without padding. With GL's default alignment of 4, a row 5 bytes wide would
    // be read as 8 and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // There is one level; without this limit GL expects a mip chain.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    this->texture = t;
    this->width = w;
    this->height = h;
}

//------------------------------------------------------------------------------
void
GLCoverageTexture::Destroy()
{
    if (this->texture)
    {
        GLuint t = this->texture;
        glDeleteTextures(1, &t);
    }
    this->texture = 0;
    this->width = this->height = 0;
}

//------------------------------------------------------------------------------
void
GLCoverageTexture::Update(int x, int y, int w, int h, const unsigned char* data)
{
    // Does nothing before Create or for an empty block. Any other block must lie inside the
    // texture, or GL refuses it.
    if (!this->texture || w <= 0 || h <= 0)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, this->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE, data);
    glBindTexture(GL_TEXTURE_2D, 0);
}

//------------------------------------------------------------------------------
void
GLCoverageTexture::Bind(int unit)
{
    // Leaves the given unit active, while Create and Update switch to unit 0 and leave nothing
    // bound there.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, this->texture);
}
} // namespace Platform
