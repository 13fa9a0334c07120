//------------------------------------------------------------------------------
//  beziergraph.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/beziergraph.h"
#include <cmath>

// Evaluates animation curves made of cubic Bezier segments over frames, and edits their keys.
// BezierGraph::Evaluate maps a frame into the span of the graph according to the infinity modes
// and picks a segment; that segment solves its frame polynomial for the curve parameter and puts
// the parameter into its value polynomial. The segments cache polynomial coefficients, so a
// changed point has no effect on evaluation until UpdateCoefficients runs. SetKeyValue relies on
// SmoothTangents for that step.
FoundationImplementClass(Sequencer::BezierCurve, Foundation::RefCounted)
FoundationImplementClass(Sequencer::BezierGraph, Foundation::RefCounted)
FoundationImplementClass(Sequencer::CubicEquationSolver, Foundation::RefCounted)

namespace Sequencer
{
namespace
{
/// frames closer than this are one key
bool
SameFrame(float a, float b)
{
    float d = a - b;
    return (d > -0.001f) && (d < 0.001f);
}

// pow gives NaN for a negative base with a fractional exponent, so the sign is taken out first and
// put back.
double
Cbrt(double v)
{
    const double third = 0.3333333333333333;
    return (v >= 0.0) ? pow(v, third) : -pow(-v, third);
}

/// of the candidate roots, the first in [0, 1], else the end nearest to any
double
PickParameter(const double* roots, int num)
{
    for (int i = 0; i < num; i++)
    {
        if ((roots[i] >= 0.0) && (roots[i] <= 1.0))
        {
            return roots[i];
        }
    }
    double best = 0.0;
    double bestDist = -1.0;
    for (int i = 0; i < num; i++)
    {
        for (double end : { 0.0, 1.0 })
        {
            double d = fabs(roots[i] - end);
            if ((bestDist < 0.0) || (d < bestDist))
            {
                best = end;
                bestDist = d;
            }
        }
    }
    return best;
}
} // namespace

//------------------------------------------------------------------------------
CubicEquationSolver::Result
CubicEquationSolver::Solve(double a, double b, double c, double d)
{
    Result r;
    // Substituting t = y - b/(3a) removes the quadratic term and leaves y³ + f·y + g = 0. The sign
    // of h then tells how many real roots there are.
    double f = ((3.0 * c / a) - ((b * b) / (a * a))) / 3.0;
    double g = (((2.0 * b * b * b) / (a * a * a)) - ((9.0 * b * c) / (a * a)) + ((27.0 * d) / a)) / 27.0;
    double h = ((g * g) / 4.0) + ((f * f * f) / 27.0);
    if ((0.0 == h) && (0.0 == g))
    {
        r.kind = 2;
        // A triple root r gives d/a = -r³. For (t - 2)³, d is -8 and the root is 2.
        r.root1 = r.root2 = r.root3 = -Cbrt(d / a);
    }
    else if (h > 0.0)
    {
        // Cardano's formula. The other two roots are complex, so root2 and root3 are zero fillers
        // that callers must not read as roots.
        r.kind = 0;
        double R = -(g / 2.0) + sqrt(h);
        double S = Cbrt(R);
        double T = -(g / 2.0) - sqrt(h);
        double U = Cbrt(T);
        r.root1 = (S + U) - (b / (3.0 * a));
        r.root2 = r.root3 = 0.0;
    }
    else
    {
        // Trigonometric form, which avoids complex numbers. For t³ - 6t² + 11t - 6, f is -1 and g
        // is 0, k is a right angle, and the roots come out as 3, 1 and 2. They are not sorted.
        r.kind = 1;
        double i = sqrt(((g * g) / 4.0) - h);
        double j = Cbrt(i);
        double k = acos(-(g / (2.0 * i)));
        double L = -j;
        double M = cos(k / 3.0);
        double N = sqrt(3.0) * sin(k / 3.0);
        double P = -(b / (3.0 * a));
        r.root1 = 2.0 * j * cos(k / 3.0) - (b / (3.0 * a));
        r.root2 = L * (M + N) + P;
        r.root3 = L * (M - N) + P;
    }
    return r;
}

//------------------------------------------------------------------------------
BezierCurve::BezierCurve() :
    fakeCurve(false)
{
}

void
BezierCurve::UpdateCoefficients()
{
    const vector2* p = this->points;
    // Expands the Bezier form into a·t³ + b·t² + c·t + d. Frames 0, 10, 20, 30 give ax = 0, bx =
    // 0, cx = 30 and dx = 0, the linear case that FindParameter handles apart.
    this->ax = ((3.0f * p[1].x - p[0].x) - 3.0f * p[2].x) + p[3].x;
    this->bx = 3.0f * p[2].x + (3.0f * p[0].x - 6.0f * p[1].x);
    this->cx = 3.0f * p[1].x - 3.0f * p[0].x;
    this->dx = p[0].x;
    this->ay = ((3.0f * p[1].y - p[0].y) - 3.0f * p[2].y) + p[3].y;
    this->by = 3.0f * p[2].y + (3.0f * p[0].y - 6.0f * p[1].y);
    this->cy = 3.0f * p[1].y - 3.0f * p[0].y;
    this->dy = p[0].y;
}

//------------------------------------------------------------------------------
/**
    The closed form divides by the cubic coefficient. Evenly spaced frames
    leave no cubic term (and often no quadratic one): such a segment is
    solved as the quadratic or linear equation that remains.
*/
double
BezierCurve::FindParameter(float frame) const
{
    // Moving the frame to the left side turns "frame coordinate equals frame" into a search for a
    // root.
    double a = this->ax, b = this->bx, c = this->cx, d = (double)this->dx - (double)frame;
    double scale = fabs(b) + fabs(c) + fabs(d);
    double t = 0.0;
    // The limit is relative to the other coefficients, so the choice does not depend on how large
    // the frame numbers are. A tiny cubic term would otherwise blow up the divisions in Solve.
    if (fabs(a) > 1e-6 * scale)
    {
        CubicEquationSolver::Result r = CubicEquationSolver::Solve(a, b, c, d);
        if (1 == r.kind)
        {
            double roots[3] = { r.root1, r.root2, r.root3 };
            t = PickParameter(roots, 3);
        }
        else
        {
            t = r.root1;
        }
    }
    else if (fabs(b) > 1e-6 * (fabs(c) + fabs(d)))
    {
        // Rounding can make the discriminant slightly negative where the curve just touches the
        // frame; it then counts as a double root.
        double disc = c * c - 4.0 * b * d;
        if (disc < 0.0)
        {
            disc = 0.0;
        }
        // Giving the square root the sign of c avoids subtracting two nearly equal numbers. The
        // second root follows from the product of the roots, d/b, and is replaced by the first
        // when q is 0.
        double q = -0.5 * (c + ((c >= 0.0) ? sqrt(disc) : -sqrt(disc)));
        double roots[2] = { q / b, (0.0 != q) ? d / q : q / b };
        t = PickParameter(roots, 2);
    }
    else if (0.0 != c)
    {
        // With dx = 0, cx = 30 and frame 15, d is -15 and the parameter is 0.5.
        double root = -d / c;
        t = PickParameter(&root, 1);
    }
    // Catches NaN or infinity from the closed form, for example acos of an argument rounded past
    // 1; the segment then yields its start value.
    return std::isfinite(t) ? t : 0.0;
}

float
BezierCurve::Evaluate(float frame) const
{
    long double t = this->FindParameter(frame);
    long double v = (long double)this->ay * t * t * t + (long double)this->by * t * t +
                    (long double)this->cy * t + (long double)this->dy;
    return (float)v;
}

//------------------------------------------------------------------------------
BezierGraph::BezierGraph() :
    postInfinity(Constant),
    preInfinity(Constant)
{
}

BezierGraph::Infinity
BezierGraph::InfinityFromString(const zString& name)
{
    // The position in this list is the enum value, so both name tables must keep the order of
    // Infinity.
    static const char* const names[] = { "Cycle", "CycleWithOffset", "Oscillate", "Linear", "Constant" };
    for (int i = 0; i < 5; i++)
    {
        if (name == names[i])
        {
            return (Infinity)i;
        }
    }
    return Constant;
}

zString
BezierGraph::InfinityToString(int mode)
{
    static const char* const names[] = { "Cycle", "CycleWithOffset", "Oscillate", "Linear", "Constant" };
    return ((mode >= 0) && (mode < 5)) ? zString(names[mode]) : zString("Unknown");
}

//------------------------------------------------------------------------------
float
BezierGraph::EvaluateWithin(float x, float start, float end) const
{
    // the wrapped frame of the cyclic modes may round past an end
    if (x < start)
    {
        x = start;
    }
    else if (x > end)
    {
        x = end;
    }
    for (const Ptr<BezierCurve>& s : this->splines)
    {
        // Both ends are inclusive, so on a shared key the earlier segment answers. A frame in a
        // gap between segments matches none and gives 0.
        if ((s->GetStartPoint().x <= x) && (x <= s->GetEndPoint().x))
        {
            return s->Evaluate(x);
        }
    }
    return 0.0f;
}

float
BezierGraph::Evaluate(float x) const
{
    if (this->splines.IsEmpty())
    {
        return 0.0f;
    }
    const BezierCurve& first = *this->splines.Front();
    const BezierCurve& last = *this->splines.Back();
    float start = first.GetStartPoint().x;
    float end = last.GetEndPoint().x;
    float length = end - start;
    float offset = last.GetEndPoint().y - first.GetStartPoint().y;
    if ((start <= x) && (x <= end))
    {
        return this->EvaluateWithin(x, start, end);
    }
    bool before = x < start;
    Infinity mode = before ? this->preInfinity : this->postInfinity;
    // The comparison relies on the three cyclic modes being the lowest values of the enum.
    if (!(length > 0.0f) && (mode <= Oscillate))
    {
        // no period: the cyclic modes hold the end value
        mode = Constant;
    }
    // whole periods beyond the graph, and the frame moved back into it
    float m = before ? truncf((start - x) / length) : truncf((x - end) / length);
    // On a graph from 0 to 10, frame 23 has m = 1 and moves to 23 - 20 = 3; frame -13 also has m =
    // 1 and moves to -13 + 20 = 7.
    float shifted = before ? (x + (m + 1.0f) * length) : (x - (m + 1.0f) * length);
    bool mOdd = (0.0f != fmodf(m, 2.0f));
    switch (mode)
    {
        case Cycle:
            return this->EvaluateWithin(shifted, start, end);
        case CycleWithOffset:
        {
            float v = this->EvaluateWithin(shifted, start, end);
            // Each period adds the rise of the graph. If it climbs by 5 over frames 0 to 10, frame
            // 23 gives the value at 3 plus 10, and frame -3 the value at 7 minus 5.
            return before ? (v - (m + 1.0f) * offset) : (v + (m + 1.0f) * offset);
        }
        case Oscillate:
            // Even m means a mirrored period: on 0 to 10, frame 13 reads 7, while frame 23 reads 3
            // and runs forward again.
            return this->EvaluateWithin(mOdd ? shifted : (start + end - shifted), start, end);
        case Linear:
        {
            // without a frame extent the tangent has no finite slope: hold the end value
            if (before)
            {
                float span = first.GetStartCP().x - first.GetStartPoint().x;
                if (0.0f == span)
                {
                    return first.GetStartPoint().y;
                }
                float slope = (first.GetStartCP().y - first.GetStartPoint().y) / span;
                return (x - first.GetStartPoint().x) * slope + first.GetStartPoint().y;
            }
            float span = last.GetEndPoint().x - last.GetEndCP().x;
            if (0.0f == span)
            {
                return last.GetEndPoint().y;
            }
            // Continues along the end tangent. With end point (10, 5) and end control point (7.5,
            // 4) the slope is 0.4, so frame 15 gives 7.
            float slope = (last.GetEndPoint().y - last.GetEndCP().y) / span;
            return (x - last.GetEndPoint().x) * slope + last.GetEndPoint().y;
        }
        case Constant:
            return before ? first.Evaluate(first.GetStartPoint().x) : last.Evaluate(last.GetEndPoint().x);
    }
    return 0.0f;
}

//------------------------------------------------------------------------------
bool
BezierGraph::HasFakeCurve() const
{
    for (const Ptr<BezierCurve>& s : this->splines)
    {
        if (s->IsFakeCurve())
        {
            return true;
        }
    }
    return false;
}

bool
BezierGraph::HasKeyAt(float frame) const
{
    return this->FindSplineStartingAt(frame).isvalid() || this->FindSplineEndingAt(frame).isvalid();
}

Ptr<BezierCurve>
BezierGraph::FindSplineStartingAt(float frame) const
{
    for (const Ptr<BezierCurve>& s : this->splines)
    {
        if (SameFrame(s->GetStartPoint().x, frame))
        {
            return s;
        }
    }
    return Ptr<BezierCurve>();
}

Ptr<BezierCurve>
BezierGraph::FindSplineEndingAt(float frame) const
{
    for (const Ptr<BezierCurve>& s : this->splines)
    {
        if (SameFrame(s->GetEndPoint().x, frame))
        {
            return s;
        }
    }
    return Ptr<BezierCurve>();
}

// An inner key is the end of one segment and the start of the next, so both are moved to avoid a
// jump. Without a key at the frame nothing happens; this does not insert one.
void
BezierGraph::SetKeyValue(float frame, float value)
{
    Ptr<BezierCurve> e = this->FindSplineEndingAt(frame);
    Ptr<BezierCurve> s = this->FindSplineStartingAt(frame);
    if (!e.isvalid() && !s.isvalid())
    {
        return;
    }
    if (s.isvalid())
    {
        s->SetStartPoint(vector2(s->GetStartPoint().x, value));
    }
    if (e.isvalid())
    {
        e->SetEndPoint(vector2(e->GetEndPoint().x, value));
    }
    // Also refreshes the coefficients of the touched segments, without which the new value would
    // not show.
    this->SmoothTangents(frame);
}

void
BezierGraph::SmoothTangents(float frame)
{
    const float steep = 5729578.0f;
    Ptr<BezierCurve> e = this->FindSplineEndingAt(frame);
    Ptr<BezierCurve> s = this->FindSplineStartingAt(frame);
    vector2 tIn, tOut;
    if (s.isvalid() && e.isvalid())
    {
        // An inner key takes the slope between its two neighbours, so the curve passes through
        // without a kink. With neighbours (0, 0) and (30, 20) around key (10, 5), the slope is
        // 2/3.
        float span = s->GetEndPoint().x - e->GetStartPoint().x;
        float slope = (span < 0.0001f) ? steep : (s->GetEndPoint().y - e->GetStartPoint().y) / span;
        float inX = e->GetEndPoint().x - e->GetStartPoint().x;
        float outX = s->GetEndPoint().x - s->GetStartPoint().x;
        tIn = vector2(inX, slope * inX);
        tOut = vector2(outX, slope * outX);
    }
    else if (s.isvalid())
    {
        // The first or last key of a chain has one neighbour, so its tangent points straight along
        // that segment.
        tIn = tOut = vector2(s->GetEndPoint().x - s->GetStartPoint().x, s->GetEndPoint().y - s->GetStartPoint().y);
    }
    else if (e.isvalid())
    {
        tIn = tOut = vector2(e->GetEndPoint().x - e->GetStartPoint().x, e->GetEndPoint().y - e->GetStartPoint().y);
    }
    else
    {
        return;
    }
    for (vector2* t : { &tIn, &tOut })
    {
        if (t->x < 0.0f)
        {
            t->x = 0.0f;
        }
        // Control points sit a quarter of the way along the segment. In the case of neighbours at
        // 0 and 30 around key 10, they land on frames 7.5 and 15.
        t->x *= 0.25f;
        t->y *= 0.25f;
        // A vertical tangent gets a tiny frame extent, so that its slope stays finite; the sign
        // keeps its direction.
        if ((0.0f == t->x) && (0.0f != t->y))
        {
            float sign = (t->y < 0.0f) ? -1.0f : 1.0f;
            t->x = 0.0001f;
            t->y = 0.0001f * steep * sign;
        }
    }
    if (s.isvalid())
    {
        s->SetStartCP(vector2(s->GetStartPoint().x + tOut.x, s->GetStartPoint().y + tOut.y));
        s->UpdateCoefficients();
    }
    if (e.isvalid())
    {
        // The incoming tangent is subtracted because the end control point lies before the key.
        // The control points at the far ends of both segments stay as they are.
        e->SetEndCP(vector2(e->GetEndPoint().x - tIn.x, e->GetEndPoint().y - tIn.y));
        e->UpdateCoefficients();
    }
}
} // namespace Sequencer
