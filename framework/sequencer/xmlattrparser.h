#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::XmlAttrParser

    Reads the "Attribute" elements of a "TrackBar" into animated
    parameters. Every operation works on the stream's current element and
    leaves the stream on it again. Values are in the parameter's unit;
    angles are degrees in the file and radians in memory (π as the 32-bit
    float 3.1415927).

    The operations answer false for data they cannot use (a missing
    "Graph", a point that is not two numbers, an empty name, a value that
    is not finite); GetError then says why. Missing required attributes
    are recorded by the stream itself (zStream::HasError).
*/
#include "engine/mathlib/vector2.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector3.h"
#include "framework/sequencer/animatedparameter.h"

class zStream;

namespace Sequencer
{
class XmlAttrParser
{
public:
    virtual ~XmlAttrParser() {}

    /// stream on one "Attribute": "value", "isAnimated" and its "Graph"
    static bool ParseAnimatedFloat(zStream& stream, AnimatedFloat& param, bool isAngle);
    /// stream on the vector's "Attribute": its component children in order
    static bool ParseAnimatedVector3(zStream& stream, AnimatedVector3& param);
    static bool ParseAnimatedVector4(zStream& stream, AnimatedVector4& param);
    /// stream on a transform "Attribute": children "tx".."sz", rotations in degrees
    static bool ParseAnimatedTransform(zStream& stream, AnimatedVector3& translation, AnimatedVector3& rotation,
                                       AnimatedVector3& scale);
    /// the same names as plain values, without degree conversion
    static bool ParseStaticTransform(zStream& stream, vector3& translation, vector3& rotation, vector3& scale);
    /// children "x", "y", "z"
    static bool ParseXyz(zStream& stream, vector3& result);
    /// stream on a "Graph"
    static bool ParseGraph(zStream& stream, BezierGraph& graph, bool isAngle);
    /// "frame,value"
    static bool ParsePoint(const zString& text, vector2& point);

    /// degrees to radians with the file format's π
    static float DegToRad(float deg) { return deg / 180.0f * 3.1415927f; }
    /// why the last operation answered false
    static const zString& GetError();
    /// records a reason for GetError and answers false (for the bar kinds)
    static bool ParseError(const char* text) { return Fail("%s", text); }
    /// the local matrix of a transform: scale, rotation about x, y, z, translation
    static matrix44 LocalMatrix(const AnimatedVector3& translation, const AnimatedVector3& rotation,
                                const AnimatedVector3& scale, float frame, bool curves);

private:
    static bool Fail(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static bool ParseVector(zStream& stream, AnimatedFloat* components, int num);
};
} // namespace Sequencer
