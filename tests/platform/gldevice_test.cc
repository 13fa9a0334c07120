// Draws small scenes through the graphics device and reads pixels back to check clearing,
// scissoring, indexed and instanced drawing, occlusion queries, program errors and reset. The
// fixture gives each test a device with one flat-colour program in use, an identity matrix, red as
// the colour and culling off. Drawing works on state set earlier: buffers are bound to streams,
// indices and vertex elements are set, and then the draw call names only a range. The define
// stands before the includes because the GL header declares functions such as glIsQuery, called
// directly here, only when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include <gtest/gtest.h>
#include "platform/gfx/gldevice.h"
#include "platform/window/window.h"
#include "support/glfixture.h"
#include <GL/glcorearb.h>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
// hvClip is not defined in this source, so CreateProgram has to supply it. The position is per
// vertex; the offset added to it comes from a second stream.
const char* const VertexSource =
    "layout(location = 0) in vec3 position;\n"
    "layout(location = 1) in vec3 offset;\n"
    "uniform mat4 mvp;\n"
    "void main() { gl_Position = hvClip(mvp * vec4(position + offset, 1.0)); }\n";
const char* const FragmentSource =
    "uniform vec4 color;\n"
    "out vec4 outColor;\n"
    "void main() { outColor = color; }\n";

class GLDeviceTest : public TestSupport::GLFixture
{
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only, so it is
        // checked here before the device is used.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        std::string error;
        this->program = this->device.CreateProgram(VertexSource, FragmentSource, &error);
        ASSERT_NE(0u, this->program) << error;
        this->device.UseProgram(this->program);
        // With the identity matrix the tests give their vertices directly in clip space.
        const float identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
        this->device.SetUniformMatrix(this->device.GetUniform(this->program, "mvp"), identity);
        const float red[4] = { 1, 0, 0, 1 };
        this->device.SetUniformFloat4(this->device.GetUniform(this->program, "color"), red);
        this->device.SetCullMode(Platform::GLDevice::CullNone);
    }
    void TearDown() override
    {
        // program is still 0 when SetUp stopped early. It is deleted before the base TearDown,
        // while the device is still there.
        if (this->program)
            this->device.DeleteProgram(this->program);
        GLFixture::TearDown();
    }
    // the pixel at (x, y) from the top left
    std::array<int, 3> Pixel(int x, int y)
    {
        // Four bytes come back per pixel; the alpha is dropped.
        unsigned char px[4];
        this->device.ReadPixels(x, y, 1, 1, px);
        return { px[0], px[1], px[2] };
    }
    unsigned program = 0;
};

typedef std::array<int, 3> RGB;
} // namespace

TEST_F(GLDeviceTest, ClearsReadsBackAndSaves)
{
    // The colour is packed as alpha, red, green, blue: 3f, 7f and bf are 63, 127 and 191.
    this->device.Clear(Platform::GLDevice::ClearTarget | Platform::GLDevice::ClearZBuffer, 0xff3f7fbf, 1.0f, 0);
    EXPECT_EQ((RGB{ 63, 127, 191 }), this->Pixel(5, 60));
    // the scissor rectangle has its origin at the top left
    this->device.SetScissor(0, 0, 64, 16);
    // Only the top 16 rows turn green, so row 2 changes and row 40 keeps the first colour.
    this->device.Clear(Platform::GLDevice::ClearTarget, 0xff00ff00, 1.0f, 0);
    this->device.SetScissor(0, 0, 0, 0);
    EXPECT_EQ((RGB{ 0, 255, 0 }), this->Pixel(5, 2));
    EXPECT_EQ((RGB{ 63, 127, 191 }), this->Pixel(5, 40));
    // The process id keeps test programs running side by side from writing to the same image.
    std::string path = "/tmp/halvane_gldevice_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(this->device.SaveImage(path.c_str(), Platform::ImagePng));
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    unsigned char sig[8] = { 0 };
    EXPECT_EQ(8u, fread(sig, 1, 8, f));
    fclose(f);
    unlink(path.c_str());
    EXPECT_EQ(0x89, sig[0]);
    EXPECT_EQ('P', sig[1]);
    EXPECT_EQ(0, this->device.CheckErrors("test"));
}

// a triangle in the upper half of the screen, then the same triangle four
// times through a per-instance offset stream
TEST_F(GLDeviceTest, TrianglesAndInstances)
{
    const float tri[] = { -1, 0, 0.5f, 1, 0, 0.5f, 0, 1, 0.5f };
    const unsigned short idx[] = { 0, 1, 2 };
    unsigned vb = this->device.CreateBuffer(sizeof(tri), tri, false);
    unsigned ib = this->device.CreateBuffer(sizeof(idx), idx, false);
    const float zero[3] = { 0, 0, 0 };
    unsigned ob = this->device.CreateBuffer(sizeof(zero), zero, false);
    // The stride of 12 is three floats. Stream 1 advances once per instance, so a single zero
    // offset serves all three vertices.
    this->device.SetStream(0, vb, 12, 0);
    this->device.SetStream(1, ob, 12, 1);
    this->device.SetIndices(ib, false);
    // Attribute 0 reads from stream 0 and attribute 1 from stream 1, both as three floats from
    // offset 0.
    this->device.SetVertexElements({ { 0, 0, Platform::GLDevice::Float3, 0 }, { 1, 0, Platform::GLDevice::Float3, 1 } });

    this->device.Clear(Platform::GLDevice::ClearTarget | Platform::GLDevice::ClearZBuffer, 0xff000000, 1.0f, 0);
    this->device.DrawIndexedPrimitive(Platform::GLDevice::TriangleList, 0, 3);
    EXPECT_EQ((RGB{ 255, 0, 0 }), this->Pixel(32, 20)); // clip +y is the top of the screen
    EXPECT_EQ((RGB{ 0, 0, 0 }), this->Pixel(32, 50));

    // four instances moved down by 0, -1, -1 and -1: the lower half fills too
    const float offsets[] = { 0, 0, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0 };
    // Created without data and filled through the mapping. It has to be unmapped before the draw,
    // as GL does not draw from a buffer that is mapped in the ordinary way.
    unsigned inst = this->device.CreateBuffer(sizeof(offsets), 0, true);
    float* p = (float*)this->device.MapBuffer(inst, sizeof(offsets));
    ASSERT_TRUE(p);
    memcpy(p, offsets, sizeof(offsets));
    this->device.UnmapBuffer(inst);
    this->device.SetStream(1, inst, 12, 1);
    this->device.Clear(Platform::GLDevice::ClearTarget | Platform::GLDevice::ClearZBuffer, 0xff000000, 1.0f, 0);
    // The counter is cleared so that it covers the next draw alone: four instances make one draw
    // call.
    this->device.ResetStats();
    this->device.DrawIndexedInstanced(Platform::GLDevice::TriangleList, 0, 3, 4);
    EXPECT_EQ(1, this->device.GetNumDrawCalls());
    EXPECT_EQ((RGB{ 255, 0, 0 }), this->Pixel(32, 20));
    EXPECT_EQ((RGB{ 255, 0, 0 }), this->Pixel(32, 50));

    // occlusion: behind the drawn triangle nothing passes, in front all does
    std::vector<unsigned> ids;
    // Draws the triangle moved by z in depth and returns how many samples pass the depth test. Its
    // own depth is 0.5, so the moved one lies at 0.5 + z and is compared with what the earlier
    // draws left. Depth writing is off meanwhile, so one query does not change what the next one
    // is tested against.
    auto query = [&](float z) {
        const float moved[] = { 0, 0, z };
        this->device.UpdateBuffer(ob, 0, sizeof(moved), moved);
        // Stream 1 still points at the instance buffer after the first call's preceding draw, so
        // the offset buffer is bound again.
        this->device.SetStream(1, ob, 12, 1);
        unsigned q = this->device.CreateQuery();
        ids.push_back(q);
        this->device.SetDepthState(true, false);
        this->device.BeginQuery(q);
        this->device.DrawIndexedPrimitive(Platform::GLDevice::TriangleList, 0, 3);
        this->device.EndQuery();
        this->device.SetDepthState(true, true);
        // A starting value that is neither 0 nor a likely count keeps an unwritten result from
        // passing as hidden.
        uint32_t samples = 12345;
        bool ready = false;
        // The commands are pushed out before polling, or the result might not arrive while the
        // loop waits. It gives up after 2000 tries with a millisecond's sleep between them, about
        // two seconds.
        this->device.Flush();
        for (int i = 0; i < 2000 && !ready; i++)
        {
            ready = this->device.GetQueryResult(q, &samples);
            if (!ready)
                usleep(1000);
        }
        this->device.DeleteQuery(q);
        EXPECT_TRUE(ready);
        return samples;
    };
    EXPECT_EQ(0u, query(0.3f));  // depth 0.8: hidden
    EXPECT_GT(query(-0.3f), 100u); // depth 0.2: visible
    // given-back queries live until the frame is presented
    EXPECT_NE(ids[0], ids[1]);
    // Both names were already passed to DeleteQuery, yet GL still knows them, and the second query
    // did not get the first one's name. Present is what ends them.
    EXPECT_TRUE(glIsQuery(ids[0]) && glIsQuery(ids[1]));
    this->device.Present();
    EXPECT_FALSE(glIsQuery(ids[0]) || glIsQuery(ids[1]));
    EXPECT_GT(query(-0.3f), 100u);
    this->device.DeleteBuffer(vb);
    this->device.DeleteBuffer(ib);
    this->device.DeleteBuffer(ob);
    this->device.DeleteBuffer(inst);
    EXPECT_EQ(0, this->device.CheckErrors("test"));
}

TEST_F(GLDeviceTest, BrokenProgramsReportTheirLog)
{
    std::string log;
    // The call to an undeclared function breaks the vertex stage; the result is 0 and the log
    // names the stage.
    EXPECT_EQ(0u, this->device.CreateProgram("void main() { undefined(); }\n", FragmentSource, &log));
    EXPECT_NE(std::string::npos, log.find("vertex stage"));
    // Reset fails while the device counts as lost and works once it reports that it can be reset,
    // after which the status is Ok again.
    this->device.SimulateStatus(Platform::GLDevice::DeviceLost);
    EXPECT_FALSE(this->device.Reset());
    this->device.SimulateStatus(Platform::GLDevice::DeviceNotReset);
    EXPECT_TRUE(this->device.Reset());
    EXPECT_EQ(Platform::GLDevice::Ok, this->device.TestCooperativeLevel());
}
