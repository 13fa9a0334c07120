//------------------------------------------------------------------------------
//  feedbackloop.cc
//------------------------------------------------------------------------------
#include "framework/util/feedbackloop.h"
#include <cmath>

namespace Util
{
namespace
{
/// clamps the loop's time to at most MaxCatchUp behind the target; false
/// when nothing is to be stepped
bool
CatchUp(double& loopTime, double time)
{
    // A clock that went backwards takes the loop time with it, so no step is run until time moves
    // on from there. A NaN time fails every comparison here and leaves the loop untouched.
    if (time < loopTime)
    {
        loopTime = time;
    }
    else if (time - loopTime > PositionFeedbackLoop::MaxCatchUp)
    {
        // With the loop at 10.0 and a target of 12.0, the loop time becomes 11.5 and the 1.5 s
        // before that are dropped.
        loopTime = time - PositionFeedbackLoop::MaxCatchUp;
    }
    return time > loopTime;
}
} // namespace

//------------------------------------------------------------------------------
void
PositionFeedbackLoop::Reset(double t, float step, float g, const vector3& value)
{
    this->time = t;
    this->stepSize = step;
    this->gain = g;
    this->goal = value;
    this->state = value;
}

int
PositionFeedbackLoop::Update(double t)
{
    if (!CatchUp(this->time, t))
    {
        return 0;
    }
    // Written as a negation so that a NaN step is caught along with zero and negative ones.
    if (!(this->stepSize > 0.0f))
    {
        // no step would ever reach the time
        this->state = this->goal;
        this->time = t;
        return 0;
    }
    int steps = 0;
    // Each step scales the distance to the goal by 1 + k. A step of 0.001 with a gain of -1 gives
    // k = -0.001, so 0.1 percent of the distance goes per step. Below -1 the state overshoots the
    // goal.
    const float k = this->stepSize * this->gain;
    while (t > this->time)
    {
        this->state.x += k * (this->state.x - this->goal.x);
        this->state.y += k * (this->state.y - this->goal.y);
        this->state.z += k * (this->state.z - this->goal.z);
        this->time += this->stepSize;
        steps++;
    }
    return steps;
}

//------------------------------------------------------------------------------
void
HeadingFeedbackLoop::Reset(double t, float step, float g, float value)
{
    this->time = t;
    this->stepSize = step;
    this->gain = g;
    this->goal = value;
    this->state = value;
}

float
HeadingFeedbackLoop::Normalize(float a)
{
    const float twoPi = 2.0f * Z_PI;
    if (!std::isfinite(a))
    {
        return 0.0f;
    }
    a = std::fmod(a, twoPi);
    // fmod keeps the sign of its first argument, so -1 stays -1 and becomes about 5.283 here.
    if (a < 0.0f)
    {
        a += twoPi;
    }
    return a;
}

int
HeadingFeedbackLoop::Update(double t)
{
    if (!CatchUp(this->time, t))
    {
        return 0;
    }
    const float twoPi = 2.0f * Z_PI;
    int steps = 0;
    while (t > this->time)
    {
        float delta = Normalize(this->goal) - Normalize(this->state);
        // A goal of 0.1 and a state of 6.2 give -6.1, which becomes about 0.183: a short turn
        // forward through zero.
        if (delta > Z_PI)
        {
            delta -= twoPi;
        }
        else if (delta < -Z_PI)
        {
            delta += twoPi;
        }
        // Close enough, or no usable step: the state takes the goal exactly as it was set, and the
        // remaining time is skipped without counting steps.
        if (z_fabs(delta) <= 0.0000001f || !(this->stepSize > 0.0f))
        {
            this->state = this->goal;
            this->time = t;
            break;
        }
        this->state = Normalize(this->state - delta * this->gain * this->stepSize);
        this->time += this->stepSize;
        steps++;
    }
    return steps;
}
} // namespace Util
