#pragma once
//------------------------------------------------------------------------------
/**
    The OpenGL device opened at 160 x 120 with a resource manager and a
    font set of Arial 16 (regular, bold, italic, bold italic) made by it.
*/
#include <gtest/gtest.h>
#include "framework/graphics/resourcemanager.h"
#include "framework/ui/textutil.h"
#include "support/devicefixture.h"

namespace FrameworkTest
{
class TextFixture : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        this->displayWidth = 160;
        this->displayHeight = 120;
        DeviceFixture::SetUp();
        if (this->IsSkipped())
            return;
        ASSERT_TRUE(this->gfx->OpenDisplay());
        this->manager = Graphics::ResourceManager::Create();
        this->manager->Open();
        this->fonts.SetSize(4);
        for (int style = 0; style < 4; style++)
        {
            zFontDesc desc;
            desc.SetHeight(16);
            desc.SetWeight((style & 1) ? zFontDesc::Bold : zFontDesc::Normal);
            desc.SetItalic(0 != (style & 2));
            this->fonts[style] = this->manager->CreateFont(desc);
        }
    }
    void TearDown() override
    {
        if (this->manager.isvalid())
        {
            this->fonts.SetSize(0);
            this->manager->Close();
            this->manager = 0;
        }
        DeviceFixture::TearDown();
    }
    zFont2* Font(int style) const { return this->fonts[style].get(); }
    /// the width of a text in a font, screen units
    float Width(const char* text, int style = 0) const
    {
        return Util::TextUtil::GetWordExtent(Util::TextUtil::Word(text, this->Font(style), vector4(), 0.0f)).x;
    }
    float Pixel() const { return 1.0f / (float)this->displayWidth; }

    Ptr<Graphics::ResourceManager> manager;
    Util::TextUtil::FontSet fonts;
};
} // namespace FrameworkTest
