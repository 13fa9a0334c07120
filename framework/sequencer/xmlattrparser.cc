//------------------------------------------------------------------------------
//  xmlattrparser.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/xmlattrparser.h"
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <cstdio>
#include "engine/mathlib/transform44.h"
#include "engine/util/zstream.h"

namespace Sequencer
{
namespace
{
// Turns sequencer XML elements into animated parameters, plain vectors and matrices. The parsers
// nest: the animated vector and transform ones hand each component to ParseAnimatedFloat, which
// reads a graph through ParseGraph, which reads its points through ParsePoint. A level that steps
// into a child element steps back out before it returns, on failure too, so the caller can go on
// from the element it was on. Failure reasons pass through Fail into one string shared by all
// callers, held here as a function-local static that is built on first use.
zString&
LastError()
{
    static zString error;
    return error;
}
} // namespace

// Only Fail writes this text and a success does not clear it, so read it right after an operation
// answered false. When the cause is a missing attribute, the stream holds the error and this text
// may stem from an earlier failure.
const zString&
XmlAttrParser::GetError()
{
    return LastError();
}

bool
XmlAttrParser::Fail(const char* fmt, ...)
{
    char buf[512];
    va_list args;
    va_start(args, fmt);
    // Writes at most 511 characters and the terminator, so a message that quotes a long text is
    // cut short instead of overrunning buf.
    vsnprintf(buf, sizeof(buf), fmt, args);
    va_end(args);
    LastError() = buf;
    return false;
}

//------------------------------------------------------------------------------
matrix44
XmlAttrParser::LocalMatrix(const AnimatedVector3& translation, const AnimatedVector3& rotation,
                           const AnimatedVector3& scale, float frame, bool curves)
{
    // With curves set, the vectors are evaluated at frame; otherwise frame is ignored and the
    // static values count. The rotation is passed on in radians, as ParseAnimatedTransform stores
    // it.
    transform44 t;
    t.settranslation(curves ? translation.GetValue(frame) : translation.GetStaticValue());
    t.seteuler(curves ? rotation.GetValue(frame) : rotation.GetStaticValue());
    t.setscale(curves ? scale.GetValue(frame) : scale.GetStaticValue());
    return t.getmatrix();
}

//------------------------------------------------------------------------------
bool
XmlAttrParser::ParsePoint(const zString& text, vector2& point)
{
    Util::Array<zString> tokens = text.Tokenize(",");
    // A text such as "1,2,3" gives three tokens and is refused here. The caller's point is written
    // only after both numbers have passed.
    if (2 != tokens.Size())
    {
        return Fail("the point '%s' is not two numbers 'frame,value'", Core::QuotedText(text.Get()).Get());
    }
    float x = tokens[0].AsFloat();
    float y = tokens[1].AsFloat();
    if (!std::isfinite(x) || !std::isfinite(y))
    {
        return Fail("the point '%s' is not finite", Core::QuotedText(text.Get()).Get());
    }
    point.set(x, y);
    return true;
}

//------------------------------------------------------------------------------
bool
XmlAttrParser::ParseGraph(zStream& stream, BezierGraph& graph, bool isAngle)
{
    graph.SetPreInfinity(stream.GetString("preInfinity"));
    graph.SetPostInfinity(stream.GetString("postInfinity"));
    // A graph without splines is accepted and keeps just its two infinity settings.
    if (!stream.SetToFirstChild("BezierSpline"))
    {
        return true;
    }
    do
    {
        Ptr<BezierCurve> curve = BezierCurve::Create();
        if (stream.HasAttr("fakeCurve"))
        {
            curve->SetFakeCurve(stream.GetBool("fakeCurve"));
        }
        static const char* const names[4] = { "startPoint", "startCP", "endCP", "endPoint" };
        vector2 p[4];
        // A bad point ends the whole graph. Splines added before it stay in graph, but
        // ParseAnimatedFloat then drops that graph without attaching it to the parameter.
        for (int i = 0; i < 4; i++)
        {
            if (!stream.HasAttr(names[i]))
            {
                stream.GetString(names[i]); // records the missing attribute
                stream.SetToParent();
                return false;
            }
            if (!ParsePoint(stream.GetString(names[i]), p[i]))
            {
                stream.SetToParent();
                return false;
            }
            // Only y is an angle, x is a frame: "12,90" becomes 12 and about 1.5708.
            if (isAngle)
            {
                p[i].y = DegToRad(p[i].y);
            }
        }
        curve->SetStartPoint(p[0]);
        curve->SetStartCP(p[1]);
        curve->SetEndCP(p[2]);
        curve->SetEndPoint(p[3]);
        curve->UpdateCoefficients();
        graph.AddSpline(curve);
    }
    while (stream.SetToNextChild("BezierSpline"));
    return true;
}

//------------------------------------------------------------------------------
bool
XmlAttrParser::ParseAnimatedFloat(zStream& stream, AnimatedFloat& param, bool isAngle)
{
    // The static value is read for animated parameters too, and stored before the graph is looked
    // at. A failure further down therefore leaves param with its new static value; callers that
    // must avoid this pass a copy.
    float value = stream.GetFloat("value");
    if (!std::isfinite(value))
    {
        return Fail("the value of '%s' is not finite", Core::QuotedText(stream.GetOptString("name", "").Get()).Get());
    }
    param.SetStaticValue(isAngle ? DegToRad(value) : value);
    if (stream.GetString("isAnimated") != "True")
    {
        return !stream.HasError();
    }
    if (!stream.SetToFirstChild("Graph"))
    {
        return Fail("the animated parameter '%s' has no \"Graph\"", Core::QuotedText(stream.GetOptString("name", "").Get()).Get());
    }
    Ptr<BezierGraph> graph = BezierGraph::Create();
    bool ok = ParseGraph(stream, *graph, isAngle);
    // Steps from the "Graph" back to the "Attribute" before ok is tested, so both outcomes leave
    // the stream in the same place.
    stream.SetToParent();
    if (!ok)
    {
        return false;
    }
    param.SetGraph(graph);
    param.SetAnimated(true);
    return !stream.HasError();
}

//------------------------------------------------------------------------------
bool
XmlAttrParser::ParseVector(zStream& stream, AnimatedFloat* components, int num)
{
    // Taken before stepping down, because afterwards the stream stands on a component and the
    // vector's own name is out of reach for the messages.
    zString name = stream.GetOptString("name", "");
    if (!stream.SetToFirstChild("Attribute"))
    {
        return Fail("the vector parameter '%s' has no components", Core::QuotedText(name.Get()).Get());
    }
    // Components are matched by position, not by name. With two children and num 3, the step at i
    // = 2 fails and reports 2 components, 3 wanted; children beyond num are ignored.
    for (int i = 0; i < num; i++)
    {
        if (i > 0 && !stream.SetToNextChild("Attribute"))
        {
            // the walk has returned to the vector's element
            return Fail("the vector parameter '%s' has %d components, %d wanted", Core::QuotedText(name.Get()).Get(), i, num);
        }
        if (!ParseAnimatedFloat(stream, components[i], false))
        {
            stream.SetToParent();
            return false;
        }
    }
    stream.SetToParent();
    return true;
}

// Parses into copies and writes them back only when all three components were read, so a failure
// leaves param's components unassigned.
bool
XmlAttrParser::ParseAnimatedVector3(zStream& stream, AnimatedVector3& param)
{
    AnimatedFloat c[3] = { param[0], param[1], param[2] };
    if (!ParseVector(stream, c, 3))
    {
        return false;
    }
    for (int i = 0; i < 3; i++)
    {
        param[i] = c[i];
    }
    return true;
}

// Works on copies like ParseAnimatedVector3: four components are taken over together or not at
// all.
bool
XmlAttrParser::ParseAnimatedVector4(zStream& stream, AnimatedVector4& param)
{
    AnimatedFloat c[4] = { param[0], param[1], param[2], param[3] };
    if (!ParseVector(stream, c, 4))
    {
        return false;
    }
    for (int i = 0; i < 4; i++)
    {
        param[i] = c[i];
    }
    return true;
}

//------------------------------------------------------------------------------
namespace
{
/// "tx".."sz" to the vector (0 translation, 1 rotation, 2 scale) and component; false for other names
bool
TransformSlot(const zString& name, int& vec, int& comp)
{
    if (2 != name.Length())
    {
        return false;
    }
    const char* n = name.Get();
    const char* kinds = "trs";
    const char* axes = "xyz";
    const char* k = strchr(kinds, n[0]);
    const char* a = strchr(axes, n[1]);
    // strchr also finds the terminating zero of the searched string, which would give the index 3
    // for a zero character. The tests of n[0] and n[1] keep vec and comp within 0 to 2.
    if (0 == k || 0 == a || 0 == n[0] || 0 == n[1])
    {
        return false;
    }
    // The positions in "trs" and "xyz" are the indices: "ry" gives vec 1 and comp 1, the y
    // rotation.
    vec = (int)(k - kinds);
    comp = (int)(a - axes);
    return true;
}
} // namespace

bool
XmlAttrParser::ParseAnimatedTransform(zStream& stream, AnimatedVector3& translation, AnimatedVector3& rotation,
                                      AnimatedVector3& scale)
{
    if (!stream.SetToFirstChild("Attribute"))
    {
        // A transform without components is no error; the three vectors keep what the caller put
        // in them.
        return true;
    }
    AnimatedVector3* vecs[3] = { &translation, &rotation, &scale };
    do
    {
        zString name = stream.GetString("name");
        if (name.IsEmpty())
        {
            stream.SetToParent();
            // If the stream already holds an error, such as the missing "name", that one stands; a
            // name that is present but empty gets its own reason.
            return stream.HasError() ? false : Fail("a transform component without a name");
        }
        int v, c;
        if (TransformSlot(name, v, c))
        {
            // The copy keeps a component unassigned when its parse fails, but components read
            // earlier in the walk have already been written. Only vector 1, the rotation, is
            // converted from degrees.
            AnimatedFloat comp = (*vecs[v])[c];
            if (!ParseAnimatedFloat(stream, comp, 1 == v))
            {
                stream.SetToParent();
                return false;
            }
            (*vecs[v])[c] = comp;
        }
    }
    while (stream.SetToNextChild("Attribute"));
    return true;
}

bool
XmlAttrParser::ParseStaticTransform(zStream& stream, vector3& translation, vector3& rotation, vector3& scale)
{
    // The identity is set first, so an element that names only "tx" still yields no rotation and a
    // scale of one. If a name occurs twice, the later value wins.
    translation.set(0.0f, 0.0f, 0.0f);
    rotation.set(0.0f, 0.0f, 0.0f);
    scale.set(1.0f, 1.0f, 1.0f);
    if (!stream.SetToFirstChild("Attribute"))
    {
        return true;
    }
    vector3* vecs[3] = { &translation, &rotation, &scale };
    do
    {
        zString name = stream.GetString("name");
        if (name.IsEmpty())
        {
            stream.SetToParent();
            return stream.HasError() ? false : Fail("a transform component without a name");
        }
        int v, c;
        if (TransformSlot(name, v, c))
        {
            float f = stream.GetFloat("value");
            if (!std::isfinite(f))
            {
                stream.SetToParent();
                return Fail("the value of '%s' is not finite", Core::QuotedText(name.Get()).Get());
            }
            (*vecs[v])[c] = f;
        }
    }
    while (stream.SetToNextChild("Attribute"));
    // A missing "value" does not end the walk; the stream's error turns the result to false here,
    // after the vectors may have been partly filled.
    return !stream.HasError();
}

bool
XmlAttrParser::ParseXyz(zStream& stream, vector3& result)
{
    result.set(0.0f, 0.0f, 0.0f);
    if (!stream.SetToFirstChild("Attribute"))
    {
        return true;
    }
    do
    {
        // The name is optional here, unlike in the transforms: a child without one, or with
        // another name, is skipped.
        zString name = stream.GetOptString("name", "");
        if ((name == "x") || (name == "y") || (name == "z"))
        {
            float f = stream.GetFloat("value");
            if (!std::isfinite(f))
            {
                stream.SetToParent();
                return Fail("the value of '%s' is not finite", Core::QuotedText(name.Get()).Get());
            }
            // The letters have consecutive codes, so 'x', 'y' and 'z' give the indices 0, 1 and 2.
            result[name[0] - 'x'] = f;
        }
    }
    while (stream.SetToNextChild("Attribute"));
    return !stream.HasError();
}
} // namespace Sequencer
