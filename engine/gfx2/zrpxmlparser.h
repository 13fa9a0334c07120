#pragma once
//------------------------------------------------------------------------------
/**
    @class zRpXmlParser

    Reads a render-path XML file into its zRenderPath2. OpenXml loads the
    document and takes the root's name and shaderPath; ParseRenderPath
    walks the root's children in document order: Shaders (read again
    through the XML stream at "/RenderPath/Shaders", stopping at the first
    entry without name or file), RenderTarget, the global variables Float,
    Float4, Int and Texture, and Section with its Pass, Phase and Sequence
    elements. Shaders, render targets and variables are made as they are
    read; sections are only built.

    Attribute values: bools are true for "true", "True", "on", "On", "yes"
    and "Yes" only; numbers that are missing or do not parse give the
    default; four floats need four numbers. Broken data stops the program
    with a message naming the element.
*/
#include "engine/gfx2/zshaderarg.h"
#include "engine/gfx2/zshaderstate.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zstring.h"
#include "engine/variable/zvariable.h"

class TiXmlElement;
class Z2TiXmlDocument;
class zRenderPath2;
class zRpPass;
class zRpPhase;
class zRpSection;
class zRpSequence;

class zRpXmlParser
{
public:
    zRpXmlParser();
    ~zRpXmlParser();
    zRpXmlParser(const zRpXmlParser&) = delete;
    zRpXmlParser& operator=(const zRpXmlParser&) = delete;

    void SetRenderPath(zRenderPath2* rp) { this->renderPath = rp; }
    /// loads the document; false when it does not load or has no RenderPath root
    bool OpenXml();
    void CloseXml();
    bool IsOpen() const { return 0 != this->xmlDocument; }
    /// builds the render path from the loaded document
    bool ParseRenderPath();

    static bool HasAttr(TiXmlElement* elm, const char* name);
    static int GetIntAttr(TiXmlElement* elm, const char* name, int defaultValue);
    static float GetFloatAttr(TiXmlElement* elm, const char* name, float defaultValue);
    /// four numbers; fewer is fatal, a missing or empty attribute gives the default
    static vector4 GetVector4Attr(TiXmlElement* elm, const char* name, const vector4& defaultValue);
    static void GetFloat4Attr(TiXmlElement* elm, const char* name, const float defaultValue[4], float out[4]);
    static bool GetBoolAttr(TiXmlElement* elm, const char* name, bool defaultValue);

private:
    void ParseShaders();
    void ParseRenderTarget(TiXmlElement* elm);
    void ParseGlobalVariable(TiXmlElement* elm, zVariable::Type type);
    void ParseSection(TiXmlElement* elm);
    void ParsePass(TiXmlElement* elm, zRpSection* section);
    void ParseShaderState(zShaderArg::Type type, TiXmlElement* elm, zRpPass* pass);
    void ParsePhase(TiXmlElement* elm, zRpPass* pass);
    void ParseSequence(TiXmlElement* elm, zRpPhase* phase);
    void ParseSequenceShaderState(zShaderArg::Type type, TiXmlElement* elm, zRpSequence* sequence);
    /// the shader parameter named by the element; unknown names are fatal
    static zShaderState::Param ParamOf(TiXmlElement* elm);
    /// the constant argument of a shader state's value attribute
    zShaderArg ConstantArg(zShaderArg::Type type, TiXmlElement* elm);
    /// a text attribute that must be there
    static const char* Required(TiXmlElement* elm, const char* name);

    Z2TiXmlDocument* xmlDocument;
    zRenderPath2* renderPath;
    zString mangledPath;
};
