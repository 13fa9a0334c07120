// The capture server: session folders, frames and screenshots written by
// the OpenGL render device under a virtual X server.
#include <gtest/gtest.h>
#include "engine/kernel/ztimeserver.h"
#include "engine/misc/zcaptureserver.h"
#include "platform/gfx/image.h"
#include "support/devicefixture.h"
#include <filesystem>

// kept to this file: the test files are compiled in batches
namespace capture_test
{

namespace
{
class Capture : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        if (!this->gfx)
            return;
        this->Open();
        this->capture = (zCaptureServer*)this->ks->New("zcaptureserver", "/sys/servers/capture");
        this->capture->SetBaseDirectory("tst:capture");
    }
    void TearDown() override
    {
        if (this->capture)
            this->capture->Release();
        DeviceFixture::TearDown();
    }
    /// a frame cleared to a colour, then captured as the application does
    bool Frame(float r, float g, float b)
    {
        EXPECT_TRUE(this->gfx->BeginFrame());
        EXPECT_TRUE(this->gfx->BeginScene());
        this->gfx->Clear(zGfxServer2::AllBuffers, r, g, b, 1.0f, 1.0f, 0);
        this->End();
        return this->capture->CaptureFrame();
    }
    /// red, green and blue of the middle pixel of an image file
    TestSupport::RGB Middle(const std::string& rel)
    {
        std::string bytes = this->Read(rel);
        Platform::Image image;
        std::string error;
        EXPECT_TRUE(Platform::DecodeImage(bytes.data(), bytes.size(), 0, &image, &error)) << rel << ": " << error;
        if (image.data.empty())
            return { -1, -1, -1 };
        size_t i = ((size_t)image.height / 2 * image.width + image.width / 2) * 4;
        return { image.data[i + 2], image.data[i + 1], image.data[i] };
    }
    std::string Run(const char* cmd) { return this->Tcl(cmd); }
    zCaptureServer* capture = 0;
};
} // namespace

TEST_F(Capture, SessionsTakeTheFirstFreeFolderAndFramesShowTheScreen)
{
    std::filesystem::create_directories(this->Path("capture/0001"));
    std::filesystem::create_directories(this->Path("capture/0002"));
    EXPECT_TRUE(this->capture->CaptureFrame()); // idle: nothing written
    EXPECT_FALSE(std::filesystem::exists(this->Path("capture/0003")));

    this->capture->SetFileFormat(zTexture2::PNG);
    this->capture->SetFrameTime(0.1);
    ASSERT_TRUE(this->capture->Start());
    EXPECT_TRUE(this->capture->IsCapturing());
    EXPECT_STREQ("tst:capture/0003", this->capture->GetSessionDirectory().Get());
    EXPECT_DOUBLE_EQ(0.1, zTimeServer::Instance()->GetLockDeltaT());
    ASSERT_TRUE(this->Frame(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(this->Frame(0.0f, 0.0f, 1.0f));
    EXPECT_EQ((TestSupport::RGB{ 255, 0, 0 }), this->Middle("capture/0003/00001.png"));
    EXPECT_EQ((TestSupport::RGB{ 0, 0, 255 }), this->Middle("capture/0003/00002.png"));

    // a frame that cannot be written is reported; the session goes on
    std::filesystem::remove_all(this->Path("capture/0003"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(this->Frame(0.0f, 1.0f, 0.0f));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("00003.png' not written")) << out;
    EXPECT_TRUE(this->capture->IsCapturing());
    this->capture->Stop();
    EXPECT_DOUBLE_EQ(0.0, zTimeServer::Instance()->GetLockDeltaT());

    // the next session searches on from the last one, in the script's format
    EXPECT_EQ("png", this->Run("/sys/servers/capture.getcapturefileformat"));
    this->Run("/sys/servers/capture.setcapturefileformat tga");
    EXPECT_EQ("tga", this->Run("/sys/servers/capture.getcapturefileformat"));
    this->Run("/sys/servers/capture.toggle");
    EXPECT_EQ("true", this->Run("/sys/servers/capture.iscapturing"));
    ASSERT_TRUE(this->Frame(0.0f, 1.0f, 0.0f));
    this->Run("/sys/servers/capture.toggle");
    EXPECT_EQ((TestSupport::RGB{ 0, 255, 0 }), this->Middle("capture/0004/00001.tga"));

    // a base that cannot become a folder leaves the server idle
    this->Write("file", "not a folder");
    this->capture->SetBaseDirectory("tst:file");
    EXPECT_FALSE(this->capture->Start());
    EXPECT_FALSE(this->capture->IsCapturing());
    EXPECT_FALSE(this->capture->SaveScreenshot());
}

TEST_F(Capture, ScreenshotsNeverOverwrite)
{
    this->Write("capture/screenshot_0.png", "keep 0");
    this->Write("capture/screenshot_1.png", "keep 1");
    EXPECT_TRUE(this->gfx->BeginFrame());
    EXPECT_TRUE(this->gfx->BeginScene());
    this->gfx->Clear(zGfxServer2::AllBuffers, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0);
    this->End();
    EXPECT_EQ("true", this->Run("/sys/servers/capture.savescreenshot"));
    EXPECT_EQ("keep 0", this->Read("capture/screenshot_0.png"));
    EXPECT_EQ("keep 1", this->Read("capture/screenshot_1.png"));
    EXPECT_EQ((TestSupport::RGB{ 255, 255, 0 }), this->Middle("capture/screenshot_2.png"));
    // a folder in the way of the next name: writing fails and says so
    std::filesystem::create_directories(this->Path("capture/screenshot_3.png"));
    EXPECT_FALSE(this->capture->SaveScreenshot());
}

TEST_F(Capture, BadFormatNamesAreFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(this->Run("/sys/servers/capture.setcapturefileformat gif"), "invalid string 'gif'");
}

}  // namespace capture_test
