//------------------------------------------------------------------------------
//  zd3d9server_shapes.cc
//  Built-in shapes, primitives from the caller's memory and screen lines
//  of the OpenGL device.
//------------------------------------------------------------------------------
#include "engine/gfx2/zd3d9server.h"
#include "engine/gfx2/zinstancebuffer.h"
#include "engine/gfx2/zshapegeometry.h"

namespace
{
// Used for DrawShape and the primitives from caller memory when no shape shader is loaded. The
// text calls hvClip without declaring it, so it compiles only with what CreateProgram adds. It
// reads location 0 alone; the normals that BindShapeMesh also binds are there for a shape shader.
const char* const ShapeVertexSource =
    "layout(location = 0) in vec3 position;\n"
    "uniform mat4 mvp;\n"
    "void main() { gl_Position = hvClip(mvp * vec4(position, 1.0)); }\n";
// The record's position is added before mvp is applied, so it is an offset in model space: a
// vertex at x 1 with a record at x 10 is transformed as x 11, and the current model transform then
// scales and rotates the offset too.
const char* const ShapeInstancedVertexSource =
    "layout(location = 0) in vec3 position;\n"
    "layout(location = 13) in vec3 instancePos;\n"
    "layout(location = 14) in vec4 instanceColor;\n"
    "uniform mat4 mvp;\n"
    "uniform vec4 color;\n"
    "out vec4 tint;\n"
    "void main()\n"
    "{\n"
    "    tint = color * instanceColor;\n"
    "    gl_Position = hvClip(mvp * vec4(position + instancePos, 1.0));\n"
    "}\n";
// Shared by the shape program and the line program, so both take their colour from a uniform named
// color.
const char* const ShapeFragmentSource =
    "uniform vec4 color;\n"
    "out vec4 outColor;\n"
    "void main() { outColor = color; }\n";
const char* const ShapeInstancedFragmentSource =
    "in vec4 tint;\n"
    "out vec4 outColor;\n"
    "void main() { outColor = tint; }\n";
// screen lines: pixels of the target, Direct3D's pixel centres at integers
const char* const LineVertexSource =
    "layout(location = 0) in vec2 position;\n"
    "uniform vec4 targetSize;\n"
    "void main()\n"
    "{\n"
    "    vec2 p = position + vec2(0.5);\n"
    "    gl_Position = hvClip(vec4(p.x * 2.0 / targetSize.x - 1.0, 1.0 - p.y * 2.0 / targetSize.y, 0.0, 1.0));\n"
    "}\n";

// where the shape vertices go, as the effect files name them
const int PositionLocation = 0;
// These locations must equal the layout numbers written in the shader strings above; the numbers
// are repeated there as text, so a change to one side has to be made on the other by hand.
const int NormalLocation = 1;
const int InstancePosLocation = 13;
const int InstanceColorLocation = 14;

// vertices that a number of primitives of a type take
int
VertexCount(zGfxServer2::PrimitiveType type, int numPrimitives)
{
    // Also gives the number of indices for an indexed draw, since an index list is consumed the
    // same way. Four triangles take 12 entries as a list but 6 as a strip or fan, where the first
    // needs three and each further one adds a single entry.
    switch (type)
    {
    case zGfxServer2::PointList: return numPrimitives;
    case zGfxServer2::LineList: return 2 * numPrimitives;
    case zGfxServer2::LineStrip: return numPrimitives + 1;
    case zGfxServer2::TriangleList: return 3 * numPrimitives;
    case zGfxServer2::TriangleStrip:
    case zGfxServer2::TriangleFan: return numPrimitives + 2;
    // Callers run ValidPrimitives first, so a type outside the enumeration has been refused before
    // it gets here.
    default: return 0;
    }
}

// Common gate of the two functions that draw from caller memory. A bad type or width prints a
// message; no primitives or a null vertex list is refused silently. After true, VertexCount is at
// least 1, so the buffer uploads that follow are never empty.
bool
ValidPrimitives(zGfxServer2::PrimitiveType type, int numPrimitives, const float* vertexList, int vertexWidth)
{
    // The range test relies on PointList being the first and TriangleFan the last value of the
    // enumeration; a type added outside that range would be refused here.
    if (type < zGfxServer2::PointList || type > zGfxServer2::TriangleFan)
    {
        z_printf("zD3D9Server: invalid primitive type %d\n", (int)type);
        return false;
    }
    if (vertexWidth < 2)
    {
        z_printf("zD3D9Server: vertex width %d is too small for a position\n", vertexWidth);
        return false;
    }
    return numPrimitives > 0 && vertexList;
}
} // namespace

//------------------------------------------------------------------------------
void
zD3D9Server::CreateShapes()
{
    std::string log;
    this->shapeProgram = this->device.CreateProgram(ShapeVertexSource, ShapeFragmentSource, &log);
    this->shapeInstancedProgram =
        this->device.CreateProgram(ShapeInstancedVertexSource, ShapeInstancedFragmentSource, &log);
    this->lineProgram = this->device.CreateProgram(LineVertexSource, ShapeFragmentSource, &log);
    // One log serves all three programs, and a zero name from any of them ends in the error. The
    // line program is checked here as well, although it is first used in DrawLines2d.
    if (!this->shapeProgram || !this->shapeInstancedProgram || !this->lineProgram)
    {
        z_error("zD3D9Server::DeviceOpen(): shape program failed: %s\n", log.c_str());
    }
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    for (int i = 0; i < NumShapeTypes; i++)
    {
        // Both vectors are handed to Build again for each shape, so their contents are only good
        // until the next turn; the device buffers are created from them before that.
        zShapeGeometry::Build(i, &vertices, &indices);
        this->shapeVertexBuffer[i] = this->device.CreateBuffer((int)(vertices.size() * sizeof(float)),
                                                               vertices.data(), false);
        this->shapeIndexBuffer[i] = this->device.CreateBuffer((int)(indices.size() * sizeof(uint16_t)),
                                                              indices.data(), false);
        // The draw functions pass this index count, not a triangle count: a box of 12 triangles
        // would be stored as 36.
        this->shapeNumIndices[i] = (int)indices.size();
    }
}

//------------------------------------------------------------------------------
void
zD3D9Server::ReleaseShapes()
{
    this->device.DeleteProgram(this->shapeProgram);
    this->device.DeleteProgram(this->shapeInstancedProgram);
    this->device.DeleteProgram(this->lineProgram);
    this->shapeProgram = this->shapeInstancedProgram = this->lineProgram = 0;
    for (int i = 0; i < NumShapeTypes; i++)
    {
        this->device.DeleteBuffer(this->shapeVertexBuffer[i]);
        this->device.DeleteBuffer(this->shapeIndexBuffer[i]);
        this->shapeVertexBuffer[i] = this->shapeIndexBuffer[i] = 0;
        this->shapeNumIndices[i] = 0;
    }
    // The user buffers are created by the first upload that needs them, so they can still be 0
    // here, unlike the shape buffers that CreateShapes makes up front.
    if (this->userVertexBuffer)
        this->device.DeleteBuffer(this->userVertexBuffer);
    if (this->userIndexBuffer)
        this->device.DeleteBuffer(this->userIndexBuffer);
    this->userVertexBuffer = this->userIndexBuffer = 0;
    // The capacities must go to 0 together with the names. FillDynamicBuffer creates a buffer only
    // when the request exceeds the capacity, so a stale capacity would make it update buffer 0
    // after the device is opened again.
    this->userVertexBytes = this->userIndexBytes = 0;
    if (this->quadVertexBuffer)
        this->device.DeleteBuffer(this->quadVertexBuffer);
    this->quadVertexBuffer = 0;
    if (this->batchVertexBuffer)
        this->device.DeleteBuffer(this->batchVertexBuffer);
    this->batchVertexBuffer = 0;
    this->batchVertexBytes = 0;
}

//------------------------------------------------------------------------------
void
zD3D9Server::BindShapeMesh(ShapeType type)
{
    // Holds only between CreateShapes and ReleaseShapes, which sets the names back to 0. The range
    // test comes first because type indexes the array in the last condition.
    z_assert_as((type >= 0) && (type < NumShapeTypes) && this->shapeVertexBuffer[type], "0 != this->shapeMeshes[type]");
    // The stride is in bytes, four per float. The normal starts at byte 12, straight after the
    // three position floats, and false selects the 16-bit indices that CreateShapes stored.
    this->device.SetStream(0, this->shapeVertexBuffer[type], zShapeGeometry::VertexFloats * 4, 0);
    this->device.SetIndices(this->shapeIndexBuffer[type], false);
    this->device.SetVertexElements({ { 0, 0, Platform::GLDevice::Float3, PositionLocation },
                                     { 0, 12, Platform::GLDevice::Float3, NormalLocation } });
    // the streams no longer hold the current meshes
    this->refVertexMesh.invalidate();
    this->refIndexMesh.invalidate();
}

//------------------------------------------------------------------------------
void
zD3D9Server::BeginShapeDraw(zShader2* shader, const vector4& color)
{
    if (shader)
    {
        // The colour is set before BeginPass so that the pass starts with it. A shape shader that
        // does not use MatDiffuse is still drawn, and the colour argument then has no effect.
        if (shader->IsParameterUsed(zShaderState::MatDiffuse))
            shader->SetVector4(zShaderState::MatDiffuse, color);
        shader->BeginPass(0);
        return;
    }
    // the built-in program: one colour, blended, under the current transforms
    float c[4] = { color.x, color.y, color.z, color.w };
    this->device.UseProgram(this->shapeProgram);
    // The matrix is read at this moment, so callers push their model transform before calling; a
    // push made afterwards would not reach the uniform.
    this->device.SetUniformMatrix(this->device.GetUniform(this->shapeProgram, "mvp"),
                                  &this->transform[ModelViewProjection].m[0][0]);
    this->device.SetUniformFloat4(this->device.GetUniform(this->shapeProgram, "color"), c);
    this->device.SetCullMode(Platform::GLDevice::CullNone);
    this->device.SetBlend(true);
}

//------------------------------------------------------------------------------
void
zD3D9Server::EndShapeDraw(zShader2* shader)
{
    // Must get the same shader, or null, as the matching BeginShapeDraw. The built-in branch sets
    // blending off and culling to CullCW as fixed values; it does not remember what was set
    // before.
    if (shader)
    {
        shader->EndPass();
        return;
    }
    this->device.SetBlend(false);
    this->device.SetCullMode(Platform::GLDevice::CullCW);
}

//------------------------------------------------------------------------------
/**
    Shapes go through the shape shader when one is loaded, otherwise
    through the built-in program.
*/
void
zD3D9Server::BeginShapes()
{
    zGfxServer2::BeginShapes();
    zShader2* shader = this->refShapeShader.get_unsafe();
    if (shader)
    {
        // Begin and End enclose the whole group of shapes, while BeginShapeDraw and EndShapeDraw
        // open and close pass 0 around each one. No other pass is ever started, hence the
        // assertion of exactly one.
        int numPasses = shader->Begin(true);
        z_assert(1 == numPasses);
    }
}

//------------------------------------------------------------------------------
void
zD3D9Server::EndShapes()
{
    zGfxServer2::EndShapes();
    // The reference is read afresh here and in every draw, so the shape shader has to stay the
    // same from BeginShapes to EndShapes for Begin and End to pair up.
    zShader2* shader = this->refShapeShader.get_unsafe();
    if (shader)
    {
        shader->End();
    }
    if (this->deviceOpen)
    {
        // The last shape left its own or the user buffers on the stream, and the mesh references
        // were invalidated. Clearing the meshes means that later drawing has to set its own.
        this->SetMesh(0, 0);
    }
}

//------------------------------------------------------------------------------
void
zD3D9Server::DrawShape(ShapeType type, const matrix44& model, const vector4& color)
{
    zGfxServer2::DrawShape(type, model, color);
    // Returns before the transform is pushed, so the stack stays balanced when nothing is drawn.
    if (!this->deviceOpen)
    {
        return;
    }
    this->PushTransform(Model, model);
    this->BindShapeMesh(type);
    this->BeginShapeDraw(this->refShapeShader.get_unsafe(), color);
    this->device.DrawIndexedPrimitive(Platform::GLDevice::TriangleList, 0, this->shapeNumIndices[type]);
    this->EndShapeDraw(this->refShapeShader.get_unsafe());
    this->PopTransform(Model);
}

//------------------------------------------------------------------------------
/**
    Inside the caller's pass (occlusion queries): the render server's current
    shader draws the shape, its pending changes (the model transform among
    them) committed first.
*/
void
zD3D9Server::DrawShapeNS(ShapeType type, const matrix44& model)
{
    if (!this->deviceOpen)
    {
        return;
    }
    this->PushTransform(Model, model);
    this->BindShapeMesh(type);
    // No program is chosen here. The shape is drawn with whatever the caller's pass has set up,
    // and its colour and states are the caller's as well.
    if (zShader2* shader = this->refShader.get_unsafe())
    {
        shader->CommitChanges();
    }
    this->device.DrawIndexedPrimitive(Platform::GLDevice::TriangleList, 0, this->shapeNumIndices[type]);
    this->PopTransform(Model);
}

//------------------------------------------------------------------------------
void
zD3D9Server::DrawShapeInstanced(ShapeType type, zInstanceBuffer* instanceBuffer)
{
    z_assert_as(this->deviceOpen && this->inBeginScene, "this->d3d9Device && this->inBeginScene");
    z_assert(instanceBuffer && instanceBuffer->IsValid());
    // There is no model argument and nothing is pushed: the caller sets the model transform
    // beforehand, and it applies to all records alike.
    const matrix44& mvp = this->transform[ModelViewProjection];
    const float white[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    this->device.UseProgram(this->shapeInstancedProgram);
    this->device.SetUniformMatrix(this->device.GetUniform(this->shapeInstancedProgram, "mvp"), &mvp.m[0][0]);
    // The vertex shader multiplies this colour by the record's, so white leaves each record's own
    // colour unchanged.
    this->device.SetUniformFloat4(this->device.GetUniform(this->shapeInstancedProgram, "color"), white);
    this->BindShapeMesh(type);
    // The last argument makes the stream advance once per instance instead of once per vertex. A
    // record begins with three position floats, so its four colour bytes are found at offset 12.
    this->device.SetStream(1, instanceBuffer->GetVertexBuffer(), zInstanceBuffer::VertexStride, 1);
    // Has to follow BindShapeMesh, which declares a layout of position and normal for stream 0
    // only. This one leaves out the normal, which the instanced program does not read, and adds
    // the two record elements.
    this->device.SetVertexElements({ { 0, 0, Platform::GLDevice::Float3, PositionLocation },
                                     { 1, 0, Platform::GLDevice::Float3, InstancePosLocation },
                                     { 1, 12, Platform::GLDevice::UByte4N, InstanceColorLocation } });
    this->device.SetCullMode(Platform::GLDevice::CullNone);
    this->device.DrawIndexedInstanced(Platform::GLDevice::TriangleList, 0, this->shapeNumIndices[type],
                                      instanceBuffer->GetCurNumInstances());
    this->device.SetCullMode(Platform::GLDevice::CullCW);
    // Takes the instance buffer off stream 1 and sets its step back to 0, so that later draws do
    // not inherit per-instance stepping.
    this->device.SetStream(1, 0, 0, 0);
}

//------------------------------------------------------------------------------
void
zD3D9Server::FillDynamicBuffer(unsigned* buffer, int* capacity, int bytes, const void* data)
{
    // Grows to twice the request, so slowly rising sizes do not recreate the buffer each time: 100
    // bytes on an empty buffer allocate 200, 150 then fits, and 201 allocates 402. The old
    // contents are not carried over, as each call writes its data from offset 0.
    if (bytes > *capacity)
    {
        if (*buffer)
            this->device.DeleteBuffer(*buffer);
        *capacity = bytes * 2;
        *buffer = this->device.CreateBuffer(*capacity, 0, true);
    }
    this->device.UpdateBuffer(*buffer, 0, bytes, data);
}

//------------------------------------------------------------------------------
void
zD3D9Server::UploadUserVertices(const float* vertexList, int numVertices, int vertexWidth)
{
    this->FillDynamicBuffer(&this->userVertexBuffer, &this->userVertexBytes, numVertices * vertexWidth * 4,
                            vertexList);
    // Bound after the fill, because filling may have replaced the buffer and changed its name.
    this->device.SetStream(0, this->userVertexBuffer, vertexWidth * 4, 0);
    // Floats past the third are stepped over by the stride: with a width of 5, each vertex is 20
    // bytes and the first 12 are read. With a width of 2, OpenGL supplies 0 for the missing z.
    Platform::GLDevice::DeclType position = vertexWidth >= 3 ? Platform::GLDevice::Float3 : Platform::GLDevice::Float2;
    this->device.SetVertexElements({ { 0, 0, position, PositionLocation } });
    this->refVertexMesh.invalidate();
    this->refIndexMesh.invalidate();
}

//------------------------------------------------------------------------------
/**
    The caller's vertices are copied into a stream buffer; their first two
    or three floats are the position.
*/
void
zD3D9Server::DrawShapePrimitives(PrimitiveType type, int numPrimitives, const float* vertexList, int vertexWidth,
                                 const matrix44& model, const vector4& color)
{
    z_assert(this->inBeginShapes);
    if (!this->deviceOpen || !ValidPrimitives(type, numPrimitives, vertexList, vertexWidth))
    {
        return;
    }
    int numVertices = VertexCount(type, numPrimitives);
    this->PushTransform(Model, model);
    this->UploadUserVertices(vertexList, numVertices, vertexWidth);
    this->BeginShapeDraw(this->refShapeShader.get_unsafe(), color);
    // The type is cast, not translated, so the values of PrimitiveType and the device's Primitive
    // must agree. The count passed is of vertices, not primitives.
    this->device.DrawPrimitive((Platform::GLDevice::Primitive)type, 0, numVertices);
    this->EndShapeDraw(this->refShapeShader.get_unsafe());
    this->PopTransform(Model);
}

//------------------------------------------------------------------------------
/**
    An index past the given vertices is refused with a message: the device
    would read outside the caller's memory.
*/
void
zD3D9Server::DrawShapeIndexedPrimitives(PrimitiveType type, int numPrimitives, const float* vertexList,
                                        int numVertices, int vertexWidth, const void* indices, IndexType indexType,
                                        const matrix44& model, const vector4& color)
{
    z_assert(this->inBeginShapes);
    if (!this->deviceOpen || !ValidPrimitives(type, numPrimitives, vertexList, vertexWidth) || !indices ||
        numVertices <= 0)
    {
        return;
    }
    // Checked before the indices are read, since the type decides whether the caller's memory is
    // walked in steps of two or four bytes.
    if (Index16 != indexType && Index32 != indexType)
    {
        z_printf("zD3D9Server: invalid index type %d\n", (int)indexType);
        return;
    }
    int numIndices = VertexCount(type, numPrimitives);
    bool index32 = (Index32 == indexType);
    for (int i = 0; i < numIndices; i++)
    {
        uint32_t index = index32 ? ((const uint32_t*)indices)[i] : ((const uint16_t*)indices)[i];
        // With 4 vertices, index 3 passes and 4 is refused. The comparison is unsigned, so a -1
        // stored in a 32-bit list becomes 4294967295 and is refused too. The whole list is checked
        // before anything is uploaded or pushed, so a refusal leaves no state behind.
        if (index >= (uint32_t)numVertices)
        {
            z_printf("zD3D9Server: index %u past the %d vertices\n", index, numVertices);
            return;
        }
    }
    this->FillDynamicBuffer(&this->userIndexBuffer, &this->userIndexBytes, numIndices * (index32 ? 4 : 2), indices);
    this->PushTransform(Model, model);
    this->UploadUserVertices(vertexList, numVertices, vertexWidth);
    // Follows the fill of the index buffer, which may have given it a new name.
    this->device.SetIndices(this->userIndexBuffer, index32);
    this->BeginShapeDraw(this->refShapeShader.get_unsafe(), color);
    this->device.DrawIndexedPrimitive((Platform::GLDevice::Primitive)type, 0, numIndices);
    this->EndShapeDraw(this->refShapeShader.get_unsafe());
    this->PopTransform(Model);
}

//------------------------------------------------------------------------------
/**
    A strip through points given as fractions of the render target (or of
    the display), one pixel wide, over everything drawn before.
*/
void
zD3D9Server::DrawLines2d(const vector2* vertexList, int numVertices, const vector4& color)
{
    z_assert(vertexList);
    z_assert(numVertices > 0);
    z_assert(this->inBeginLines);
    if (!this->deviceOpen)
    {
        return;
    }
    vector2 size = this->GetRenderTargetSize();
    std::vector<float> points((size_t)numVertices * 2);
    for (int i = 0; i < numVertices; i++)
    {
        // Fractions become pixels of the target: on a width of 800, x 0.25 gives 200. The line
        // shader then adds half a pixel and maps 200.5 to -0.49875 in clip space; y is flipped
        // there so that 0 is the top.
        points[(size_t)i * 2] = vertexList[i].x * size.x;
        points[(size_t)i * 2 + 1] = vertexList[i].y * size.y;
    }
    // A single point satisfies the assertions but makes no line; it returns before any device
    // state is touched.
    if (numVertices < 2)
    {
        return;
    }
    this->UploadUserVertices(points.data(), numVertices, 2);
    // the colour as the device stores it: truncated to bytes
    float c[4] = { (float)((int)(color.x * 255.0f) & 0xff) / 255.0f, (float)((int)(color.y * 255.0f) & 0xff) / 255.0f,
                   (float)((int)(color.z * 255.0f) & 0xff) / 255.0f, (float)((int)(color.w * 255.0f) & 0xff) / 255.0f };
    float target[4] = { size.x, size.y, 0.0f, 0.0f };
    this->device.UseProgram(this->lineProgram);
    this->device.SetUniformFloat4(this->device.GetUniform(this->lineProgram, "targetSize"), target);
    // Each channel is cut to its low eight bits, not clamped: 0.5 becomes 127 and is sent as about
    // 0.498, while 1.5 becomes 382, which wraps to 126.
    this->device.SetUniformFloat4(this->device.GetUniform(this->lineProgram, "color"), c);
    // Depth testing and writing are both off, so the lines cover what is already drawn and leave
    // the depth buffer as it was for later drawing.
    this->device.SetDepthState(false, false);
    this->device.SetBlend(true);
    this->device.SetCullMode(Platform::GLDevice::CullNone);
    this->device.DrawPrimitive(Platform::GLDevice::LineStrip, 0, numVertices);
    this->device.SetBlend(false);
    // Depth, blending and culling go back to fixed values, the same blend and cull settings that
    // EndShapeDraw restores; settings a caller had changed do not survive a strip.
    this->device.SetDepthState(true, true);
    this->device.SetCullMode(Platform::GLDevice::CullCW);
}

//------------------------------------------------------------------------------
void
zD3D9Server::EndLines()
{
    zGfxServer2::EndLines();
    if (this->deviceOpen)
    {
        // DrawLines2d leaves its program and vertex stream set after each strip, so the clean-up
        // is done once here for the whole group.
        this->UnbindDeviceState();
    }
}
