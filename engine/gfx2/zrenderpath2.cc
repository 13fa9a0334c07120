//------------------------------------------------------------------------------
//  zrenderpath2.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zrenderpath2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/variable/zvariableserver.h"
#include <cstring>
#include <set>

//------------------------------------------------------------------------------
zRpShader::zRpShader() :
    bucketIndex(-1)
{
    // A null slot means not loaded yet; Validate, GetShader and ReleaseShaders all depend on that.
    for (zShader2*& s : this->shaders)
        s = 0;
}

// Copies share the loaded shader objects and take one reference per filled slot. The entries live
// in a std::vector, which copies them as it grows, so each copy has to be able to release its
// slots independently.
zRpShader::zRpShader(const zRpShader& rhs) :
    name(rhs.name),
    filename(rhs.filename),
    bucketIndex(rhs.bucketIndex)
{
    for (int i = 0; i < NumVariants; i++)
    {
        this->shaders[i] = rhs.shaders[i];
        if (this->shaders[i])
            this->shaders[i]->AddRef();
    }
}

zRpShader&
zRpShader::operator=(const zRpShader& rhs)
{
    if (this != &rhs)
    {
        // References for the incoming shaders are taken before the old ones are dropped, so a
        // shader held by both sides stays alive throughout. The last loop then only moves
        // pointers, because their references are already counted.
        for (int i = 0; i < NumVariants; i++)
        {
            if (rhs.shaders[i])
                rhs.shaders[i]->AddRef();
        }
        this->ReleaseShaders();
        this->name = rhs.name;
        this->filename = rhs.filename;
        this->bucketIndex = rhs.bucketIndex;
        for (int i = 0; i < NumVariants; i++)
            this->shaders[i] = rhs.shaders[i];
    }
    return *this;
}

zRpShader::~zRpShader() { this->ReleaseShaders(); }

// Nulls each slot after releasing it, so a second call does nothing and a later Validate would
// load the shaders again.
void
zRpShader::ReleaseShaders()
{
    for (zShader2*& s : this->shaders)
    {
        if (s)
            s->Release();
        s = 0;
    }
}

//------------------------------------------------------------------------------
void
zRpShader::SetBucketIndex(int i)
{
    z_assert(i >= 0);
    this->bucketIndex = i;
}

//------------------------------------------------------------------------------
zString
zRpShader::GetVariantFilename(int variant) const
{
    // Indexed by variant. Default and Debug return before the table is read, so only the lighting
    // suffixes are appended.
    static const char* const suffixes[] = { "", "_point.fx", "_dir.fx", "_pointshadow.fx", "_dirshadow.fx" };
    if (Default == variant)
        return this->filename;
    if (Debug == variant)
        return "shaders:debug.fx";
    z_assert(variant > 0 && variant < NumVariants);
    zString stem = this->filename;
    // Cuts at the last dot, since the suffixes bring their own extension: "shaders:wall.fx"
    // becomes "shaders:wall_point.fx", and "a.b.fx" becomes "a.b_point.fx". A name without a dot
    // is used whole.
    const char* dot = strrchr(this->filename.Get(), '.');
    if (dot)
        stem.Set(this->filename.Get(), (int)(dot - this->filename.Get()));
    return stem + suffixes[variant];
}

//------------------------------------------------------------------------------
void
zRpShader::Validate()
{
    if (this->filename.IsEmpty())
    {
        z_error("zRpShader: shader '%s' has no file!", Core::QuotedText(this->name.Get()).Get());
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    for (int v = 0; v < NumVariants; v++)
    {
        // Slots that are already filled are kept, so a repeated call loads only what is missing.
        if (this->shaders[v])
            continue;
        zString file = this->GetVariantFilename(v);
        zShader2* shader = gfx->NewShader(file);
        if (0 == shader)
        {
            // a name the resource server does not take
            z_error("zRpShader: could not load shader file '%s'!", Core::QuotedText(file.Get()).Get());
            continue;
        }
        // NewShader can return a shader that is already loaded; only a fresh one gets its file
        // name and is read.
        if (!shader->IsLoaded())
        {
            shader->SetFilename(file);
            if (!shader->Load())
            {
                shader->Release();
                z_error("zRpShader: could not load shader file '%s'!", Core::QuotedText(file.Get()).Get());
            }
        }
        // The reference obtained from NewShader passes to the slot, and ReleaseShaders gives it
        // back.
        this->shaders[v] = shader;
    }
}

//------------------------------------------------------------------------------
zShader2*
zRpShader::GetShader(int variant) const
{
    z_assert(variant >= 0 && variant < NumVariants);
    // Shaders are not loaded on demand here; Validate must have filled the slot first.
    z_assert(this->shaders[variant]);
    return this->shaders[variant];
}

//------------------------------------------------------------------------------
zRpRenderTarget::zRpRenderTarget() :
    format(zTexture2::X8R8G8B8),
    relSize(1.0f),
    width(0),
    height(0),
    msaa(false),
    texture(0),
    depthTexture(0)
{
}

zRpRenderTarget::zRpRenderTarget(const zRpRenderTarget& rhs) :
    name(rhs.name),
    format(rhs.format),
    relSize(rhs.relSize),
    width(rhs.width),
    height(rhs.height),
    msaa(rhs.msaa),
    texture(rhs.texture),
    depthTextureName(rhs.depthTextureName),
    depthTexture(rhs.depthTexture)
{
    // The pointers were copied above, so each one that is set needs its own reference to match the
    // release in the destructor.
    if (this->texture)
        this->texture->AddRef();
    if (this->depthTexture)
        this->depthTexture->AddRef();
}

zRpRenderTarget&
zRpRenderTarget::operator=(const zRpRenderTarget& rhs)
{
    if (this != &rhs)
    {
        // Both incoming textures are referenced before the old ones are released, so a texture
        // common to both sides cannot be destroyed in between.
        if (rhs.texture)
            rhs.texture->AddRef();
        if (rhs.depthTexture)
            rhs.depthTexture->AddRef();
        if (this->texture)
            this->texture->Release();
        if (this->depthTexture)
            this->depthTexture->Release();
        this->depthTextureName = rhs.depthTextureName;
        this->depthTexture = rhs.depthTexture;
        this->name = rhs.name;
        this->format = rhs.format;
        this->relSize = rhs.relSize;
        this->width = rhs.width;
        this->height = rhs.height;
        this->msaa = rhs.msaa;
        this->texture = rhs.texture;
    }
    return *this;
}

zRpRenderTarget::~zRpRenderTarget()
{
    if (this->depthTexture)
        this->depthTexture->Release();
    if (this->texture)
        this->texture->Release();
}

//------------------------------------------------------------------------------
void
zRpRenderTarget::ComputeSize(int displayWidth, int displayHeight, int* w, int* h) const
{
    // The fixed size applies only when both dimensions are positive; a width of 512 with height 0
    // falls back to the relative size. That one truncates: a display of 1366 x 768 at 0.25 gives
    // 341 x 192.
    if (this->width > 0 && this->height > 0)
    {
        *w = this->width;
        *h = this->height;
    }
    else
    {
        *w = (int)((float)displayWidth * this->relSize);
        *h = (int)((float)displayHeight * this->relSize);
    }
}

//------------------------------------------------------------------------------
void
zRpRenderTarget::Validate()
{
    // An existing texture ends the call, so the size is computed once from the display mode of
    // that moment. The depth texture is not tried again later either.
    if (this->texture)
        return;
    zGfxServer2* gfx = zGfxServer2::Instance();
    zDisplayMode2 mode = gfx->GetDisplayMode();
    int w = 0, h = 0;
    this->ComputeSize(mode.GetWidth(), mode.GetHeight(), &w, &h);
    this->texture = gfx->NewRenderTarget(this->name, w, h, this->format, zTexture2::RenderTargetColor, this->msaa);
    if (!this->texture)
    {
        z_error("zRpRenderTarget: could not create render target '%s' (%d x %d, %s)!", Core::QuotedText(this->name.Get()).Get(), w, h,
                zTexture2::FormatToString(this->format));
    }
    // The optional depth texture comes second because it takes its depth from the colour target
    // created above.
    if (this->depthTextureName.IsValid() && 0 == this->depthTexture)
    {
        zTexture2* depth = gfx->NewTexture(this->depthTextureName);
        // A texture that is already loaded under this name is taken as it is; otherwise it is
        // bound to the depth of the new target. Failure is not fatal: a message is printed and
        // depthTexture stays null, so users have to expect that.
        if (depth && (depth->IsLoaded() || depth->SetDepthSource(this->texture)))
        {
            this->depthTexture = depth;
        }
        else
        {
            z_printf("zRpRenderTarget: the depth of '%s' cannot be read as texture '%s'\n", Core::QuotedText(this->name.Get()).Get(),
                     Core::QuotedText(this->depthTextureName.Get()).Get());
            // Gives back the reference from NewTexture, as no member keeps it.
            if (depth)
                depth->Release();
        }
    }
}

//------------------------------------------------------------------------------
zRpSection::zRpSection() :
    renderPath(0),
    inBegin(false)
{
}

void
zRpSection::SetRenderPath(zRenderPath2* rp)
{
    // A plain back pointer with no reference taken; the render path must outlive its use by the
    // section.
    z_assert(rp);
    this->renderPath = rp;
}

zRpPass&
zRpSection::GetPass(int i)
{
    z_assert(i >= 0 && i < (int)this->passes.size());
    return this->passes[i];
}

int
zRpSection::FindPassIndex(const zString& n) const
{
    // A linear search in which the first match wins; with duplicate names the later passes cannot
    // be found by name. -1 means there is none.
    for (size_t i = 0; i < this->passes.size(); i++)
    {
        if (this->passes[i].GetName() == n)
            return (int)i;
    }
    return -1;
}

void
zRpSection::Validate()
{
    z_assert(this->renderPath);
    for (zRpPass& p : this->passes)
    {
        // The pass gets its render path before it is validated, on every call, so passes added or
        // copied since the last call are covered too.
        p.SetRenderPath(this->renderPath);
        p.Validate();
    }
}

int
zRpSection::Begin()
{
    // Begin and End must alternate. Begin validates all passes again and returns their number,
    // which is the range of indices GetPass accepts until the pass list changes.
    z_assert(!this->inBegin);
    this->Validate();
    this->inBegin = true;
    return (int)this->passes.size();
}

void
zRpSection::End()
{
    z_assert(this->inBegin);
    this->inBegin = false;
}

void
zRpSection::SetRenderTarget(const zString& renderTargetName, zTexture2* texture)
{
    z_assert(texture);
    // Every pass drawing to that target name gets the texture, not just the first one. A name that
    // no pass uses changes nothing and is not reported.
    for (zRpPass& p : this->passes)
    {
        if (p.GetRenderTargetName() == renderTargetName)
            p.SetRenderTarget(texture);
    }
}

void
zRpSection::ClearRenderTargets()
{
    for (zRpPass& p : this->passes)
        p.ClearRenderTarget();
}

//------------------------------------------------------------------------------
zRenderPath2::zRenderPath2() :
    isOpen(false)
{
}

zRenderPath2::~zRenderPath2()
{
    // A path can be destroyed with its XML still open. Each entry in textures stands for one
    // reference, released here; shaders and render targets release theirs through their own
    // destructors.
    if (this->xmlParser.IsOpen())
        this->xmlParser.CloseXml();
    for (zTexture2* t : this->textures)
        t->Release();
}

//------------------------------------------------------------------------------
bool
zRenderPath2::OpenXml()
{
    // The parser must know its render path before it opens the document, because what it reads is
    // stored there.
    this->xmlParser.SetRenderPath(this);
    if (!this->xmlParser.OpenXml())
    {
        return false;
    }
    // Checked as soon as the document is open, before Open parses the rest of it.
    if (this->name.IsEmpty() || this->shaderPath.IsEmpty())
    {
        z_error("zRenderPath2: render path '%s' needs a name and a shaderPath!", Core::QuotedText(this->filename.Get()).Get());
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zRenderPath2::Open()
{
    // OpenXml comes first, as the parser needs an open document. isOpen is set only after parsing
    // and validation, so after a failed parse Close must not be called: it asserts that the path
    // is open.
    z_assert(!this->isOpen);
    if (!this->xmlParser.ParseRenderPath())
    {
        return false;
    }
    this->Validate();
    this->isOpen = true;
    return true;
}

// Ends only the use of the document; the parsed sections, shaders and targets stay until they are
// cleared or the path is destroyed.
void zRenderPath2::CloseXml() { this->xmlParser.CloseXml(); }

//------------------------------------------------------------------------------
void
zRenderPath2::Close()
{
    z_assert(this->isOpen);
    this->name.Clear();
    this->sections.clear();
    // Clearing the vector runs the entries' destructors, which release their colour and depth
    // textures.
    this->renderTargets.clear();
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
zRenderPath2::Validate()
{
    for (zRpSection& s : this->sections)
    {
        // Has to come before the section's Validate, which asserts that the pointer is set and
        // hands it on to the passes.
        s.SetRenderPath(this);
        s.Validate();
    }
}

//------------------------------------------------------------------------------
int
zRenderPath2::FindSectionIndex(const zString& n) const
{
    // Returns the first match or -1, like the two searches below; callers must test for -1 because
    // the Get methods assert on it.
    for (size_t i = 0; i < this->sections.size(); i++)
    {
        if (this->sections[i].GetName() == n)
            return (int)i;
    }
    return -1;
}

int
zRenderPath2::FindShaderIndex(const zString& n) const
{
    for (size_t i = 0; i < this->shaders.size(); i++)
    {
        if (this->shaders[i].GetName() == n)
            return (int)i;
    }
    return -1;
}

int
zRenderPath2::FindRenderTargetIndex(const zString& n) const
{
    for (size_t i = 0; i < this->renderTargets.size(); i++)
    {
        if (this->renderTargets[i].GetName() == n)
            return (int)i;
    }
    return -1;
}

zRpSection*
zRenderPath2::FindSection(const zString& n)
{
    int i = this->FindSectionIndex(n);
    // The pointer leads into the vector, so it is good only until sections is changed or cleared.
    // Null means no section has that name.
    return i < 0 ? 0 : &this->sections[i];
}

zRpSection&
zRenderPath2::GetSection(int i)
{
    z_assert(i >= 0 && i < (int)this->sections.size());
    return this->sections[i];
}

zRpShader&
zRenderPath2::GetShader(int i)
{
    z_assert(i >= 0 && i < (int)this->shaders.size());
    return this->shaders[i];
}

zRpRenderTarget&
zRenderPath2::GetRenderTarget(int i)
{
    z_assert(i >= 0 && i < (int)this->renderTargets.size());
    return this->renderTargets[i];
}

//------------------------------------------------------------------------------
void
zRenderPath2::AddShader(const zRpShader& s)
{
    // Works on a copy because the argument is const and Validate fills in the shaders. The stored
    // entry takes its own references, and those of the local copy go when it leaves scope.
    zRpShader entry(s);
    entry.Validate();
    this->shaders.push_back(entry);
    // The bucket index equals the position in the vector, so the third shader gets 2, the same
    // number FindShaderIndex returns for a unique name. Removing or reordering shaders would break
    // that match.
    this->shaders.back().SetBucketIndex((int)this->shaders.size() - 1);
}

void
zRenderPath2::AddRenderTarget(const zRpRenderTarget& rt)
{
    zRpRenderTarget entry(rt);
    // Creates the texture right away, so the render server must already report a usable display
    // mode.
    entry.Validate();
    this->renderTargets.push_back(entry);
}

void
zRenderPath2::AddVariable(const zVariable& var)
{
    zVariableServer::Instance()->GetGlobalVariableContext().SetVariable(var);
    // The value itself lives in the global context; the path keeps only the handle, as a record of
    // the variables it brought in.
    this->variableHandles.push_back(var.GetHandle());
}

//------------------------------------------------------------------------------
void
zRenderPath2::UpdateBindings(const std::vector<zVariable>& bindings, zShaderParams& params)
{
    if (bindings.empty())
        return;
    zVariableContext& globals = zVariableServer::Instance()->GetGlobalVariableContext();
    for (const zVariable& b : bindings)
    {
        // A binding carries two things: its handle names the global variable to read, and its
        // integer value is the shader parameter that receives it.
        zShaderState::Param p = (zShaderState::Param)b.GetInt();
        // Looked up on each call, so a value changed since the last update reaches the shader
        // without binding it again.
        const zVariable* var = globals.GetVariable(b.GetHandle());
        if (!var)
        {
            // reported once per name: a frame would repeat it
            static std::set<int> reported;
            // insert reports true only the first time a handle is added. The set is static and
            // keyed by the variable alone, so a missing variable bound to two parameters is
            // reported just for the first one met.
            if (reported.insert(b.GetHandle()).second)
            {
                const char* n = zVariableServer::Instance()->GetVariableName(b.GetHandle());
                z_printf("zRpPass: global variable '%s' for shader parameter '%s' does not exist!\n", Core::QuotedText(n ? n : "?").Get(),
                         Core::QuotedText(zShaderState::ParamToString(p)).Get());
            }
            // The parameter is left as it was in params, and the remaining bindings are still
            // processed.
            continue;
        }
        zShaderArg arg;
        switch (var->GetType())
        {
        case zVariable::Int: arg.SetInt(var->GetInt()); break;
        case zVariable::Float: arg.SetFloat(var->GetFloat()); break;
        case zVariable::Float4:
        {
            const float* f = var->GetFloat4();
            arg.SetVector4(vector4(f[0], f[1], f[2], f[3]));
            break;
        }
        case zVariable::Vector4:
        {
            const float* f = var->GetVector4();
            arg.SetVector4(vector4(f[0], f[1], f[2], f[3]));
            break;
        }
        // The cast is unchecked: an object variable bound to a shader parameter has to hold a
        // zTexture2.
        case zVariable::Object: arg.SetTexture((zTexture2*)var->GetObj()); break;
        case zVariable::Matrix: arg.SetMatrix44(&var->GetMatrix()); break;
        default: z_error("zRpPass: Invalid shader arg datatype!");
        }
        params.SetArg(p, arg);
    }
}
