// Built-in shapes, primitives from memory and screen lines of the OpenGL
// device, under a virtual X server.
#include <gtest/gtest.h>
#include "support/devicefixture.h"
#include <cstdint>

// kept to this file: the test files are compiled in batches
namespace gfx2_shapes_test
{

namespace
{
class Shapes : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        this->displayWidth = 128;
        DeviceFixture::SetUp();
        if (this->IsSkipped())
            return;
        ASSERT_TRUE(this->gfx->OpenDisplay());
        // 8 units wide, 4 high: 16 pixels a unit, the origin at (64, 32)
        matrix44 proj;
        proj.orthoRh(8.0f, 4.0f, 0.0f, 20.0f);
        matrix44 view;
        view.set_translation(vector3(0.0f, 0.0f, -10.0f));
        this->gfx->SetTransform(zGfxServer2::View, view);
        this->gfx->SetTransform(zGfxServer2::Projection, proj);
        this->gfx->SetTransform(zGfxServer2::Model, matrix44());
    }
};
using TestSupport::RGB;
const RGB Black = { 0, 0, 0 };
} // namespace

// Each shape alone under the identity (the teapot half size), red:
// pixels at given distances from the centre are inside or outside it.
TEST_F(Shapes, EachShapeCoversItsOutline)
{
    struct Case
    {
        zGfxServer2::ShapeType type;
        float scale;
        float inside;  // units from the centre, along x and y
        float outside;
    } cases[] = {
        { zGfxServer2::Box, 1.0f, 0.45f, 0.6f },
        { zGfxServer2::Sphere, 1.0f, 0.85f, 1.1f },
        // along z, seen end on: its circle of radius 1
        { zGfxServer2::Cylinder, 1.0f, 0.9f, 1.1f },
        // the tube of radius 1 round a ring of 0.5 fills a disc of 1.5
        { zGfxServer2::Torus, 1.0f, 1.35f, 1.6f },
        { zGfxServer2::Teapot, 0.5f, 0.3f, 1.75f },
    };
    const RGB red = { 255, 0, 0 };
    for (const Case& c : cases)
    {
        SCOPED_TRACE((int)c.type);
        ASSERT_TRUE(this->Begin());
        matrix44 model;
        model.scale(vector3(c.scale, c.scale, c.scale));
        this->gfx->BeginShapes();
        this->gfx->DrawShape(c.type, model, vector4(1.0f, 0.0f, 0.0f, 1.0f));
        this->gfx->EndShapes();
        int in = (int)(c.inside * 16.0f), out = (int)(c.outside * 16.0f) + 1;
        EXPECT_EQ(red, this->Pixel(64, 32));
        EXPECT_EQ(red, this->Pixel(64 + in, 32));
        EXPECT_EQ(red, this->Pixel(63 - in, 32));
        EXPECT_EQ(red, this->Pixel(64, 31 - in));
        EXPECT_EQ(Black, this->Pixel(64 + out, 32));
        EXPECT_EQ(Black, this->Pixel(63 - out, 32));
        if (out < 32)
        {
            EXPECT_EQ(Black, this->Pixel(64, 31 - out));
        }
        this->End();
    }

    // the model matrix places and scales: a box 2 units wide at x = 2
    ASSERT_TRUE(this->Begin());
    matrix44 model;
    model.scale(vector3(2.0f, 2.0f, 2.0f));
    model.set_translation(vector3(2.0f, 0.0f, 0.0f));
    this->gfx->BeginShapes();
    this->gfx->DrawShape(zGfxServer2::Box, model, vector4(0.0f, 1.0f, 0.0f, 1.0f));
    this->gfx->EndShapes();
    EXPECT_EQ((RGB{ 0, 255, 0 }), this->Pixel(96 - 15, 32));
    EXPECT_EQ((RGB{ 0, 255, 0 }), this->Pixel(96 + 15, 32));
    EXPECT_EQ(Black, this->Pixel(96 - 17, 32));
    EXPECT_EQ(Black, this->Pixel(64, 32));
    this->End();
}

TEST_F(Shapes, PrimitivesFromTheCallersMemory)
{
    // a quad from two triangles, five floats a vertex (position and two more)
    const float quad[] = {
        -1, -1, 0, 9, 9, 1, -1, 0, 9, 9, 1, 1, 0, 9, 9,
        -1, -1, 0, 9, 9, 1, 1,  0, 9, 9, -1, 1, 0, 9, 9,
    };
    const float corners[] = { -1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0 };
    const uint32_t indices32[] = { 0, 1, 2, 0, 2, 3 };
    const uint16_t indices16[] = { 0, 1, 2, 0, 2, 3 };
    const uint16_t badIndices[] = { 0, 1, 2, 0, 2, 4 };
    matrix44 left, right;
    left.set_translation(vector3(-2.0f, 0.0f, 0.0f));
    right.set_translation(vector3(2.0f, 0.0f, 0.0f));

    ASSERT_TRUE(this->Begin());
    this->gfx->BeginShapes();
    this->gfx->DrawShapePrimitives(zGfxServer2::TriangleList, 2, quad, 5, left, vector4(0, 0, 1, 1));
    this->gfx->DrawShapeIndexedPrimitives(zGfxServer2::TriangleList, 2, corners, 4, 3, indices32, zGfxServer2::Index32,
                                          right, vector4(0, 1, 0, 1));
    matrix44 half;
    half.scale(vector3(0.5f, 0.5f, 0.5f));
    this->gfx->DrawShapeIndexedPrimitives(zGfxServer2::TriangleList, 2, corners, 4, 3, indices16, zGfxServer2::Index16,
                                          half, vector4(1, 1, 1, 1));
    this->gfx->EndShapes();
    EXPECT_EQ((RGB{ 0, 0, 255 }), this->Pixel(32, 32));
    EXPECT_EQ((RGB{ 0, 255, 0 }), this->Pixel(96, 32));
    EXPECT_EQ((RGB{ 255, 255, 255 }), this->Pixel(64, 36));
    EXPECT_EQ(Black, this->Pixel(52, 32));
    EXPECT_EQ(Black, this->Pixel(76, 32));
    this->End();

    // an index past the vertices, an unknown type: refused, nothing drawn
    ASSERT_TRUE(this->Begin());
    this->gfx->BeginShapes();
    this->gfx->DrawShapeIndexedPrimitives(zGfxServer2::TriangleList, 2, corners, 4, 3, badIndices,
                                          zGfxServer2::Index16, matrix44(), vector4(1, 1, 1, 1));
    this->gfx->DrawShapeIndexedPrimitives(zGfxServer2::TriangleList, 2, corners, 4, 3, indices16,
                                          (zGfxServer2::IndexType)2, matrix44(), vector4(1, 1, 1, 1));
    this->gfx->DrawShapePrimitives((zGfxServer2::PrimitiveType)6, 2, quad, 5, matrix44(), vector4(1, 1, 1, 1));
    this->gfx->EndShapes();
    EXPECT_EQ(Black, this->Pixel(64, 32));
    this->End();
}

TEST_F(Shapes, LinesInPixelsOfTheTarget)
{
    ASSERT_TRUE(this->Begin());
    const vector2 vertical[] = { vector2(0.5f, 0.0f), vector2(0.5f, 1.0f) };
    const vector2 horizontal[] = { vector2(0.0f, 0.25f), vector2(1.0f, 0.25f) };
    const vector2 single[] = { vector2(0.25f, 0.75f) };
    this->gfx->BeginLines();
    this->gfx->DrawLines2d(vertical, 2, vector4(1, 0, 0, 1));
    this->gfx->DrawLines2d(horizontal, 2, vector4(0, 1, 0, 1));
    // one vertex is accepted and draws nothing
    this->gfx->DrawLines2d(single, 1, vector4(1, 1, 1, 1));
    this->gfx->EndLines();
    // (0.5, y) is pixel column 64 of 128, (x, 0.25) row 16 of 64
    EXPECT_EQ((RGB{ 255, 0, 0 }), this->Pixel(64, 40));
    EXPECT_EQ(Black, this->Pixel(63, 40));
    EXPECT_EQ(Black, this->Pixel(65, 40));
    EXPECT_EQ((RGB{ 0, 255, 0 }), this->Pixel(20, 16));
    EXPECT_EQ(Black, this->Pixel(20, 15));
    EXPECT_EQ(Black, this->Pixel(20, 17));
    EXPECT_EQ(Black, this->Pixel(32, 48));
    this->End();
}

TEST_F(Shapes, BracketMisuseIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(this->Begin());
    this->gfx->BeginShapes();
    EXPECT_DEATH(this->gfx->BeginShapes(), "!this->inBeginShapes");
    this->gfx->EndShapes();
    const vector2 v[] = { vector2(0, 0) };
    this->gfx->BeginLines();
    EXPECT_DEATH(this->gfx->DrawLines2d(v, 0, vector4(1, 1, 1, 1)), "numVertices > 0");
    this->gfx->EndLines();
    this->End();
}

// Lines and text drawn into a render target: pixels of the target, first
// row at the top.
TEST_F(Shapes, LinesAndTextInARenderTarget)
{
    zTexture2* rt = this->gfx->NewRenderTarget("lines", 512, 256, zTexture2::A8R8G8B8, zTexture2::RenderTargetColor,
                                               false);
    ASSERT_NE(nullptr, rt);
    ASSERT_TRUE(this->Begin());
    this->gfx->SetRenderTarget(rt);
    this->gfx->Clear(zGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
    const vector2 vertical[] = { vector2(0.5f, 0.0f), vector2(0.5f, 1.0f) };
    const vector2 horizontal[] = { vector2(0.0f, 0.5f), vector2(1.0f, 0.5f) };
    this->gfx->BeginLines();
    this->gfx->DrawLines2d(vertical, 2, vector4(1, 0, 0, 1));
    this->gfx->DrawLines2d(horizontal, 2, vector4(0, 1, 0, 1));
    this->gfx->EndLines();
    EXPECT_EQ((RGB{ 255, 0, 0 }), this->Pixel(256, 40));
    EXPECT_EQ(Black, this->Pixel(255, 40));
    EXPECT_EQ((RGB{ 0, 255, 0 }), this->Pixel(100, 128));
    EXPECT_EQ(Black, this->Pixel(100, 127));

    // the text rectangle is in display units: the top left of the target
    this->gfx->Clear(zGfxServer2::ColorBuffer, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
    this->gfx->DrawText("Top", vector4(1, 1, 1, 1), rectangle(vector2(0, 0), vector2(1, 1)), 0, true);
    std::vector<unsigned char> px((size_t)512 * 256 * 4);
    this->gfx->GetDevice().ReadPixels(0, 0, 512, 256, px.data());
    int top = 0, below = 0;
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 512; x++)
            (y < 20 ? top : below) += px[((size_t)y * 512 + x) * 4] > 127 ? 1 : 0;
    EXPECT_GT(top, 20);
    EXPECT_EQ(0, below);
    this->gfx->SetRenderTarget(0);
    this->End();
    rt->Release();
}

}  // namespace gfx2_shapes_test
