#pragma once
//------------------------------------------------------------------------------
/**
    @class zRenderPath2
    @class zRpSection
    @class zRpShader
    @class zRpRenderTarget

    The render path: how a frame is drawn, read from an XML file
    (zRpXmlParser). Named sections of passes (zRpPass), passes of phases,
    phases of sequences (zRpPhase, zRpSequence); beside them the shaders
    that all of these name by alias, the render targets passes draw into
    and the global variables the file declares.

    Opening, as the scene server does it: OpenXml (name and shader folder),
    point the assign "shaders" at GetShaderPath, open the display, Open
    (shaders, render targets and variables are made while read; sections
    validated), CloseXml. Per frame the scene server walks one section:
    Begin, each enabled pass (Begin, its phases, End), End.

    Plain values kept in arrays; a copy takes a reference on every resource
    it names and destruction releases it. Main thread only.
*/
#include <vector>
#include "engine/gfx2/zrppass.h"
#include "engine/gfx2/zrpxmlparser.h"
#include "engine/gfx2/zshader2.h"
#include "engine/gfx2/ztexture2.h"
#include "engine/util/zstring.h"
#include "engine/variable/zvariable.h"

class zShaderParams;

//------------------------------------------------------------------------------
class zRpShader
{
public:
    /// variant 0 the file, 1 to 4 the light variants, 5 "shaders:debug.fx"
    enum Variant
    {
        Default = 0,
        Point = 1,
        Directional = 2,
        PointShadow = 3,
        DirectionalShadow = 4,
        Debug = 5,
        NumVariants = 6,
    };

    zRpShader();
    zRpShader(const zRpShader& rhs);
    zRpShader& operator=(const zRpShader& rhs);
    ~zRpShader();

    void SetName(const zString& n) { this->name = n; }
    const zString& GetName() const { return this->name; }
    void SetFilename(const zString& n) { this->filename = n; }
    const zString& GetFilename() const { return this->filename; }
    /// a negative index is an assertion
    void SetBucketIndex(int i);
    int GetBucketIndex() const { return this->bucketIndex; }
    /// the file a variant loads: the stem of the file plus "_point.fx" ...
    zString GetVariantFilename(int variant) const;
    /// loads every variant; a variant that does not load is fatal
    void Validate();
    /// a loaded variant; an empty one is an assertion
    zShader2* GetShader(int variant = Default) const;

private:
    void ReleaseShaders();

    zString name;
    zString filename;
    int bucketIndex;
    zShader2* shaders[NumVariants];
};

//------------------------------------------------------------------------------
class zRpRenderTarget
{
public:
    zRpRenderTarget();
    zRpRenderTarget(const zRpRenderTarget& rhs);
    zRpRenderTarget& operator=(const zRpRenderTarget& rhs);
    ~zRpRenderTarget();

    void SetName(const zString& n) { this->name = n; }
    const zString& GetName() const { return this->name; }
    void SetFormat(zTexture2::Format f) { this->format = f; }
    zTexture2::Format GetFormat() const { return this->format; }
    void SetRelSize(float s) { this->relSize = s; }
    float GetRelSize() const { return this->relSize; }
    void SetWidth(int w) { this->width = w; }
    int GetWidth() const { return this->width; }
    void SetHeight(int h) { this->height = h; }
    int GetHeight() const { return this->height; }
    void SetMsaa(bool b) { this->msaa = b; }
    bool GetMsaa() const { return this->msaa; }
    /// the name of a texture that shows the target's depth buffer (empty: none)
    void SetDepthTextureName(const zString& n) { this->depthTextureName = n; }
    const zString& GetDepthTextureName() const { return this->depthTextureName; }
    /// the size the texture gets: width and height when both are above 0,
    /// else the display mode's times relSize
    void ComputeSize(int displayWidth, int displayHeight, int* w, int* h) const;
    /// creates the texture (and its depth texture) unless present
    void Validate();
    zTexture2* GetTexture() const { return this->texture; }
    zTexture2* GetDepthTexture() const { return this->depthTexture; }

private:
    zString name;
    zTexture2::Format format;
    float relSize;
    int width;
    int height;
    bool msaa;
    zTexture2* texture;
    zString depthTextureName;
    zTexture2* depthTexture;
};

//------------------------------------------------------------------------------
class zRpSection
{
public:
    zRpSection();

    void SetRenderPath(zRenderPath2* rp);
    zRenderPath2* GetRenderPath() const { return this->renderPath; }
    void SetName(const zString& n) { this->name = n; }
    const zString& GetName() const { return this->name; }
    void SetMainRenderTarget(const zString& n) { this->mainRenderTarget = n; }
    const zString& GetMainRenderTarget() const { return this->mainRenderTarget; }
    void AddPass(const zRpPass& p) { this->passes.push_back(p); }
    int NumPasses() const { return (int)this->passes.size(); }
    zRpPass& GetPass(int i);
    /// index of the first pass of that name, -1 for none
    int FindPassIndex(const zString& n) const;
    void Validate();
    /// validates and returns the number of passes
    int Begin();
    void End();
    bool InBegin() const { return this->inBegin; }
    /// every pass drawing into the named target draws into the texture instead
    void SetRenderTarget(const zString& renderTargetName, zTexture2* texture);
    void ClearRenderTargets();

private:
    zRenderPath2* renderPath;
    zString name;
    zString mainRenderTarget;
    bool inBegin;
    std::vector<zRpPass> passes;
};

//------------------------------------------------------------------------------
class zRenderPath2
{
public:
    zRenderPath2();
    ~zRenderPath2();
    zRenderPath2(const zRenderPath2&) = delete;
    zRenderPath2& operator=(const zRenderPath2&) = delete;

    void SetFilename(const zString& n) { this->filename = n; }
    const zString& GetFilename() const { return this->filename; }
    const zString& GetName() const { return this->name; }
    const zString& GetShaderPath() const { return this->shaderPath; }
    bool IsOpen() const { return this->isOpen; }

    /// loads the document: name and shader path; false when it does not load
    bool OpenXml();
    /// reads the whole file and validates; false when parsing fails
    bool Open();
    void CloseXml();
    /// drops sections and render targets; shaders and variables stay
    void Close();
    void Validate();

    int FindSectionIndex(const zString& n) const;
    int FindShaderIndex(const zString& n) const;
    int FindRenderTargetIndex(const zString& n) const;
    /// the first section of that name, or null
    zRpSection* FindSection(const zString& n);
    zRpSection& GetSection(int i);
    zRpShader& GetShader(int i);
    zRpRenderTarget& GetRenderTarget(int i);
    int NumSections() const { return (int)this->sections.size(); }
    int NumShaders() const { return (int)this->shaders.size(); }
    int NumRenderTargets() const { return (int)this->renderTargets.size(); }
    /// validates (loads) the entry, appends it and sets its bucket index
    void AddShader(const zRpShader& s);
    /// validates (creates the texture) and appends
    void AddRenderTarget(const zRpRenderTarget& rt);
    void AddSection(const zRpSection& s) { this->sections.push_back(s); }
    /// stores the variable in the global context and remembers its handle
    void AddVariable(const zVariable& var);
    const std::vector<zVariable::Handle>& GetVariableHandles() const { return this->variableHandles; }

    /// for each binding (global variable handle, Int value = parameter):
    /// the variable's current value into the block
    static void UpdateBindings(const std::vector<zVariable>& bindings, zShaderParams& params);

    /// holds a reference on a texture the file names until destruction
    void KeepTexture(zTexture2* t) { this->textures.push_back(t); }
    /// set by the owner: name and shader path (the reader fills them)
    void SetName(const zString& n) { this->name = n; }
    void SetShaderPath(const zString& p) { this->shaderPath = p; }

private:
    bool isOpen;
    zString filename;
    zString name;
    zString shaderPath;
    zRpXmlParser xmlParser;
    std::vector<zRpSection> sections;
    std::vector<zRpRenderTarget> renderTargets;
    std::vector<zRpShader> shaders;
    std::vector<zVariable::Handle> variableHandles;
    std::vector<zTexture2*> textures;
};
