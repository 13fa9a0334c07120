//------------------------------------------------------------------------------
//  zrpxmlparser.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zrpxmlparser.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zrenderpath2.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/util/z2tixmldocument.h"
#include "engine/util/zstream.h"
#include "engine/variable/zvariableserver.h"
#include "platform/cnumber.h"
#include <cstring>

namespace
{
// a texture resource named by its file, loaded now
zTexture2*
LoadTexture(const char* file)
{
    // NewTexture may hand back a texture that is already loaded, and the IsLoaded test then skips
    // the file read. Both callers pass the result straight on to the render path's KeepTexture.
    zGfxServer2* gfx = zGfxServer2::Instance();
    zTexture2* tex = gfx->NewTexture(file);
    z_assert(tex);
    if (!tex->IsLoaded())
    {
        tex->SetFilename(file);
        if (!tex->Load())
        {
            // The texture is released before the error is raised, because the failed load leaves
            // no caller to take it over.
            tex->Release();
            z_error("zRpXmlParser::ParseGlobalVariable(): could not load texture '%s'!", Core::QuotedText(file).Get());
        }
    }
    return tex;
}
} // namespace

//------------------------------------------------------------------------------
zRpXmlParser::zRpXmlParser() :
    xmlDocument(0),
    renderPath(0)
{
}

// The parser owns the document but not the render path, so just the document is deleted. Deleting
// a null pointer does nothing, which makes this right for a parser that was closed or not opened
// at all.
zRpXmlParser::~zRpXmlParser()
{
    delete this->xmlDocument;
}

//------------------------------------------------------------------------------
bool
zRpXmlParser::OpenXml()
{
    // SetRenderPath has to come first, since the file name is taken from the render path. A
    // document that is still open must go through CloseXml before another is loaded, or its
    // pointer would be overwritten here.
    z_assert(0 == this->xmlDocument);
    z_assert(this->renderPath);
    // The mangled path is kept in a member because ParseShaders opens the same file a second time
    // as a stream.
    this->mangledPath = zFileServer2::Instance()->ManglePath(this->renderPath->GetFilename());
    this->xmlDocument = new Z2TiXmlDocument;
    if (!this->xmlDocument->LoadFile(this->mangledPath))
    {
        // Setting the pointer back to null after the delete keeps IsOpen truthful, lets OpenXml be
        // tried again past its first assert and stops the destructor from deleting twice.
        delete this->xmlDocument;
        this->xmlDocument = 0;
        return false;
    }
    // The root is checked here so that a file of another kind is a plain false to the caller.
    // ParseRenderPath looks the root up again and merely asserts it.
    TiXmlElement* root = this->xmlDocument->FirstChildElement("RenderPath");
    if (!root)
    {
        z_printf("zRpXmlParser: '%s' has no RenderPath element!\n", Core::QuotedText(this->mangledPath.Get()).Get());
        delete this->xmlDocument;
        this->xmlDocument = 0;
        return false;
    }
    const char* name = root->Attribute("name");
    const char* shaderPath = root->Attribute("shaderPath");
    // Attribute gives a null pointer for a missing attribute, so both values get a fallback before
    // they reach the setters.
    this->renderPath->SetName(name ? name : "");
    this->renderPath->SetShaderPath(shaderPath ? shaderPath : "");
    return true;
}

//------------------------------------------------------------------------------
void
zRpXmlParser::CloseXml()
{
    // Elements belong to the document, so no TiXmlElement pointer taken from it may be used after
    // this.
    z_assert(this->xmlDocument);
    delete this->xmlDocument;
    this->xmlDocument = 0;
}

//------------------------------------------------------------------------------
bool
zRpXmlParser::ParseRenderPath()
{
    z_assert(this->xmlDocument);
    TiXmlElement* root = this->xmlDocument->FirstChildElement("RenderPath");
    z_assert(root);
    // Each child is handled as it is met, so an element placed earlier in the file reaches the
    // render path earlier. Element names not listed below are passed over without a message.
    for (TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const char* v = child->Value();
        // ParseShaders takes no element, since it finds its node by path in its own stream.
        if (0 == strcmp(v, "Shaders"))
            this->ParseShaders();
        else if (0 == strcmp(v, "RenderTarget"))
            this->ParseRenderTarget(child);
        else if (0 == strcmp(v, "Float"))
            this->ParseGlobalVariable(child, zVariable::Float);
        else if (0 == strcmp(v, "Float4"))
            this->ParseGlobalVariable(child, zVariable::Vector4);
        else if (0 == strcmp(v, "Int"))
            this->ParseGlobalVariable(child, zVariable::Int);
        else if (0 == strcmp(v, "Texture"))
            this->ParseGlobalVariable(child, zVariable::Object);
        else if (0 == strcmp(v, "Section"))
            this->ParseSection(child);
    }
    // No branch above yields false: broken data is reported through z_error inside the parse
    // methods instead of through this result.
    return true;
}

//------------------------------------------------------------------------------
bool
zRpXmlParser::HasAttr(TiXmlElement* elm, const char* name)
{
    // An attribute that is present but empty counts as present. With width="" this gives true, and
    // GetIntAttr then falls back to its default.
    z_assert(elm && name);
    return 0 != elm->Attribute(name);
}

//------------------------------------------------------------------------------
int
zRpXmlParser::GetIntAttr(TiXmlElement* elm, const char* name, int defaultValue)
{
    z_assert(elm && name);
    int value = 0;
    // TinyXML reports a missing attribute and one of the wrong type with different codes.
    // Comparing with success alone sends both to the default, so "12" gives 12 and "abc" gives
    // defaultValue.
    if (TIXML_SUCCESS == elm->QueryIntAttribute(name, &value))
        return value;
    return defaultValue;
}

//------------------------------------------------------------------------------
float
zRpXmlParser::GetFloatAttr(TiXmlElement* elm, const char* name, float defaultValue)
{
    z_assert(elm && name);
    const char* text = elm->Attribute(name);
    if (!text)
        return defaultValue;
    // in the "C" locale whatever the process runs in
    char* end = 0;
    double d = Platform::StrToDoubleC(text, &end);
    // An end pointer still at the start of the text means that no number was read. What follows a
    // number is not looked at, so "0.5x" gives 0.5.
    if (!end || end == text)
        return defaultValue;
    return (float)d;
}

//------------------------------------------------------------------------------
void
zRpXmlParser::GetFloat4Attr(TiXmlElement* elm, const char* name, const float defaultValue[4], float out[4])
{
    z_assert(elm && name);
    const char* text = elm->Attribute(name);
    // The default is copied before the text is looked at, so out is filled on the early return
    // too. Numbers that are read then replace it from the front.
    memcpy(out, defaultValue, 4 * sizeof(float));
    if (!text || !*text)
        return;
    int n = 0;
    const char* p = text;
    // Blanks split the text, and a run of them counts as one: "1 0.5  0 1" fills out with 1, 0.5,
    // 0 and 1. The loop ends at four numbers, so a fifth is ignored.
    while (*p && n < 4)
    {
        while (' ' == *p)
            p++;
        // Trailing blanks lead here. Without this test they would add an empty piece and count it
        // as a number.
        if (!*p)
            break;
        const char* start = p;
        while (*p && ' ' != *p)
            p++;
        // The piece is copied to get a terminated string that holds one number and nothing of the
        // next.
        std::string piece(start, p - start);
        out[n++] = (float)Platform::StrToDoubleC(piece.c_str(), 0);
    }
    // "0 0 1" stops at n = 3 and is an error, not a vector padded from the default. Text made of
    // blanks alone passes the empty test above and ends here with n = 0.
    if (n < 4)
    {
        z_error("zRpXmlParser: attribute '%s' of element '%s' needs four numbers, not '%s'!", Core::QuotedText(name).Get(), Core::QuotedText(elm->Value()).Get(),
                Core::QuotedText(text).Get());
    }
}

//------------------------------------------------------------------------------
vector4
zRpXmlParser::GetVector4Attr(TiXmlElement* elm, const char* name, const vector4& defaultValue)
{
    float def[4] = { defaultValue.x, defaultValue.y, defaultValue.z, defaultValue.w };
    float out[4];
    GetFloat4Attr(elm, name, def, out);
    return vector4(out[0], out[1], out[2], out[3]);
}

//------------------------------------------------------------------------------
bool
zRpXmlParser::GetBoolAttr(TiXmlElement* elm, const char* name, bool defaultValue)
{
    z_assert(elm && name);
    const char* text = elm->Attribute(name);
    // The default stands for a missing or empty attribute and not for an unknown word. A pass with
    // enabled="1" is therefore disabled although the default there is true, since "1" is not in
    // the list and the comparison is case-sensitive.
    if (!text || !*text)
        return defaultValue;
    static const char* const trueWords[] = { "true", "True", "on", "On", "yes", "Yes" };
    for (const char* w : trueWords)
    {
        if (0 == strcmp(text, w))
            return true;
    }
    return false;
}

//------------------------------------------------------------------------------
const char*
zRpXmlParser::Required(TiXmlElement* elm, const char* name)
{
    const char* v = elm->Attribute(name);
    if (!v)
    {
        // The row number and element name let the author of the XML find the place. Callers use
        // the result without a null test, so they rely on z_error not coming back.
        z_error("zRpXmlParser: element '%s' (line %d) needs the attribute '%s'!", Core::QuotedText(elm->Value()).Get(), elm->Row(), Core::QuotedText(name).Get());
    }
    return v;
}

//------------------------------------------------------------------------------
void
zRpXmlParser::ParseShaders()
{
    zStream stream(this->mangledPath);
    // With fatal errors off, a failed Open comes back as false and is reported below with the name
    // of the file.
    stream.SetFatalErrors(false);
    if (!stream.Open(zStream::Read))
    {
        z_error("Failed to open %s\n", Core::QuotedText(this->mangledPath.Get()).Get());
    }
    // The second step depends on the first, as SetToFirstChild moves from the node that SetToNode
    // found. A missing or childless Shaders node adds no shader and is no error.
    if (stream.SetToNode("/RenderPath/Shaders") && stream.SetToFirstChild())
    {
        do
        {
            // This leaves the loop instead of skipping one entry: if the second of five shaders
            // has no file, the first stays added and the last three are not read.
            if (!stream.HasAttr("name") || !stream.HasAttr("file"))
                break;
            // A new object for each entry keeps values of the previous shader from carrying over.
            zRpShader shader;
            shader.SetName(stream.GetString("name"));
            shader.SetFilename(stream.GetString("file"));
            this->renderPath->AddShader(shader);
        } while (stream.SetToNextChild());
    }
    stream.Close();
}

//------------------------------------------------------------------------------
void
zRpXmlParser::ParseRenderTarget(TiXmlElement* elm)
{
    zRpRenderTarget rt;
    const char* name = elm->Attribute("name");
    rt.SetName(name ? name : "");
    // The format is the one attribute a render target must have; the others have a fallback or are
    // left unset.
    rt.SetFormat(zTexture2::StringToFormat(Required(elm, "format")));
    rt.SetRelSize(GetFloatAttr(elm, "relSize", 1.0f));
    // Width and height are set just when they are written, so a target without them keeps what its
    // constructor gave it and is described by relSize, which defaults to 1.0.
    if (HasAttr(elm, "width"))
        rt.SetWidth(GetIntAttr(elm, "width", 0));
    if (HasAttr(elm, "height"))
        rt.SetHeight(GetIntAttr(elm, "height", 0));
    rt.SetMsaa(GetBoolAttr(elm, "msaa", false));
    if (const char* depth = elm->Attribute("depthTexture"))
        rt.SetDepthTextureName(depth);
    this->renderPath->AddRenderTarget(rt);
}

//------------------------------------------------------------------------------
void
zRpXmlParser::ParseGlobalVariable(TiXmlElement* elm, zVariable::Type type)
{
    const char* name = Required(elm, "name");
    // The variable is stored under a handle looked up by name, and the sequence and pass
    // parameters with a "variable" attribute refer to variables by name as well.
    zVariable::Handle h = zVariableServer::Instance()->GetVariableHandleByName(name);
    switch (type)
    {
    case zVariable::Float: this->renderPath->AddVariable(zVariable(h, GetFloatAttr(elm, "value", 0.0f))); break;
    case zVariable::Vector4:
    {
        // A missing or empty value gives four zeros, in line with the 0.0 and 0 used for Float and
        // Int.
        const float zero[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
        float v[4];
        GetFloat4Attr(elm, "value", zero, v);
        this->renderPath->AddVariable(zVariable(h, v, true));
        break;
    }
    case zVariable::Int: this->renderPath->AddVariable(zVariable(h, GetIntAttr(elm, "value", 0))); break;
    case zVariable::Object:
    {
        // Unlike the numeric types, a texture has no fallback, so its value attribute is required.
        zTexture2* tex = LoadTexture(Required(elm, "value"));
        // The variable stores a bare pointer. KeepTexture leaves the reference with the render
        // path, so the pointer has an owner.
        this->renderPath->KeepTexture(tex);
        this->renderPath->AddVariable(zVariable(h, (void*)tex));
        break;
    }
    // ParseRenderPath passes just the four types handled above. A new element type mapped there
    // needs its own case here, or it ends in this error.
    default: z_error("zRpXmlParser::ParseGlobalVariable(): invalid datatype for variable '%s'!", Core::QuotedText(name).Get());
    }
}

//------------------------------------------------------------------------------
void
zRpXmlParser::ParseSection(TiXmlElement* elm)
{
    zRpSection section;
    const char* name = elm->Attribute("name");
    section.SetName(name ? name : "");
    const char* main = elm->Attribute("mainRenderTarget");
    section.SetMainRenderTarget(main ? main : "");
    // Asking for "Pass" by name skips other children of a section.
    for (TiXmlElement* child = elm->FirstChildElement("Pass"); child; child = child->NextSiblingElement("Pass"))
    {
        this->ParsePass(child, &section);
    }
    // The section is handed over after its passes are in, and in the same way passes, phases and
    // sequences are completed before their parent receives them.
    this->renderPath->AddSection(section);
}

//------------------------------------------------------------------------------
void
zRpXmlParser::ParsePass(TiXmlElement* elm, zRpSection* section)
{
    zRpPass pass;
    // Turns a missing attribute into a string that can be copied, which a null pointer could not
    // be.
    auto text = [elm](const char* n) {
        const char* v = elm->Attribute(n);
        return zString(v ? v : "");
    };
    pass.SetName(text("name"));
    pass.SetShaderAlias(text("shader"));
    pass.SetRenderTargetName(text("renderTarget"));
    pass.SetStatsEnabled(GetBoolAttr(elm, "stats", true));
    // A buffer is cleared because its attribute is present, whatever the value. With clearColor
    // and clearDepth written, the flags are Color | Depth and the stencil is left alone; a
    // clearDepth that does not parse still sets its flag and clears to 1.0.
    int clearFlags = 0;
    if (HasAttr(elm, "clearColor"))
    {
        clearFlags |= zRpPass::Color;
        pass.SetClearColor(GetVector4Attr(elm, "clearColor", vector4(0.0f, 0.0f, 0.0f, 1.0f)));
    }
    if (HasAttr(elm, "clearDepth"))
    {
        clearFlags |= zRpPass::Depth;
        pass.SetClearDepth(GetFloatAttr(elm, "clearDepth", 1.0f));
    }
    if (HasAttr(elm, "clearStencil"))
    {
        clearFlags |= zRpPass::Stencil;
        pass.SetClearStencil(GetIntAttr(elm, "clearStencil", 0));
    }
    pass.SetClearFlags(clearFlags);
    pass.SetDrawFullscreenQuad(GetBoolAttr(elm, "drawQuad", false));
    // The test keeps a null pointer from StringToShadowTechnique, and a pass without the attribute
    // keeps its initial technique.
    if (HasAttr(elm, "drawShadows"))
        pass.SetShadowTechnique(zRpPass::StringToShadowTechnique(elm->Attribute("drawShadows")));
    pass.SetOcclusionQuery(GetBoolAttr(elm, "occlusionQuery", false));
    pass.SetDrawGui(GetBoolAttr(elm, "drawGui", false));
    pass.SetTechnique(text("technique"));
    pass.SetShadowEnabledCondition(GetBoolAttr(elm, "shadowEnabledCondition", false));
    pass.SetEnabled(GetBoolAttr(elm, "enabled", true));

    // Shader parameters and phases may be mixed under a pass, so one loop takes both in document
    // order.
    for (TiXmlElement* child = elm->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const char* v = child->Value();
        if (0 == strcmp(v, "Float"))
            this->ParseShaderState(zShaderArg::Float, child, &pass);
        else if (0 == strcmp(v, "Float4"))
            this->ParseShaderState(zShaderArg::Float4, child, &pass);
        else if (0 == strcmp(v, "Int"))
            this->ParseShaderState(zShaderArg::Int, child, &pass);
        else if (0 == strcmp(v, "Texture"))
            this->ParseShaderState(zShaderArg::Texture, child, &pass);
        else if (0 == strcmp(v, "Phase"))
            this->ParsePhase(child, &pass);
    }
    section->AddPass(pass);
}

//------------------------------------------------------------------------------
zShaderState::Param
zRpXmlParser::ParamOf(TiXmlElement* elm)
{
    const char* name = Required(elm, "name");
    zShaderState::Param p = zShaderState::StringToParam(name);
    // Both ends of the range are tested, as a lookup by name can also yield a negative value.
    if (p < 0 || p >= zShaderState::NumParameters)
    {
        // never let an unknown name index a parameter block
        z_error("zRpXmlParser: '%s' (line %d) is not a shader parameter!", Core::QuotedText(name).Get(), elm->Row());
    }
    return p;
}

//------------------------------------------------------------------------------
zShaderArg
zRpXmlParser::ConstantArg(zShaderArg::Type type, TiXmlElement* elm)
{
    // Callers have checked that "value" is present, so the zeros below serve numeric text that is
    // empty or does not parse. A Float4 with one to three numbers is still fatal through
    // GetFloat4Attr.
    switch (type)
    {
    case zShaderArg::Int: return zShaderArg(GetIntAttr(elm, "value", 0));
    case zShaderArg::Float: return zShaderArg(GetFloatAttr(elm, "value", 0.0f));
    case zShaderArg::Float4: return zShaderArg(GetVector4Attr(elm, "value", vector4(0.0f, 0.0f, 0.0f, 0.0f)));
    case zShaderArg::Texture:
    {
        // the render path holds the reference the argument does not
        zTexture2* tex = LoadTexture(elm->Attribute("value"));
        this->renderPath->KeepTexture(tex);
        return zShaderArg(tex);
    }
    default: z_error("zRpXmlParser::ParseShaderState(): invalid datatype '%s'!", Core::QuotedText(elm->Attribute("name")).Get());
    }
}

//------------------------------------------------------------------------------
// the typed zero a bound parameter holds until its first update
static zShaderArg
DefaultArg(zShaderArg::Type type)
{
    // The argument carries its type as well as its value, so it must match the element even before
    // the variable supplies anything. Texture falls to the default case and gets a null texture,
    // with no file loaded.
    switch (type)
    {
    case zShaderArg::Int: return zShaderArg(0);
    case zShaderArg::Float: return zShaderArg(0.0f);
    case zShaderArg::Float4: return zShaderArg(vector4(0.0f, 0.0f, 0.0f, 0.0f));
    default: return zShaderArg((zTexture2*)0);
    }
}

//------------------------------------------------------------------------------
void
zRpXmlParser::ParseShaderState(zShaderArg::Type type, TiXmlElement* elm, zRpPass* pass)
{
    // The name is checked first, so an unknown parameter is fatal even if the element has neither
    // value nor variable. When both are written, value wins and the variable is ignored.
    zShaderState::Param p = ParamOf(elm);
    bool shared = GetBoolAttr(elm, "shared", false);
    if (HasAttr(elm, "value"))
        pass->AddConstantShaderParam(p, ConstantArg(type, elm), shared);
    else if (HasAttr(elm, "variable"))
        pass->AddVariableShaderParam(elm->Attribute("variable"), p, DefaultArg(type), shared);
}

//------------------------------------------------------------------------------
void
zRpXmlParser::ParseSequenceShaderState(zShaderArg::Type type, TiXmlElement* elm, zRpSequence* sequence)
{
    // Works as ParseShaderState does for a pass, but a sequence has no "shared" attribute.
    zShaderState::Param p = ParamOf(elm);
    if (HasAttr(elm, "value"))
        sequence->AddConstantShaderParam(p, ConstantArg(type, elm));
    else if (HasAttr(elm, "variable"))
        sequence->AddVariableShaderParam(elm->Attribute("variable"), p, DefaultArg(type));
}

//------------------------------------------------------------------------------
void
zRpXmlParser::ParsePhase(TiXmlElement* elm, zRpPass* pass)
{
    zRpPhase phase;
    const char* name = elm->Attribute("name");
    phase.SetName(name ? name : "");
    const char* shader = elm->Attribute("shader");
    phase.SetShaderAlias(shader ? shader : "");
    phase.SetSortingOrder(zRpPhase::StringToSortingOrder(elm->Attribute("sort")));
    phase.SetLightMode(zRpPhase::StringToLightMode(elm->Attribute("lightMode")));
    const char* tech = elm->Attribute("technique");
    phase.SetTechnique(tech ? tech : "");
    // AddSequence appends, so the order in the file is the index order that GetSequence uses.
    for (TiXmlElement* child = elm->FirstChildElement("Sequence"); child;
         child = child->NextSiblingElement("Sequence"))
    {
        this->ParseSequence(child, &phase);
    }
    pass->AddPhase(phase);
}

//------------------------------------------------------------------------------
void
zRpXmlParser::ParseSequence(TiXmlElement* elm, zRpPhase* phase)
{
    zRpSequence seq;
    const char* shader = elm->Attribute("shader");
    seq.SetShaderAlias(shader ? shader : "");
    const char* tech = elm->Attribute("technique");
    seq.SetTechnique(tech ? tech : "");
    // Shader updates are on unless switched off, while the two flags after it are off unless
    // switched on.
    seq.SetShaderUpdatesEnabled(GetBoolAttr(elm, "shaderUpdates", true));
    seq.SetFirstLightAlphaEnabled(GetBoolAttr(elm, "firstLightAlpha", false));
    seq.SetMvpOnly(GetBoolAttr(elm, "mvpOnly", false));
    for (TiXmlElement* child = elm->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const char* v = child->Value();
        if (0 == strcmp(v, "Float"))
            this->ParseSequenceShaderState(zShaderArg::Float, child, &seq);
        else if (0 == strcmp(v, "Float4"))
            this->ParseSequenceShaderState(zShaderArg::Float4, child, &seq);
        else if (0 == strcmp(v, "Int"))
            this->ParseSequenceShaderState(zShaderArg::Int, child, &seq);
        else if (0 == strcmp(v, "Texture"))
            this->ParseSequenceShaderState(zShaderArg::Texture, child, &seq);
    }
    // AddSequence stores a copy, so the sequence must be complete here; a later change to the
    // local object would be lost.
    phase->AddSequence(seq);
}
