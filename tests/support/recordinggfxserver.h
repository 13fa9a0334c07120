#pragma once
//------------------------------------------------------------------------------
/**
    A render server without a device for tests of every layer above the
    render device. It keeps the base server's state, shares resources by
    name like the real device (through the resource server's pools) and
    records the drawing calls as text lines in `calls`, e.g.
    "BeginFrame", "Clear 7", "DrawIndexed 3 0 36", "DrawText hello".

        TestSupport::KernelFixture ... 
        auto* gfx = TestSupport::RecordingGfxServer::Install(ks);
        ... code under test draws ...
        EXPECT_EQ("DrawIndexed 3 0 36", gfx->calls.back());

    Its textures, meshes, shaders and fonts are the classes "zrecordingtexture",
    "zrecordingmesh", "zrecordingshader" and "zrecordingfont": loading one
    only sets its state (Valid, or Empty for empty textures and render
    targets) and counts the load. A loaded write-only mesh keeps its
    vertices in memory, so dynamic meshes can be filled. Shaders have no
    passes and no parameters unless RecordingShader::passes is set; then
    Begin and every texture and vector4 set are recorded too
    ("ShaderBegin", "SetTexture DiffMap0 skin.dds", "SetVector4 MatDiffuse
    1 0.5 0 1").
*/
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "engine/gfx2/zfont2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zocclusionquery.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/resource/zresourceserver.h"
#include "platform/codepage.h"

namespace TestSupport
{
/// a resource class that loads by setting its state
template<class BASE>
class RecordingResource : public BASE
{
public:
    static inline int loads = 0;
    /// when set, loading fails
    static inline bool failLoads = false;
    bool LoadResource() override
    {
        if (failLoads)
        {
            return false;
        }
        loads++;
        this->SetState(zResource::Valid);
        return true;
    }
    void UnloadResource() override { this->SetState(zResource::Unloaded); }

protected:
    ~RecordingResource() override
    {
        if (this->IsLoaded())
        {
            this->Unload();
        }
    }
};

class RecordingTexture : public RecordingResource<zTexture2>
{
public:
    /// when set, only the texture of this file name fails to load
    static inline std::string failFile;
    bool LoadResource() override
    {
        if (!failFile.empty() && failFile == this->GetFilename().Get())
        {
            return false;
        }
        if (!RecordingResource<zTexture2>::LoadResource())
        {
            return false;
        }
        if (this->GetUsage() & (zTexture2::CreateEmpty | zTexture2::RenderTargetColor))
        {
            this->SetState(zResource::Empty);
        }
        return true;
    }
};
class RecordingMesh : public RecordingResource<zMesh2>
{
public:
    bool LoadResource() override
    {
        if (!RecordingResource<zMesh2>::LoadResource())
        {
            return false;
        }
        if (this->GetVertexUsage() & zMesh2::WriteOnly)
        {
            this->memory.assign((size_t)this->GetNumVertices() * this->GetVertexWidth(), 0.0f);
        }
        return true;
    }
    float* LockVertices(int) override { return this->memory.empty() ? 0 : this->memory.data(); }
    float* LockVertexRange(int, int first, int) override
    {
        return this->memory.empty() ? 0 : this->memory.data() + (size_t)first * this->GetVertexWidth();
    }
    /// the vertices written into a dynamic mesh
    std::vector<float> memory;
};
typedef RecordingResource<zFont2> RecordingFont;

/// records its drawing calls into the render server's list while passes > 0
class RecordingShader : public RecordingResource<zShader2>
{
public:
    /// passes of every recording shader; 0 keeps shaders silent
    static inline int passes = 0;
    bool IsParameterUsed(zShaderState::Param) override { return passes > 0; }
    int Begin(bool) override
    {
        Log("ShaderBegin");
        return passes;
    }
    void SetTexture(zShaderState::Param p, zTexture2* t) override
    {
        Log(std::string("SetTexture ") + zShaderState::ParamToString(p) + " " + (t ? t->GetName() : "null"));
    }
    void SetVector4(zShaderState::Param p, const vector4& v) override
    {
        char buf[128];
        snprintf(buf, sizeof(buf), "SetVector4 %s %g %g %g %g", zShaderState::ParamToString(p), v.x, v.y, v.z, v.w);
        Log(buf);
    }

private:
    static void Log(const std::string& s);
};

class RecordingGfxServer : public zGfxServer2
{
public:
    std::vector<std::string> calls;
    zDisplayMode2 displayMode;

    /// registers the fake resource classes and creates the server at
    /// "/sys/servers/gfx" (and a resource server when there is none)
    static RecordingGfxServer* Install(zKernelServer* ks)
    {
        if (!ks->FindClass("zrecordingtexture"))
        {
            ks->AddModule("zrecordingtexture", &Init<RecordingTexture, 0>, &Create<RecordingTexture>);
            ks->AddModule("zrecordingmesh", &Init<RecordingMesh, 1>, &Create<RecordingMesh>);
            ks->AddModule("zrecordingshader", &Init<RecordingShader, 2>, &Create<RecordingShader>);
            ks->AddModule("zrecordingfont", &Init<RecordingFont, 3>, &Create<RecordingFont>);
            ks->AddModule("zrecordinggfxserver", &Init<RecordingGfxServer, 4>, &Create<RecordingGfxServer>);
        }
        if (!ks->Lookup("/sys/servers/resource"))
        {
            ks->New("zresourceserver", "/sys/servers/resource");
        }
        return (RecordingGfxServer*)ks->New("zrecordinggfxserver", "/sys/servers/gfx");
    }

    std::string Last() const { return this->calls.empty() ? std::string() : this->calls.back(); }

    zMesh2* NewMesh(const zString& name) override
    {
        return (zMesh2*)this->NewSharedResource("zrecordingmesh", name, zResource::Mesh);
    }
    zTexture2* NewTexture(const zString& name) override
    {
        return (zTexture2*)this->NewSharedResource("zrecordingtexture", name, zResource::Texture);
    }
    zShader2* NewShader(const zString& name) override
    {
        return (zShader2*)this->NewSharedResource("zrecordingshader", name, zResource::Shader);
    }
    zFont2* NewFont(const zString& name, const zFontDesc& desc) override
    {
        zFont2* font = (zFont2*)this->NewSharedResource("zrecordingfont", name, zResource::Font);
        z_assert(font);
        font->SetFontDesc(desc);
        return font;
    }
    zTexture2* NewRenderTarget(const zString& name, int width, int height, zTexture2::Format format, int usage,
                               bool multiSample) override
    {
        zTexture2* rt = this->NewTexture(name);
        z_assert(rt);
        if (rt->IsLoaded())
        {
            return rt;
        }
        z_assert(0 != (usage & (zTexture2::RenderTargetColor | zTexture2::CreateEmpty)));
        rt->SetUsage(usage);
        rt->SetWidth(width);
        rt->SetHeight(height);
        rt->SetDepth(1);
        rt->SetFormat(format);
        rt->SetType(zTexture2::TEXTURE_2D);
        rt->SetMultiSample(multiSample);
        if (!rt->Load())
        {
            rt->Release();
            return 0;
        }
        return rt;
    }
    zOcclusionQuery* NewOcclusionQuery() override { return new zOcclusionQuery; }

    void SetDisplayMode(const zDisplayMode2& mode) override { this->displayMode = mode; }
    zDisplayMode2 GetDisplayMode() const override { return this->displayMode; }
    FeatureSet GetFeatureSet() override { return DX9; }
    bool BeginFrame() override { return this->Log("BeginFrame"), zGfxServer2::BeginFrame(); }
    bool BeginScene() override { return this->Log("BeginScene"), zGfxServer2::BeginScene(); }
    void EndScene() override { this->Log("EndScene"), zGfxServer2::EndScene(); }
    void PresentScene() override { this->Log("PresentScene"), zGfxServer2::PresentScene(); }
    void EndFrame() override { this->Log("EndFrame"), zGfxServer2::EndFrame(); }
    void Clear(int flags, float, float, float, float, float, int) override { this->Log("Clear " + std::to_string(flags)); }
    void SetRenderTarget(zTexture2* t) override
    {
        this->Log(std::string("SetRenderTarget ") + (t ? t->GetName() : "backbuffer"));
        zGfxServer2::SetRenderTarget(t);
    }
    void DrawIndexed(PrimitiveType t) override { this->LogDraw("DrawIndexed", t, this->firstIndex, this->numIndices); }
    void Draw(PrimitiveType t) override { this->LogDraw("Draw", t, this->firstVertex, this->numVertices); }
    void DrawIndexedNS(PrimitiveType t) override { this->LogDraw("DrawIndexedNS", t, this->firstIndex, this->numIndices); }
    void DrawNS(PrimitiveType t) override { this->LogDraw("DrawNS", t, this->firstVertex, this->numVertices); }
    void DrawIndexedInstanced(PrimitiveType t, zInstanceBuffer*) override
    {
        this->LogDraw("DrawIndexedInstanced", t, this->firstIndex, this->numIndices);
    }
    /// a text drawn, with what it was drawn with
    struct TextCall
    {
        std::string text;
        vector4 color;
        rectangle rect;
        uint32_t flags;
        std::string font;
    };
    std::vector<TextCall> texts;
    using zGfxServer2::DrawText;
    void DrawText(const zString& text, const vector4& color, const vector4&, const rectangle& rect, uint32_t flags,
                  bool) override
    {
        this->Log(std::string("DrawText ") + text.Get());
        zFont2* font = this->GetFont();
        this->texts.push_back({ text.Get(), color, rect, flags, font ? font->GetName() : "" });
    }
    /// fixed text metrics in screen units: the width of one character and
    /// the height of a line; (0, 0) measures every text as empty
    vector2 charSize;
    vector2 GetTextExtent(const zString& text) override
    {
        const char* s = text.Get() ? text.Get() : "";
        const size_t len = strlen(s);
        int n = 0;
        for (size_t i = 0; i < len; n++)
        {
            size_t used = 1;
            Platform::DecodeTextChar(s + i, len - i, &used);
            i += used;
        }
        return vector2((float)n * this->charSize.x, this->charSize.y);
    }
    void DrawShape(ShapeType type, const matrix44& m, const vector4& c) override
    {
        zGfxServer2::DrawShape(type, m, c);
        this->Log("DrawShape " + std::to_string((int)type));
    }

    void Log(const std::string& s) { this->calls.push_back(s); }

private:
    void LogDraw(const char* what, PrimitiveType t, int first, int num)
    {
        this->Log(std::string(what) + " " + std::to_string((int)t) + " " + std::to_string(first) + " " +
                  std::to_string(num));
    }
    template<class T, int N> static bool Init(zClass* cl, zKernelServer* ks)
    {
        static const char* const names[] = { "zRecordingTexture", "zRecordingMesh", "zRecordingShader",
                                             "zRecordingFont", "zRecordingGfxServer" };
        static const char* const supers[] = { "ztexture2", "zmesh2", "zshader2", "zfont2", "zgfxserver2" };
        cl->SetProperName(names[N]);
        cl->SetInstanceSize((int)sizeof(T));
        ks->AddClass(supers[N], cl);
        return true;
    }
    template<class T> static zRoot* Create() { return new T; }
};

inline void
RecordingShader::Log(const std::string& s)
{
    if (passes > 0 && zGfxServer2::HasInstance())
    {
        static_cast<RecordingGfxServer*>(zGfxServer2::Instance())->Log(s);
    }
}
} // namespace TestSupport
