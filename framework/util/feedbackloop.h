#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::PositionFeedbackLoop
    @class Util::HeadingFeedbackLoop

    A value that eases toward a goal in fixed time steps: each step moves
    the state by step x gain x (state - goal), so a negative gain pulls it
    in with a time constant of -1 / gain seconds. Advancing to a time
    catches up at most 0.5 s (a loop further behind is moved to 0.5 s
    behind first), so one call runs at most 0.5 / step steps however long
    the frame was. The heading loop works on angles in radians and always
    turns the short way round.
*/
#include "engine/mathlib/vector3.h"

namespace Util
{
class PositionFeedbackLoop
{
public:
    /// the longest lag one Update catches up, in seconds
    static constexpr double MaxCatchUp = 0.5;

    /// time, step size and gain; goal and state become the value
    void Reset(double time, float stepSize, float gain, const vector3& value);
    void SetGoal(const vector3& v) { this->goal = v; }
    const vector3& GetGoal() const { return this->goal; }
    void SetState(const vector3& v) { this->state = v; }
    const vector3& GetState() const { return this->state; }
    /// steps the state up to the time; returns the number of steps run
    int Update(double time);
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    float GetStepSize() const { return this->stepSize; }
    float GetGain() const { return this->gain; }

private:
    double time = 0.0;
    float stepSize = 0.001f;
    float gain = -1.0f;
    vector3 goal;
    vector3 state;
};

//------------------------------------------------------------------------------
class HeadingFeedbackLoop
{
public:
    /// time, step size and gain; goal and state become the angle
    void Reset(double time, float stepSize, float gain, float value);
    void SetGoal(float v) { this->goal = v; }
    float GetGoal() const { return this->goal; }
    void SetState(float v) { this->state = v; }
    float GetState() const { return this->state; }
    /// steps the state up to the time; returns the number of steps run
    int Update(double time);
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }

    /// an angle reduced to 0..2pi
    static float Normalize(float a);

private:
    double time = 0.0;
    float stepSize = 0.001f;
    float gain = -1.0f;
    float goal = 0.0f;
    float state = 0.0f;
};
} // namespace Util
