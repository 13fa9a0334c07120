//------------------------------------------------------------------------------
//  zmayatoolkitserver.cc
//------------------------------------------------------------------------------
#include "engine/mayatoolkit/zmayatoolkitserver.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/scene/zmaterialnode.h"
#include "engine/scene/zmultilayerednode.h"
#include "engine/scene/zparticleshapenode2.h"
#include "engine/tools/znodelist.h"
#include "foundation/util/textscan.h"
#include "platform/cnumber.h"

namespace
{
void
n_changemayashaderparameter(void* o, zCmd* cmd)
{
    // The strings are read into locals one by one because C++ leaves the evaluation order of call
    // arguments open; reading them inside the call could swap them.
    const char* shader = cmd->In()->GetS();
    const char* kind = cmd->In()->GetS();
    const char* param = cmd->In()->GetS();
    const char* value = cmd->In()->GetS();
    ((zMayaToolkitServer*)o)->ChangeShaderParameter(shader, kind, param, value);
}

void
AddCmds(zClass* cl)
{
    cl->SetSingleInstance(&zMayaToolkitServer::HasInstance);
    cl->BeginCmds();
    cl->AddCmd("v_changemayashaderparameter_ssss", zCmdId("SMSP"), n_changemayashaderparameter);
    cl->EndCmds();
}
} // namespace

zImplementClass("zmayatoolkitserver", zMayaToolkitServer, "zroot", AddCmds)

zMayaToolkitServer* zMayaToolkitServer::Singleton = 0;

namespace
{
// Turns the two initial-rotation settings from degrees into radians: 90 becomes 90 * Pi / 180,
// about 1.5708.
const float Pi = 3.1415927f;

// The form decides which fields of Value get filled: float uses f, int and bool use i, vector uses
// v[0..3], the colour curve v[0..13], and the curve v[0..8] with i as its wave selector. A texture
// fills none, because the command text itself is the value.
enum ValueForm
{
    FormFloat,
    FormInt,
    FormVector,
    FormBool,
    FormCurve,
    FormColorCurve,
    FormTexture,
};

/// one parsed value of the command
struct Value
{
    float f = 0.0f;
    int i = 0;
    // Sized for the longest form, the colour curve with its 14 numbers.
    float v[14] = {};
};

/// the number at the start of the text (blanks skipped), 0 when there is none
float
LeadingFloat(const char* text)
{
    // Trailing text is ignored, so this form never fails: "2.5abc" gives 2.5 and "abc" gives 0.
    return (float)Platform::StrToDoubleC(text, 0);
}

int
LeadingInt(const char* text)
{
    // Base 10 only, stopping at the first other character: "3.7" gives 3 and "0x10" gives 0.
    return (int)strtol(text, 0, 10);
}

/// numbers separated by any of the separators, each a whole number text;
/// false for a token that is not a number
bool
SplitNumbers(const char* text, const char* separators, std::vector<float>& out)
{
    out.clear();
    std::string s(text);
    size_t i = 0;
    // The last token ends at the string's end, which puts i one past the size and ends the loop.
    // Empty text returns true with an empty list, so callers must check the count themselves.
    while (i <= s.size())
    {
        size_t j = s.find_first_of(separators, i);
        if (j == std::string::npos)
        {
            j = s.size();
        }
        // Neighbouring separators enclose an empty token, which is skipped; "1, 2" split at comma
        // and blank therefore gives two numbers.
        if (j > i)
        {
            std::string tok = s.substr(i, j - i);
            char* end = 0;
            double d = Platform::StrToDoubleC(tok.c_str(), &end);
            // The number must use up the whole token: "1.5x" fails here, although LeadingFloat
            // would take it as 1.5.
            if (end == tok.c_str() || *end)
            {
                return false;
            }
            out.push_back((float)d);
        }
        i = j + 1;
    }
    return true;
}

/// parses a value of a form; false when it does not have that form
bool
ParseValue(ValueForm form, const char* text, Value& out)
{
    // Stays empty for the forms that return directly from the switch; the list forms break out of
    // it to reach the copy loop at the end.
    std::vector<float> n;
    switch (form)
    {
        case FormFloat:
            out.f = LeadingFloat(text);
            return true;
        case FormInt:
            out.i = LeadingInt(text);
            return true;
        case FormVector:
            // Commas, blanks and tabs may be mixed, but exactly four numbers must result, as in
            // "1, 0.5, 0, 1".
            if (!SplitNumbers(text, ", \t", n) || (n.size() != 4))
            {
                return false;
            }
            break;
        case FormBool:
        {
            // A negative result means the text is no boolean word; otherwise the lowest bit is the
            // truth value.
            int w = Util::TextScan::BoolWord(text);
            if (w < 0)
            {
                return false;
            }
            out.i = (w & 1);
            return true;
        }
        case FormCurve:
            if (!SplitNumbers(text, " ", n) || (n.size() != 9))
            {
                return false;
            }
            // The ninth number selects the wave and is cut to an integer, so 0.9 becomes 0, which
            // zEnvelopeCurve takes as sine.
            out.i = (int)n[8];
            break;
        case FormColorCurve:
            if (!SplitNumbers(text, " ", n) || (n.size() != 14))
            {
                return false;
            }
            break;
        case FormTexture:
            // Nothing to parse; the caller has to check the path with IsDataTexture.
            return true;
    }
    for (size_t k = 0; k < n.size() && k < 14; k++)
    {
        out.v[k] = n[k];
    }
    return true;
}

//------------------------------------------------------------------------------
// shader parameters by type

ValueForm
ShaderParamForm(zShaderState::Param p, bool& known)
{
    using namespace zShaderState;
    // Assumed true until both the switch and the texture ranges have failed to match.
    known = true;
    switch (p)
    {
        case MatAmbient:
        case MatDiffuse:
        case MatEmissive:
        case MatSpecular:
            return FormVector;
        case MatEmissiveIntensity:
        case MatSpecularIntensity:
        case MatSpecularPower:
        case Scale:
        case BumpScale:
        case FresnelBias:
        case FresnelPower:
        case Intensity0:
        case Intensity1:
        case Intensity2:
        case Intensity3:
        case Amplitude:
        case Frequency:
            return FormFloat;
        case AlphaSrcBlend:
        case AlphaDstBlend:
            return FormInt;
        default:
            break;
    }
    // The range tests depend on the maps of one family having consecutive enum values.
    if (((p >= DiffMap0) && (p <= DiffMap7)) || ((p >= SpecMap0) && (p <= SpecMap3)) ||
        ((p >= EmsvMap0) && (p <= EmsvMap3)) || ((p >= BumpMap0) && (p <= BumpMap3)))
    {
        return FormTexture;
    }
    // "Velocity" has no parameter of its own here
    known = false;
    // The form returned here is only a filler; the caller must look at known before using it.
    return FormFloat;
}

/// the shader parameter name of an id: "os" in front is dropped
std::string
ShaderParamName(const char* id)
{
    // "osDiffMap0" becomes "DiffMap0". The test is case-sensitive, and an id without the prefix
    // passes through whole.
    if (0 == strncmp(id, "os", 2))
    {
        return std::string(id + 2);
    }
    return std::string(id);
}

/// true when the file exists and lies inside the data tree's texture folders
bool
IsDataTexture(const char* name)
{
    zFileServer2* fs = zFileServer2::Instance();
    if (!fs->FileExists(name))
    {
        return false;
    }
    // The error_code overload reports path errors through ec instead of throwing, and a failure
    // counts as not being a data texture.
    std::error_code ec;
    // The canonical form resolves ".." and symbolic links, so the comparison below sees where the
    // file really lies and not how the name was spelled.
    std::filesystem::path file = std::filesystem::weakly_canonical(fs->ManglePath(name).Get(), ec);
    if (ec)
    {
        return false;
    }
    for (const char* dir : { "textures:", "tex:" })
    {
        std::filesystem::path root = std::filesystem::weakly_canonical(fs->ManglePath(dir).Get(), ec);
        // A folder that can't be resolved is passed over, and the other one may still match.
        if (ec || root.empty())
        {
            continue;
        }
        auto r = root.begin();
        auto f = file.begin();
        bool inside = true;
        for (; r != root.end(); ++r, ++f)
        {
            if (r->empty())
            {
                continue;
            }
            // Whole path components are compared, not characters, so a folder "textures_old"
            // doesn't count as being inside "textures". A file path that runs out before the root
            // does is outside as well.
            if ((f == file.end()) || (*r != *f))
            {
                inside = false;
                break;
            }
        }
        // At least one component must remain below the root; the folder itself is not accepted.
        if (inside && (f != file.end()))
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
// particle settings

typedef void (*ParticleSetter)(zParticleShapeNode2* node, const Value& v);

// Ties a command id to the form its text must have and to the function that stores the result. The
// setter may read only those Value fields that the row's form fills, so form and setter have to be
// changed together.
struct ParticleRow
{
    const char* id;
    ValueForm form;
    ParticleSetter set;
};

// The curve index is a template argument so that each curve has its own plain function fitting
// ParticleSetter, which has no room for an index.
template<int CURVE>
void
SetCurve(zParticleShapeNode2* node, const Value& v)
{
    zEnvelopeCurve c;
    // The text order is four values, two key positions, frequency, amplitude and wave. "0 1 1 0
    // 0.2 0.8 0 0 0" rises to 1 at position 0.2, holds until 0.8 and falls to 0 at the end, with
    // no wave because the amplitude is 0.
    c.SetParameters(v.v[0], v.v[1], v.v[2], v.v[3], v.v[4], v.v[5], v.v[6], v.v[7], v.i);
    node->SetCurve(CURVE, c);
}

// Shorthand for the setters below, which assign directly to fields of the node's particle core; it
// is undefined again after the table.
#define CORE(node) (node)->GetParticleCore()
typedef zParticle2Emitter E;
// Ids are matched literally, so the "os" prefix is part of the name here and is not dropped as it
// is for shader parameters. A new setting needs only a new row.
const ParticleRow ParticleRows[] = {
    { "ParticleGravity", FormFloat, [](zParticleShapeNode2* n, const Value& v) { CORE(n).gravity = v.f; } },
    { "ActivityDistance", FormFloat, [](zParticleShapeNode2* n, const Value& v) { CORE(n).activityDistance = v.f; } },
    { "ParticleStretch", FormFloat, [](zParticleShapeNode2* n, const Value& v) { CORE(n).particleStretch = v.f; } },
    { "StretchDetail", FormInt, [](zParticleShapeNode2* n, const Value& v) { CORE(n).stretchDetail = v.i; } },
    { "ParticleStartVelocityRandomize", FormFloat,
      [](zParticleShapeNode2* n, const Value& v) { CORE(n).particleVelocityRandomize = v.f; } },
    { "ParticleInitialRotationMin", FormFloat,
      [](zParticleShapeNode2* n, const Value& v) { CORE(n).startRotationMin = v.f * Pi / 180.0f; } },
    { "ParticleInitialRotationMax", FormFloat,
      [](zParticleShapeNode2* n, const Value& v) { CORE(n).startRotationMax = v.f * Pi / 180.0f; } },
    { "ParticleRotationRandomize", FormFloat,
      [](zParticleShapeNode2* n, const Value& v) { CORE(n).particleRotationRandomize = v.f; } },
    { "ParticleSizeRandomize", FormFloat,
      [](zParticleShapeNode2* n, const Value& v) { CORE(n).particleSizeRandomize = v.f; } },
    { "osEmissionFrequency", FormCurve, SetCurve<E::EmissionFrequency> },
    { "osParticleLifeTime", FormCurve, SetCurve<E::ParticleLifeTime> },
    { "osParticleStartVelocity", FormCurve, SetCurve<E::ParticleStartVelocity> },
    { "osParticleSpreadMax", FormCurve, SetCurve<E::ParticleSpreadMax> },
    { "osParticleSpreadMin", FormCurve, SetCurve<E::ParticleSpreadMin> },
    { "osParticleRotationVelocity", FormCurve, SetCurve<E::ParticleRotationVelocity> },
    { "osParticleSize", FormCurve, SetCurve<E::ParticleSize> },
    { "osParticleAlpha", FormCurve, SetCurve<E::ParticleAlpha> },
    { "osParticleAirResistance", FormCurve, SetCurve<E::ParticleAirResistance> },
    { "osParticleVelocityFactor", FormCurve, SetCurve<E::ParticleVelocityFactor> },
    { "osParticleMass", FormCurve, SetCurve<E::ParticleMass> },
    { "osTimeManipulator", FormCurve, SetCurve<E::TimeManipulator> },
    { "TileTexture", FormBool, [](zParticleShapeNode2* n, const Value& v) { CORE(n).tileTexture = v.i; } },
    { "StretchToStart", FormBool, [](zParticleShapeNode2* n, const Value& v) { CORE(n).stretchToStart = (0 != v.i); } },
    { "ViewAngleFade", FormBool, [](zParticleShapeNode2* n, const Value& v) { CORE(n).viewAngleFade = (0 != v.i); } },
    { "RenderOldestFirst", FormBool,
      [](zParticleShapeNode2* n, const Value& v) { CORE(n).renderOldestFirst = (0 != v.i); } },
    { "RandomRotDir", FormBool, [](zParticleShapeNode2* n, const Value& v) { CORE(n).randomRotDir = (0 != v.i); } },
    { "osParticleColor", FormColorCurve,
      [](zParticleShapeNode2* n, const Value& v) {
          zVector3EnvelopeCurve c;
          // Numbers 0..11 are four colours of three components each, and 12 and 13 are the key
          // positions of the two inner colours.
          c.SetParameters(vector3(v.v[0], v.v[1], v.v[2]), vector3(v.v[3], v.v[4], v.v[5]),
                          vector3(v.v[6], v.v[7], v.v[8]), vector3(v.v[9], v.v[10], v.v[11]), v.v[12], v.v[13]);
          n->SetRGBCurve(c);
      } },
    { "Loop", FormBool, [](zParticleShapeNode2* n, const Value& v) { CORE(n).loop = (0 != v.i); } },
    { "EmissionDuration", FormFloat, [](zParticleShapeNode2* n, const Value& v) { CORE(n).emissionDuration = v.f; } },
    { "PrecalcTime", FormFloat, [](zParticleShapeNode2* n, const Value& v) { CORE(n).precalcTime = v.f; } },
    { "ParticleStartDelay", FormFloat, [](zParticleShapeNode2* n, const Value& v) { CORE(n).startDelay = v.f; } },
    { "osEmitterPositionDependance", FormCurve, SetCurve<E::EmitterVelocityInfluence> },
};
#undef CORE

// Linear search by exact, case-sensitive name. Null means an unknown id, which the caller does not
// reject but carries along as a change without effect.
const ParticleRow*
FindParticleRow(const char* id)
{
    for (const ParticleRow& r : ParticleRows)
    {
        if (0 == strcmp(r.id, id))
        {
            return &r;
        }
    }
    return 0;
}

/// what one command does, worked out once before the nodes are visited
struct Change
{
    // False stands for the "particle2" kind, since any other kind returns before the nodes are
    // visited.
    bool common = false;
    // common: a shader parameter of a known type, and/or the uv-stretch rule
    zShaderState::Param param = zShaderState::InvalidParameter;
    // Means something only while hasParam is true.
    ValueForm paramForm = FormFloat;
    bool hasParam = false;
    // -1 means that the command names no UV-stretch layer.
    int uvLayer = -1;
    // particle2
    const ParticleRow* row = 0;
    // Kept apart from uvValue because the same text may be parsed twice, once in the parameter's
    // form and once as the stretch factor.
    Value value;
    Value uvValue;
};

// Only prints, so the caller must return right after it. Both texts come from the command and go
// through QuotedText before they are printed.
void
Reject(const char* paramId, const char* value, const char* why)
{
    z_printf("zMayaToolkitServer: value '%s' for '%s' %s; nothing changed\n", Core::QuotedText(value).Get(), Core::QuotedText(paramId).Get(), why);
}
} // namespace

//------------------------------------------------------------------------------
zMayaToolkitServer::zMayaToolkitServer() :
    isOpen(false),
    materialNodeClass(0),
    multiLayeredNodeClass(0),
    particleNodeClass(0)
{
    // Only one server may exist at a time, and the kernel server must already be there for the
    // lookups. The class pointers are fetched once here; ChangeShaderParameter tests each for null
    // before using it, so a class that wasn't found just excludes its nodes.
    z_assert2(0 == Singleton, "0 == Singleton");
    Singleton = this;
    zKernelServer* ks = zKernelServer::Instance();
    this->materialNodeClass = ks->FindClass("zmaterialnode");
    this->multiLayeredNodeClass = ks->FindClass("zmultilayerednode");
    this->particleNodeClass = ks->FindClass("zparticleshapenode2");
}

//------------------------------------------------------------------------------
zMayaToolkitServer::~zMayaToolkitServer()
{
    z_assert2(Singleton, "Singleton");
    // Makes HasInstance return false again and lets a new server be constructed.
    Singleton = 0;
}

//------------------------------------------------------------------------------
zMayaToolkitServer*
zMayaToolkitServer::Instance()
{
    z_assert2(0 != Singleton, "0 != Singleton");
    return Singleton;
}

//------------------------------------------------------------------------------
void
zMayaToolkitServer::Open()
{
    // Open and Close must alternate, as opening twice or closing a closed server asserts. The flag
    // only records the state; ChangeShaderParameter does not consult it.
    z_assert2(!this->isOpen, "!this->isOpen");
    this->isOpen = true;
}

//------------------------------------------------------------------------------
void
zMayaToolkitServer::Close()
{
    z_assert2(this->isOpen, "this->isOpen");
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
zMayaToolkitServer::ChangeShaderParameter(const char* shaderName, const char* kind, const char* paramId,
                                          const char* value)
{
    // Null arguments become empty strings, so the string functions below can take them without
    // further tests.
    shaderName = shaderName ? shaderName : "";
    kind = kind ? kind : "";
    paramId = paramId ? paramId : "";
    value = value ? value : "";
    z_printf("zMayaToolkitServer: received command %s %s\n", Core::QuotedText(paramId).Get(), Core::QuotedText(value).Get());

    // Everything is parsed and checked into this record before the first node is touched. A
    // refused value therefore can't leave some nodes changed and others not.
    Change change;
    if (0 == strcmp(kind, "common"))
    {
        // Needed because the number forms accept empty text as 0, which would otherwise set the
        // parameter to zero.
        if (!paramId[0] || !value[0])
        {
            Reject(paramId, value, "is empty");
            return;
        }
        change.common = true;
        std::string name = ShaderParamName(paramId);
        change.param = zShaderState::StringToParam(name.c_str());
        bool known = false;
        if (change.param != zShaderState::InvalidParameter)
        {
            change.paramForm = ShaderParamForm(change.param, known);
        }
        // A parameter without a known type is not refused. It may still be a UV-stretch id, and if
        // it is neither, the walk below changes nothing.
        if (known)
        {
            if (!ParseValue(change.paramForm, value, change.value))
            {
                Reject(paramId, value, "is not of the parameter's form");
                return;
            }
            // ParseValue accepts any text for a texture, so this is the check that decides.
            if ((FormTexture == change.paramForm) && !IsDataTexture(value))
            {
                Reject(paramId, value, "is no texture file of the data tree");
                return;
            }
            change.hasParam = true;
        }
        const char* uv = strstr(paramId, "osUVStretch");
        if (uv)
        {
            // "osUVStretch" is 11 characters long, so in "osUVStretch3" the digits start at offset
            // 11 and give layer 3.
            const char* digits = paramId + 11;
            char* end = 0;
            long layer = (strlen(paramId) > 11) ? strtol(digits, &end, 10) : -1;
            // An id that ends after the prefix gets layer -1. One followed by a non-digit makes
            // strtol return 0 without moving end, and only the end test tells that from a real
            // layer 0.
            if ((layer < 0) || (layer > 7) || (end == digits))
            {
                Reject(paramId, value, "names no UV-stretch layer 0..7");
                return;
            }
            change.uvLayer = (int)layer;
            // The result can be ignored because the float form always succeeds.
            ParseValue(FormFloat, value, change.uvValue);
        }
    }
    else if (0 == strcmp(kind, "particle2"))
    {
        change.row = FindParticleRow(paramId);
        // An unknown id passes with a null row; only a known setting with badly formed text is
        // refused.
        if (change.row && !ParseValue(change.row->form, value, change.value))
        {
            Reject(paramId, value, "is not of the parameter's form");
            return;
        }
    }
    else
    {
        // Any other kind is dropped after the message at the top, without a further one.
        return;
    }
    if (!zNodeList::HasInstance())
    {
        return;
    }

    // depth first, parent before children, over every entry
    zNodeList* list = zNodeList::Instance();
    std::vector<zRoot*> stack;
    // Pushed last to first, so entry 0 lies on top and is visited first. Testing e before
    // decrementing it keeps the unsigned counter from wrapping inside the loop.
    for (unsigned int e = list->GetNumElements(); e-- > 0;)
    {
        stack.push_back(list->GetNodeAt(e));
    }
    while (!stack.empty())
    {
        zRoot* node = stack.back();
        stack.pop_back();
        // The children go on the stack before the node is filtered, so each continue below skips
        // this node only and not its subtree. They are collected first and then pushed in reverse,
        // which makes the first child the next one visited.
        std::vector<zRoot*> children;
        for (zRoot* c = node->GetHead(); c; c = c->GetSucc())
        {
            children.push_back(c);
        }
        for (size_t k = children.size(); k-- > 0;)
        {
            stack.push_back(children[k]);
        }
        // The cast below is valid only after this class test.
        if (!this->materialNodeClass || !node->IsA(this->materialNodeClass))
        {
            continue;
        }
        zMaterialNode* mat = (zMaterialNode*)node;
        const char* mayaName = mat->GetMayaShaderName();
        // A node without a tool shader name compares as empty, so an empty shader name in the
        // command matches such nodes.
        if (0 != strcmp(mayaName ? mayaName : "", shaderName))
        {
            continue;
        }
        if (change.common)
        {
            // The command changes parameters a node already has and adds none. A texture also
            // counts as held when the node has a texture for that slot. A node that doesn't hold
            // the parameter can still take the UV stretch, provided it is a multilayered node.
            bool holds = change.hasParam &&
                         (mat->HasParam(change.param) ||
                          ((FormTexture == change.paramForm) && (0 != mat->GetTexture(change.param))));
            if (holds)
            {
                switch (change.paramForm)
                {
                    case FormVector:
                        mat->SetVector(change.param, vector4(change.value.v[0], change.value.v[1], change.value.v[2],
                                                             change.value.v[3]));
                        break;
                    case FormFloat:
                        mat->SetFloat(change.param, change.value.f);
                        break;
                    case FormInt:
                        mat->SetInt(change.param, change.value.i);
                        break;
                    case FormTexture:
                    {
                        // Read before SetTexture so that the reload depends on the node's state
                        // before the change; a node whose resources weren't valid gets no
                        // LoadResources here.
                        bool loaded = mat->AreResourcesValid();
                        mat->SetTexture(change.param, value);
                        if (loaded)
                        {
                            mat->LoadResources();
                        }
                        break;
                    }
                    // The bool and curve forms belong to particle settings; ShaderParamForm never
                    // returns them.
                    default:
                        break;
                }
            }
            else if ((change.uvLayer >= 0) && this->multiLayeredNodeClass && node->IsA(this->multiLayeredNodeClass))
            {
                ((zMultiLayeredNode*)node)->SetUVStretch(change.uvLayer, change.uvValue.f);
            }
        }
        else
        {
            // Printed for every material node with the right shader name, even if the id is
            // unknown or the node is no particle node, so the message alone doesn't prove a
            // change.
            z_printf("zMayaToolkitServer: set particle2 parameter '%s' to '%s' on node '%s'\n", Core::QuotedText(paramId).Get(), Core::QuotedText(value).Get(),
                     Core::QuotedText(node->GetName()).Get());
            if (change.row && this->particleNodeClass && node->IsA(this->particleNodeClass))
            {
                // The setter writes to particle node fields without a test of its own and relies
                // on the class test above.
                change.row->set((zParticleShapeNode2*)node, change.value);
            }
        }
    }
}
