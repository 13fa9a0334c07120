//------------------------------------------------------------------------------
//  zd3d9particlebuffer.cc
//------------------------------------------------------------------------------
#include "engine/particle/zd3d9particlebuffer.h"
#include <string>
#include "engine/gfx2/zd3d9server.h"

namespace
{
// position, billboard axis or stretch vector, uv, (rotation, 0),
// (alpha [+256], corner angle, size, colour 0xRRGGBB)
const char* const ParticleVertexSource =
    "layout(location = 0) in vec3 position;\n"
    "layout(location = 1) in vec3 axis;\n"
    "layout(location = 2) in vec2 uv0;\n"
    "layout(location = 4) in vec4 params;\n"
    "uniform mat4 viewProj;\n"
    "uniform vec4 viewDir;\n"
    "out vec4 color;\n"
    "out vec2 uv;\n"
    "void main()\n"
    "{\n"
    "    vec3 a = length(axis) > 1e-6 ? normalize(axis) : vec3(1.0, 0.0, 0.0);\n"
    "    vec3 side = cross(a, viewDir.xyz);\n"
    "    side = length(side) > 1e-6 ? normalize(side) : vec3(0.0, 1.0, 0.0);\n"
    "    vec3 p = position + (a * cos(params.y) + side * sin(params.y)) * params.z;\n"
    "    float c = params.w;\n"
    "    color = vec4(floor(c / 65536.0), mod(floor(c / 256.0), 256.0), mod(c, 256.0),\n"
    "                 mod(params.x, 256.0)) / 255.0;\n"
    "    uv = uv0;\n"
    "    gl_Position = hvClip(viewProj * vec4(p, 1.0));\n"
    "}\n";
// The colour arrives already unpacked from one float by the vertex program: 0xFF8000 is 16744448,
// which gives red 255, green 65408 mod 256 = 128 and blue 0, each divided by 255.
const char* const ParticleFragmentSource =
    "in vec4 color;\n"
    "in vec2 uv;\n"
    "out vec4 outColor;\n"
    "void main() { outColor = color; }\n";
} // namespace

//------------------------------------------------------------------------------
zD3D9ParticleBuffer::zD3D9ParticleBuffer() :
    vertexBuffer(0),
    program(0),
    numWritten(0)
{
}

//------------------------------------------------------------------------------
zD3D9ParticleBuffer::~zD3D9ParticleBuffer()
{
    this->Release();
}

//------------------------------------------------------------------------------
void
zD3D9ParticleBuffer::Release()
{
    // Without a device there is nothing to delete through, so the handles are just forgotten.
    // Zeroing them allows repeated calls and makes Draw return early.
    if (zD3D9Server::HasDevice())
    {
        Platform::GLDevice& device = zD3D9Server::Instance()->GetDevice();
        if (this->vertexBuffer)
            device.DeleteBuffer(this->vertexBuffer);
        if (this->program)
            device.DeleteProgram(this->program);
    }
    this->vertexBuffer = 0;
    this->program = 0;
}

//------------------------------------------------------------------------------
bool
zD3D9ParticleBuffer::Initialize(int width, int numVertices)
{
    if (!zParticleVertexBuffer::Initialize(width, numVertices) || !zD3D9Server::HasDevice())
    {
        return false;
    }
    // A repeated Initialize gives back the earlier buffer and program before it makes new ones.
    this->Release();
    Platform::GLDevice& device = zD3D9Server::Instance()->GetDevice();
    // The width counts floats of 4 bytes: 14 floats and 1000 vertices take 56000 bytes.
    this->vertexBuffer = device.CreateBuffer(width * numVertices * 4, 0, true);
    std::string log;
    this->program = device.CreateProgram(ParticleVertexSource, ParticleFragmentSource, &log);
    // The buffer made above is kept on this path and goes with the next Release.
    if (0 == this->program)
    {
        z_printf("zD3D9ParticleBuffer::Initialize(): %s\n", log.c_str());
        return false;
    }
    return 0 != this->vertexBuffer;
}

//------------------------------------------------------------------------------
void
zD3D9ParticleBuffer::End()
{
    // Taken before the base class ends the block, so the count does not depend on what that does
    // to the index. It is set even when nothing was written, which makes Draw refuse ranges of an
    // earlier block.
    this->numWritten = this->curVertexIndex;
    zParticleVertexBuffer::End();
    if (this->numWritten > 0 && this->vertexBuffer && zD3D9Server::HasDevice())
    {
        // Only the written part is sent, not the whole block.
        zD3D9Server::Instance()->GetDevice().UpdateBuffer(this->vertexBuffer, 0,
                                                          this->numWritten * this->vertexWidth * 4,
                                                          this->data.data());
    }
}

//------------------------------------------------------------------------------
void
zD3D9ParticleBuffer::Draw(int firstVertex, int numVertices)
{
    // Draws must follow End, which sets numWritten. A range reaching past the written vertices is
    // skipped whole, not shortened.
    if (!this->program || !zD3D9Server::HasDevice() || firstVertex + numVertices > this->numWritten)
    {
        return;
    }
    typedef Platform::GLDevice D;
    zD3D9Server* gfx = zD3D9Server::Instance();
    D& device = gfx->GetDevice();
    const matrix44& viewProj = gfx->GetTransform(zGfxServer2::ViewProjection);
    // The camera's z axis in world space. The vertex program crosses it with each particle's axis
    // to get the quad's second direction, so one view direction serves all particles.
    vector3 dir = gfx->GetTransform(zGfxServer2::InvView).z_component();
    float viewDir[4] = { dir.x, dir.y, dir.z, 0.0f };
    device.UseProgram(this->program);
    device.SetUniformMatrix(device.GetUniform(this->program, "viewProj"), &viewProj.m[0][0]);
    device.SetUniformFloat4(device.GetUniform(this->program, "viewDir"), viewDir);
    int stride = this->vertexWidth * 4;
    device.SetStream(0, this->vertexBuffer, stride, 0);
    // The byte offsets must match the order in which the floats are written: 3 + 3 + 2 + 2 + 4
    // make 14 floats or 56 bytes, so vertexWidth must be at least 14. The last number is the
    // shader location, as with the axis at byte 12 and location 1.
    device.SetVertexElements({ { 0, 0, D::Float3, 0 },
                               { 0, 12, D::Float3, 1 },
                               { 0, 24, D::Float2, 2 },
                               { 0, 32, D::Float2, 3 },
                               { 0, 40, D::Float4, 4 } });
    device.SetCullMode(D::CullNone);
    device.SetBlend(true);
    // Depth is tested, so solid geometry hides particles, but not written, so one blended quad
    // does not cut out another behind it that is drawn later.
    device.SetDepthState(true, false);
    device.DrawPrimitive(D::TriangleList, firstVertex, numVertices);
    // Sets fixed values rather than the ones found on entry, so callers should expect depth writes
    // on, blending off and clockwise culling after a draw.
    device.SetDepthState(true, true);
    device.SetBlend(false);
    device.SetCullMode(D::CullCW);
}
