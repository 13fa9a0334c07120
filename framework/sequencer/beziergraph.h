#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::BezierCurve

    One cubic Bezier segment in the plane (frame, value): P0 start point,
    P1 start control point, P2 end control point, P3 end point, kept with
    the power-basis coefficients of both coordinates. Evaluate finds the
    curve parameter whose frame coordinate is the asked frame and gives the
    value there. UpdateCoefficients must follow every change of a point.

    @class Sequencer::BezierGraph

    A chain of segments in order of frame with rules for frames before the
    first segment (pre-infinity) and after the last (post-infinity), plus
    the key editing of the animation path. A key is a frame where a segment
    starts or ends; frames match within 0.001.

    @class Sequencer::CubicEquationSolver

    The real roots of a·t³ + b·t² + c·t + d = 0 in closed form.
*/
#include "engine/mathlib/vector2.h"
#include "framework/foundation/refcounted.h"
#include "foundation/util/array.h"

namespace Sequencer
{
class BezierCurve : public Foundation::RefCounted
{
    FoundationDeclareClass(BezierCurve);
public:
    BezierCurve();

    void SetStartPoint(const vector2& p) { this->points[0] = p; }
    void SetStartCP(const vector2& p) { this->points[1] = p; }
    void SetEndCP(const vector2& p) { this->points[2] = p; }
    void SetEndPoint(const vector2& p) { this->points[3] = p; }
    const vector2& GetStartPoint() const { return this->points[0]; }
    const vector2& GetStartCP() const { return this->points[1]; }
    const vector2& GetEndCP() const { return this->points[2]; }
    const vector2& GetEndPoint() const { return this->points[3]; }
    void SetFakeCurve(bool b) { this->fakeCurve = b; }
    bool IsFakeCurve() const { return this->fakeCurve; }

    /// recomputes the coefficients from the four points
    void UpdateCoefficients();
    /// the value at a frame
    float Evaluate(float frame) const;
    /// the curve parameter in [0, 1] whose frame coordinate is the frame
    double FindParameter(float frame) const;

    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f, cx = 0.0f, cy = 0.0f, dx = 0.0f, dy = 0.0f;

private:
    bool fakeCurve;
    vector2 points[4];
};

class BezierGraph : public Foundation::RefCounted
{
    FoundationDeclareClass(BezierGraph);
public:
    enum Infinity
    {
        Cycle = 0,
        CycleWithOffset = 1,
        Oscillate = 2,
        Linear = 3,
        Constant = 4,
    };

    BezierGraph();

    /// the graph's value at a frame; 0 without segments
    float Evaluate(float frame) const;

    /// by name; an unknown name gives Constant
    void SetPreInfinity(const zString& name) { this->preInfinity = InfinityFromString(name); }
    void SetPostInfinity(const zString& name) { this->postInfinity = InfinityFromString(name); }
    Infinity GetPreInfinity() const { return this->preInfinity; }
    Infinity GetPostInfinity() const { return this->postInfinity; }
    static Infinity InfinityFromString(const zString& name);
    /// the file's name of a mode, "Unknown" for any other number
    static zString InfinityToString(int mode);

    void AddSpline(const Ptr<BezierCurve>& curve) { this->splines.Append(curve); }
    int GetNumSplines() const { return this->splines.Size(); }
    const Ptr<BezierCurve>& GetSplineAt(int i) const { return this->splines[i]; }

    bool HasFakeCurve() const;
    bool HasKeyAt(float frame) const;
    /// first segment starting at the frame, or null
    Ptr<BezierCurve> FindSplineStartingAt(float frame) const;
    /// first segment ending at the frame, or null
    Ptr<BezierCurve> FindSplineEndingAt(float frame) const;
    /// moves the key at the frame to the value and smooths its tangents
    void SetKeyValue(float frame, float value);
    /// recomputes the control points next to the key at the frame
    void SmoothTangents(float frame);

private:
    /// the value at a frame clamped into the graph's span
    float EvaluateWithin(float frame, float start, float end) const;

    Util::Array<Ptr<BezierCurve>> splines;
    Infinity postInfinity;
    Infinity preInfinity;
};

class CubicEquationSolver : public Foundation::RefCounted
{
    FoundationDeclareClass(CubicEquationSolver);
public:
    struct Result
    {
        double root1 = 0.0, root2 = 0.0, root3 = 0.0;
        /// 0 one real root, 1 three real roots, 2 one triple root
        int kind = 0;
    };
    /// the closed form; a must not be 0
    static Result Solve(double a, double b, double c, double d);
};
} // namespace Sequencer
FoundationRegisterClass(Sequencer::BezierCurve)
FoundationRegisterClass(Sequencer::BezierGraph)
FoundationRegisterClass(Sequencer::CubicEquationSolver)
