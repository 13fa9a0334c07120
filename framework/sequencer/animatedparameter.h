/*
 * Supplies the value type behind the settings of a track bar, which can be constant or follow a
 * curve. The scalar form holds a static value, a graph pointer and a switch, and picks between
 * them at each GetValue call. The vector forms are arrays of scalar forms, so one component can
 * follow a graph while the others stay fixed. Evaluation changes no state, so frames may be asked
 * for in any order.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::AnimatedParameter

    A setting of a track bar: a fixed value, or a Bezier graph over the
    frames of the sequence. AnimatedParameter<float> is one value;
    AnimatedParameter<vector3> and AnimatedParameter<vector4> hold one
    float parameter per component, each animated or static by itself.
    The owning bar sets the static values in its constructor.
*/
#include "engine/mathlib/vector3.h"
#include "engine/mathlib/vector4.h"
#include "framework/sequencer/beziergraph.h"

namespace Sequencer
{
// Declared without a body: a type other than the three specialised below does not compile.
template<class TYPE> class AnimatedParameter;

template<>
class AnimatedParameter<float>
{
public:
    explicit AnimatedParameter(float value = 0.0f) : staticValue(value), isAnimated(false) {}

    /// the graph's value when animated with at least one segment, else the static value
    float GetValue(float frame) const
    {
        // Needs the switch, a graph and at least one segment. The last test matters because an
        // empty graph evaluates to 0, which would hide the static value.
        return (this->isAnimated && this->graph.isvalid() && this->graph->GetNumSplines() > 0)
                   ? this->graph->Evaluate(frame)
                   : this->staticValue;
    }
    float GetStaticValue() const { return this->staticValue; }
    void SetStaticValue(float v) { this->staticValue = v; }
    // Does not turn animation on; SetAnimated must be called as well. Likewise, switching
    // animation off keeps the graph for later.
    void SetGraph(const Ptr<BezierGraph>& g) { this->graph = g; }
    const Ptr<BezierGraph>& GetGraph() const { return this->graph; }
    void SetAnimated(bool b) { this->isAnimated = b; }
    bool IsAnimated() const { return this->isAnimated; }

private:
    float staticValue;
    Ptr<BezierGraph> graph;
    bool isAnimated;
};

/// the vector forms: N float components
template<class VECTOR, int N>
class AnimatedVectorParameter
{
public:
    // Lets generic code loop over the components without knowing the vector type.
    static const int NumComponents = N;

    float GetComponentValue(int i, float frame) const { return this->At(i).GetValue(frame); }
    AnimatedParameter<float>& operator[](int i) { return this->At(i); }
    const AnimatedParameter<float>& operator[](int i) const { return this->At(i); }
    /// animated when any component is
    bool IsAnimated() const
    {
        for (int i = 0; i < N; i++)
        {
            if (this->components[i].IsAnimated())
            {
                return true;
            }
        }
        return false;
    }

protected:
    // Shared by both index operators, hence const with a cast. The const operator hands the result
    // out as a const reference again, so callers cannot change a const parameter through it.
    AnimatedParameter<float>& At(int i) const
    {
        // The index counts components, not keys: 0 to 2 for vector3, 0 to 3 for vector4.
        z_assert((i >= 0) && (i < N));
        return const_cast<AnimatedParameter<float>&>(this->components[i]);
    }
    AnimatedParameter<float> components[N];
};

template<>
class AnimatedParameter<vector3> : public AnimatedVectorParameter<vector3, 3>
{
public:
    // Components start static at 0, so an owner that needs another neutral value, such as a scale
    // of one, must pass it in.
    AnimatedParameter() {}
    explicit AnimatedParameter(const vector3& v) { this->SetStaticValue(v); }
    // With x on a graph that gives 5 at this frame, and static y = 2 and z = 3, the result is (5,
    // 2, 3).
    vector3 GetValue(float frame) const
    {
        return vector3(this->components[0].GetValue(frame), this->components[1].GetValue(frame),
                       this->components[2].GetValue(frame));
    }
    vector3 GetStaticValue() const
    {
        return vector3(this->components[0].GetStaticValue(), this->components[1].GetStaticValue(),
                       this->components[2].GetStaticValue());
    }
    // Replaces the fallback values only. A component that is animated by a graph with segments
    // keeps returning the graph's value.
    void SetStaticValue(const vector3& v)
    {
        this->components[0].SetStaticValue(v.x);
        this->components[1].SetStaticValue(v.y);
        this->components[2].SetStaticValue(v.z);
    }
};

template<>
class AnimatedParameter<vector4> : public AnimatedVectorParameter<vector4, 4>
{
public:
    AnimatedParameter() {}
    explicit AnimatedParameter(const vector4& v) { this->SetStaticValue(v); }
    vector4 GetValue(float frame) const
    {
        return vector4(this->components[0].GetValue(frame), this->components[1].GetValue(frame),
                       this->components[2].GetValue(frame), this->components[3].GetValue(frame));
    }
    vector4 GetStaticValue() const
    {
        return vector4(this->components[0].GetStaticValue(), this->components[1].GetStaticValue(),
                       this->components[2].GetStaticValue(), this->components[3].GetStaticValue());
    }
    // Component 3 is w, which has its own switch and graph like the others.
    void SetStaticValue(const vector4& v)
    {
        this->components[0].SetStaticValue(v.x);
        this->components[1].SetStaticValue(v.y);
        this->components[2].SetStaticValue(v.z);
        this->components[3].SetStaticValue(v.w);
    }
};

typedef AnimatedParameter<float> AnimatedFloat;
typedef AnimatedParameter<vector3> AnimatedVector3;
typedef AnimatedParameter<vector4> AnimatedVector4;
} // namespace Sequencer
