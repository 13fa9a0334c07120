//------------------------------------------------------------------------------
//  zambiencebubblehandler.cc
//------------------------------------------------------------------------------
#include "engine/tools/zambiencebubblehandler.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include "engine/gfx2/zfogserver.h"
#include "engine/kernel/zautoref.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/mathlib/matrix44.h"
#include "engine/scene/zlightnode.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/z2tixmldocument.h"
#include "engine/variable/zvariableserver.h"
#include "platform/cnumber.h"

// Chooses one lighting and fog preset from the level files found in the work folder and pushes its
// values into engine-wide state. The handler keeps a sorted, never empty path list with an index
// and a current path that move together. Stepping ends in ApplyCurrentBubble, which builds a
// temporary zAmbienceBubble and calls Load. Load runs Parse, which reads XML into a local copy and
// commits it only on full success, then Apply, which writes to the variable server, the fog server
// and two light nodes. Collecting must come before choosing, so the constructor does it.
zAmbienceBubbleHandler* zAmbienceBubbleHandler::Singleton = 0;

namespace
{
const char* const WorkDir = "proj:work/";
// Lacks the ".xml" ending that CollectBubbles searches for, so this entry cannot be confused with
// a file found there.
const char* const NoBubbles = "proj:work/no_ambience_bubbles_avialable";
const char* const StdLightPath = "/usr/scene/default/stdlight";
const char* const StdLightNodePath = "/usr/scene/default/stdlight/l";

zString
Mangle(const zString& path)
{
    // Paths are compared as text in this file, so a path handed in from outside goes through here
    // before it is matched against the collected ones.
    return zFileServer2::Instance()->ManglePath(path);
}

/// numbers of a text split at ", \t", converted like atof
std::vector<float>
Numbers(const char* text)
{
    std::vector<float> out;
    // A null text becomes an empty string and so yields an empty vector, which the callers' size
    // checks then refuse.
    std::string s(text ? text : "");
    size_t i = 0;
    while (i < s.size())
    {
        size_t j = s.find_first_of(", \t", i);
        if (j == std::string::npos)
        {
            j = s.size();
        }
        // Skips the empty piece between neighbouring separators. For "1, 0.5" the comma at 1 ends
        // the first piece, the blank at 2 gives an empty one (i = j = 2), and the rest from 3
        // gives 0.5: two numbers, not three.
        if (j > i)
        {
            out.push_back((float)Platform::StrToDoubleC(s.substr(i, j - i).c_str(), 0));
        }
        // Steps past the separator. After the last piece j is the text's length, so i ends up
        // beyond it and the loop stops.
        i = j + 1;
    }
    return out;
}

// How Parse converts a row's text: Float is one number written to a float, Color is exactly four
// numbers written to a vector4.
enum RowType
{
    Float,
    Color,
};

// Ties an attribute name in the level file to the place of its value inside
// zAmbienceBubble::Values, so that Parse needs no branch per parameter.
struct Row
{
    const char* name;
    RowType type;
    size_t offset;
};

// The type given here must agree with the member's real type, because Parse casts the address by
// it alone: Color on a float member would write a whole vector4 over its neighbours.
#define BUBBLE_ROW(name, type, member) { name, type, offsetof(zAmbienceBubble::Values, member) }
// Names are matched exactly, including case. To add a parameter, give Values a member with a
// default, add a row here and write the value out in Apply; a row alone only gets it parsed.
const Row Rows[] = {
    BUBBLE_ROW("Saturation", Float, saturation),
    BUBBLE_ROW("Balance", Color, balance),
    BUBBLE_ROW("BloomScale", Float, bloomScale),
    BUBBLE_ROW("BloomColor", Color, bloomColor),
    BUBBLE_ROW("BrightPassThreshold", Float, brightPassThreshold),
    BUBBLE_ROW("SkyBloomScale", Float, skyBloomScale),
    BUBBLE_ROW("SkyBloomFade", Float, skyBloomFade),
    BUBBLE_ROW("SkyBrightPassThreshold", Float, skyBrightPassThreshold),
    BUBBLE_ROW("FogColor", Color, fogColor),
    BUBBLE_ROW("FogIntensity", Float, fogIntensity),
    BUBBLE_ROW("FogHeight", Float, fogHeight),
    BUBBLE_ROW("FogNearDist", Float, fogNearDist),
    BUBBLE_ROW("FogFarDist", Float, fogFarDist),
    BUBBLE_ROW("PrimFogColor", Color, primFogColor),
    BUBBLE_ROW("PrimFogIntensity", Float, primFogIntensity),
    BUBBLE_ROW("PrimFogHeight", Float, primFogHeight),
    BUBBLE_ROW("PrimFogNearDist", Float, primFogNearDist),
    BUBBLE_ROW("PrimFogFarDist", Float, primFogFarDist),
    BUBBLE_ROW("FogConeAngle", Float, fogConeAngle),
    BUBBLE_ROW("FocusDist", Float, focusDist),
    BUBBLE_ROW("FocusLength", Float, focusLength),
    BUBBLE_ROW("LightColor", Color, lightColor),
    BUBBLE_ROW("LightOppositeColor", Color, lightOppositeColor),
    BUBBLE_ROW("LightIntensity", Float, lightIntensity),
    BUBBLE_ROW("LightAmbient", Color, lightAmbient),
    BUBBLE_ROW("BackLightFactor", Float, backLightFactor),
    BUBBLE_ROW("LightShadowIntensity", Float, lightShadowIntensity),
};
#undef BUBBLE_ROW

/// an attribute the reader needs; null with a message naming file and element when missing
const char*
Need(const TiXmlElement* e, const char* attr, const zString& file)
{
    // Only a missing attribute counts as an error here; an attribute that is present but empty is
    // returned as it is and judged by the caller.
    const char* v = e->Attribute(attr);
    if (0 == v)
    {
        z_printf("zAmbienceBubble: '%s': element '%s' (line %d) has no attribute '%s'!\n", Core::QuotedText(file.Get()).Get(), Core::QuotedText(e->Value()).Get(),
                 e->Row(), Core::QuotedText(attr).Get());
    }
    return v;
}

/// the bubble element: the first GameObject of category "AmbienceBubble" and
/// template "Default" in Level/Group[Objects]/Group[AmbienceBubble]; null
/// when there is none, and 'broken' set (with a message) for a visited
/// element without the attribute it is read for
const TiXmlElement*
FindBubbleElement(const TiXmlDocument& doc, const zString& file, bool& broken)
{
    // Null is returned both for "no bubble" and for "unreadable element", so this flag is what
    // lets Parse tell the two apart.
    broken = false;
    const TiXmlElement* level = doc.RootElement();
    // A document with another root element is treated as holding no bubble, not as broken.
    if ((0 == level) || (0 != strcmp(level->Value(), "Level")))
    {
        return 0;
    }
    for (const TiXmlElement* g = level->FirstChildElement("Group"); g; g = g->NextSiblingElement("Group"))
    {
        const char* name = Need(g, "name", file);
        if (!name)
        {
            // A nameless group ends the whole search, even if a later group holds a usable bubble.
            // The same holds for the attributes checked further in.
            broken = true;
            return 0;
        }
        if (0 != strcmp(name, "Objects"))
        {
            // Only leaves this group; if several groups are named "Objects", each is searched in
            // file order until a bubble turns up.
            continue;
        }
        for (const TiXmlElement* b = g->FirstChildElement("Group"); b; b = b->NextSiblingElement("Group"))
        {
            const char* bname = Need(b, "name", file);
            if (!bname)
            {
                broken = true;
                return 0;
            }
            if (0 != strcmp(bname, "AmbienceBubble"))
            {
                continue;
            }
            for (const TiXmlElement* o = b->FirstChildElement("GameObject"); o; o = o->NextSiblingElement("GameObject"))
            {
                const char* category = Need(o, "category", file);
                if (!category)
                {
                    broken = true;
                    return 0;
                }
                if (0 != strcmp(category, "AmbienceBubble"))
                {
                    continue;
                }
                // Asked for after the category matched, so objects of other categories may lack a
                // template without breaking the file.
                const char* templ = Need(o, "template", file);
                if (!templ)
                {
                    broken = true;
                    return 0;
                }
                if (0 == strcmp(templ, "Default"))
                {
                    // Elements after the first match are not visited, so missing attributes there
                    // go unnoticed and further default bubbles are ignored.
                    return o;
                }
            }
        }
    }
    return 0;
}
} // namespace

//------------------------------------------------------------------------------
zAmbienceBubbleHandler::zAmbienceBubbleHandler() :
    currBubbleArrayPos(0)
{
    // A second handler would take over the shared pointer, and the destructor of either one would
    // then clear it for both.
    z_assert2(0 == Singleton, "zAmbienceBubbleHandler::Singleton == 0");
    Singleton = this;
    this->CollectBubbles();
}

//------------------------------------------------------------------------------
zAmbienceBubbleHandler::~zAmbienceBubbleHandler()
{
    // The next call of Instance after this builds a new handler and collects the files again.
    Singleton = 0;
}

//------------------------------------------------------------------------------
zAmbienceBubbleHandler*
zAmbienceBubbleHandler::Instance()
{
    if (0 == Singleton)
    {
        // The result needs no assignment, since the constructor stores itself in Singleton; the
        // assert below checks that it did.
        new zAmbienceBubbleHandler;
    }
    z_assert2(0 != Singleton, "0 != zAmbienceBubbleHandler::Singleton");
    return Singleton;
}

//------------------------------------------------------------------------------
void
zAmbienceBubbleHandler::CollectBubbles()
{
    this->ambBubblePaths.clear();
    Util::Array<zString> files = zFileServer2::Instance()->ListMatchingFiles(WorkDir, "*.xml");
    for (int i = 0; i < files.Size(); i++)
    {
        this->ambBubblePaths.push_back(files[i]);
    }
    // Sorting makes the index order, and with it the first and default bubble, independent of the
    // order in which the files are listed. The comparison is by byte value, so "B.xml" comes
    // before "a.xml".
    std::sort(this->ambBubblePaths.begin(), this->ambBubblePaths.end(),
              [](const zString& a, const zString& b) { return strcmp(a.Get(), b.Get()) < 0; });
    // Keeps the list from ever being empty after collecting: the code below and SetDefaultBubble
    // read entry 0 without a check, and stepping wraps on the size.
    if (this->ambBubblePaths.empty())
    {
        this->ambBubblePaths.push_back(Mangle(NoBubbles));
    }
    // Collecting again drops an earlier choice of current and default bubble, as both go back to
    // entry 0.
    this->currBubbleArrayPos = 0;
    this->defaultBubblePath = this->ambBubblePaths[0];
    this->currentBubblePath = this->defaultBubblePath;
}

//------------------------------------------------------------------------------
const zString&
zAmbienceBubbleHandler::GetCurrentBubblePath() const
{
    z_assert2(this->currentBubblePath.IsValid(), "!this->currentBubblePath.IsEmpty()");
    return this->currentBubblePath;
}

//------------------------------------------------------------------------------
bool
zAmbienceBubbleHandler::SetCurrentBubble(const zString& path)
{
    zString mangled = Mangle(path);
    for (size_t i = 0; i < this->ambBubblePaths.size(); i++)
    {
        if (this->ambBubblePaths[i] == mangled)
        {
            // Index and path must change together, because NextBubble and PreviousBubble step from
            // the index while ApplyCurrentBubble loads the path.
            this->currBubbleArrayPos = (int)i;
            this->currentBubblePath = this->ambBubblePaths[i];
            return true;
        }
    }
    z_printf("zAmbienceBubbleHandler: '%s' was not in \"%s\" when the bubbles were collected; not chosen!\n",
             Core::QuotedText(mangled.Get()).Get(), WorkDir);
    return false;
}

//------------------------------------------------------------------------------
void
zAmbienceBubbleHandler::SetDefaultBubble(const zString& path)
{
    zString mangled = Mangle(path);
    for (const zString& p : this->ambBubblePaths)
    {
        if (p == mangled)
        {
            this->defaultBubblePath = p;
            return;
        }
    }
    // Unlike SetCurrentBubble, an unknown path replaces the earlier default with the first entry,
    // and no message is printed.
    this->defaultBubblePath = this->ambBubblePaths[0];
}

//------------------------------------------------------------------------------
void
zAmbienceBubbleHandler::NextBubble()
{
    z_assert2(!this->ambBubblePaths.empty(), "!ambBubblePaths.IsEmpty()");
    this->currBubbleArrayPos++;
    // With three bubbles, stepping from index 2 gives 3 and wraps to 0. With one bubble the index
    // returns to 0 and the same file is loaded again.
    if (this->currBubbleArrayPos >= (int)this->ambBubblePaths.size())
    {
        this->currBubbleArrayPos = 0;
    }
    this->currentBubblePath = this->ambBubblePaths[(size_t)this->currBubbleArrayPos];
    this->ApplyCurrentBubble();
}

//------------------------------------------------------------------------------
void
zAmbienceBubbleHandler::PreviousBubble()
{
    z_assert2(!this->ambBubblePaths.empty(), "!ambBubblePaths.IsEmpty()");
    this->currBubbleArrayPos--;
    // Tested after the decrement, which works because the index is signed: from 0 it becomes -1
    // and wraps to the last entry, 2 of three.
    if (this->currBubbleArrayPos < 0)
    {
        this->currBubbleArrayPos = (int)this->ambBubblePaths.size() - 1;
    }
    this->currentBubblePath = this->ambBubblePaths[(size_t)this->currBubbleArrayPos];
    this->ApplyCurrentBubble();
}

//------------------------------------------------------------------------------
void
zAmbienceBubbleHandler::ApplyCurrentBubble()
{
    // A fresh object starts from the default values, so nothing of the bubble applied before leaks
    // into parameters this file does not name. If loading fails, the engine keeps its earlier
    // settings although index and path have already moved.
    zAmbienceBubble bubble;
    bubble.Load(this->GetCurrentBubblePath());
}

//------------------------------------------------------------------------------
void
zAmbienceBubbleHandler::ResetToDefaultBubble()
{
    // The default is taken from the collected entries, so it is looked up among them again to
    // bring the index along with the path.
    this->SetCurrentBubble(this->defaultBubblePath);
    this->ApplyCurrentBubble();
}

//------------------------------------------------------------------------------
zAmbienceBubble::zAmbienceBubble()
{
}

//------------------------------------------------------------------------------
bool
zAmbienceBubble::Load(const zString& path)
{
    // Apply must not run after a failed Parse: it would push whatever values the object still held
    // into the engine.
    if (!this->Parse(path))
    {
        return false;
    }
    this->Apply();
    return true;
}

//------------------------------------------------------------------------------
bool
zAmbienceBubble::Parse(const zString& path)
{
    // The expanded path serves the messages; the document itself is opened with the path as given.
    zString file = Mangle(path);
    Z2TiXmlDocument doc;
    if (!doc.LoadFile(path) || (0 == doc.RootElement()))
    {
        z_printf("'%s' not found, or not an XML file!\n", Core::QuotedText(file.Get()).Get());
        return false;
    }
    bool broken = false;
    const TiXmlElement* bubble = FindBubbleElement(doc, file, broken);
    // Tested before the null check, because a broken file also returns null and has already
    // printed its own message.
    if (broken)
    {
        return false;
    }
    if (0 == bubble)
    {
        z_printf("No AmbienceBubble found in '%s'!\n", Core::QuotedText(file.Get()).Get());
        return false;
    }

    // read into a copy: a file with any broken value changes nothing
    Values v;
    const char* rotate = Need(bubble, "rotate", file);
    if (!rotate)
    {
        return false;
    }
    std::vector<float> q = Numbers(rotate);
    // Checked before indexing, as q[0] to q[2] are read without a further test and q[3] only if
    // there are four.
    if ((q.size() != 3) && (q.size() != 4))
    {
        z_printf("zAmbienceBubble: '%s': \"rotate\" '%s' is not three or four numbers!\n", Core::QuotedText(file.Get()).Get(), Core::QuotedText(rotate).Get());
        return false;
    }
    v.rotate = vector4(q[0], q[1], q[2], (q.size() == 4) ? q[3] : 0.0f);

    const TiXmlElement* attrs = bubble->FirstChildElement("Attributes");
    if (0 == attrs)
    {
        z_printf("zAmbienceBubble: '%s': the AmbienceBubble (line %d) has no \"Attributes\"!\n", Core::QuotedText(file.Get()).Get(),
                 bubble->Row());
        return false;
    }
    for (const TiXmlElement* a = attrs->FirstChildElement(); a; a = a->NextSiblingElement())
    {
        const char* name = Need(a, "name", file);
        // The value is asked for only once the name is there, so an element lacking both gives one
        // message.
        const char* value = name ? Need(a, "value", file) : 0;
        if (!name || !value)
        {
            return false;
        }
        for (const Row& row : Rows)
        {
            // A name that no row carries falls through the whole table and is ignored, but its
            // element must still have a value attribute. If a name occurs twice in the file, the
            // later value wins.
            if (0 != strcmp(row.name, name))
            {
                continue;
            }
            // The offset counts bytes, hence the char pointer; the row's type then decides what is
            // written at that address.
            char* field = (char*)&v + row.offset;
            if (Float == row.type)
            {
                *(float*)field = (float)Platform::StrToDoubleC(value, 0);
            }
            else
            {
                std::vector<float> c = Numbers(value);
                if (c.size() != 4)
                {
                    z_printf("zAmbienceBubble: '%s': \"%s\" '%s' is not four numbers!\n", Core::QuotedText(file.Get()).Get(), name, Core::QuotedText(value).Get());
                    return false;
                }
                *(vector4*)field = vector4(c[0], c[1], c[2], c[3]);
            }
            break;
        }
    }
    // The single place where the object changes, after the last possible refusal. If the tenth
    // attribute is a colour with three numbers, the nine read before it are dropped along with v.
    this->values = v;
    return true;
}

//------------------------------------------------------------------------------
void
zAmbienceBubble::Apply()
{
    const Values& v = this->values;
    zVariableServer* vs = zVariableServer::Instance();
    // The variable names differ in part from the names in the file: "BloomScale" there is
    // "HdrBloomScale" here, so the two lists cannot be swapped for one another.
    vs->SetFloatVariable(vs->GetVariableHandleByName("Saturation"), v.saturation);
    vs->SetVectorVariable(vs->GetVariableHandleByName("Balance"), &v.balance.x);
    vs->SetFloatVariable(vs->GetVariableHandleByName("HdrBloomScale"), v.bloomScale);
    vs->SetVectorVariable(vs->GetVariableHandleByName("HdrBloomColor"), &v.bloomColor.x);
    vs->SetFloatVariable(vs->GetVariableHandleByName("HdrBrightPassThreshold"), v.brightPassThreshold);
    vs->SetFloatVariable(vs->GetVariableHandleByName("SkyHdrBloomScale"), v.skyBloomScale);
    vs->SetFloatVariable(vs->GetVariableHandleByName("SkyHdrBloomFade"), v.skyBloomFade);
    vs->SetFloatVariable(vs->GetVariableHandleByName("SkyHdrBrightPassThreshold"), v.skyBrightPassThreshold);

    // Without a fog server the fog values are skipped silently, and the light is still set below.
    if (zFogServer::HasInstance())
    {
        zFogServer* fog = zFogServer::Instance();
        // The "PrimFog" parameters feed the primary fog, while the ones named plain "Fog" feed the
        // secondary fog.
        fog->primaryFog.nearDist = v.primFogNearDist;
        fog->primaryFog.farDist = v.primFogFarDist;
        fog->primaryFog.height = v.primFogHeight;
        fog->primaryFog.intensity = v.primFogIntensity;
        fog->primaryFog.color = v.primFogColor;
        fog->secondaryFog.nearDist = v.fogNearDist;
        fog->secondaryFog.farDist = v.fogFarDist;
        fog->secondaryFog.height = v.fogHeight;
        fog->secondaryFog.intensity = v.fogIntensity;
        fog->secondaryFog.color = v.fogColor;

        // the rotated z axis, flattened onto the ground and reversed
        matrix44 m(quaternion(v.rotate.x, v.rotate.y, v.rotate.z, v.rotate.w));
        // Example: a z axis of (0, 0.8, 0.6) becomes (0, 0, -0.6) here and, divided by its length
        // 0.6, (0, 0, -1) below.
        vector3 dir(-m.m[2][0], 0.0f, -m.m[2][2]);
        float len = std::sqrt(dir.x * dir.x + dir.z * dir.z);
        // If the rotated axis points straight up or down, nearly nothing is left on the ground;
        // dividing by that length would give huge or invalid numbers, so the near-zero vector is
        // kept.
        if (len > 1e-7f)
        {
            dir.x /= len;
            dir.z /= len;
        }
        fog->direction = vector4(dir.x, 0.0f, dir.z, 0.0f);
        // The file gives degrees and the fog server receives radians: 90 becomes about 1.5708.
        fog->coneAngle = v.fogConeAngle * 3.1415927f / 180.0f;
    }

    zAutoRef<zTransformNode> light(StdLightPath);
    if (light.isvalid())
    {
        light->SetQuat(quaternion(v.rotate.x, v.rotate.y, v.rotate.z, v.rotate.w));
    }
    else
    {
        z_printf("zAmbienceBubble: no standard light '%s'; its rotation is not set!\n", Core::QuotedText(StdLightPath).Get());
    }
    // Looked up separately from the transform node above, so either one can be set when the other
    // is absent.
    zAutoRef<zLightNode> lightNode(StdLightNodePath);
    if (lightNode.isvalid())
    {
        zLightNode* l = lightNode.get();
        // The intensity is folded into the diffuse and specular colour: (1, 0.5, 0.25) at
        // intensity 2 is set as (2, 1, 0.5). The ambient and back colours are passed on unscaled.
        vector4 diffuse = v.lightColor * v.lightIntensity;
        l->SetVector(zShaderState::LightDiffuse, diffuse);
        l->SetVector(zShaderState::LightSpecular, diffuse);
        l->SetVector(zShaderState::LightAmbient, v.lightAmbient);
        l->SetVector(zShaderState::LightBackColor, v.lightOppositeColor);
        l->SetFloat(zShaderState::LightBackFactor, v.backLightFactor);
        l->SetFloat(zShaderState::LightShadowIntensity, v.lightShadowIntensity);
    }
    else
    {
        z_printf("zAmbienceBubble: no light node '%s'; its colours are not set!\n", Core::QuotedText(StdLightNodePath).Get());
    }
}
