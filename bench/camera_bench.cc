//------------------------------------------------------------------------------
//  The chase camera's frame and an actor's two smoothing loops, each
//  after a hitch of 0.5 s (and of 10 s, which catches up no more), and in
//  steady 60 Hz frames for comparison. The chase camera runs over a
//  graphics level without a device and without a physics level (no
//  collide rays).
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include "bench/benchsupport.h"

#include "foundation/core/coreserver.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/level.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/properties/chasecameraproperty.h"
#include "framework/util/feedbackloop.h"
#include "framework/util/gfxlevel.h"

namespace
{
using Bench::OpenCore;

// Runs one entity with a chase camera and takes its input time from frameTime alone, so the
// callers differ only in the size of the step. Each iteration moves the entity, advances the clock
// and renders, in that order, so the camera has a new target and new time to work through. The
// managers and the level are held in local pointers and so live for the whole run.
void
ChaseCameraFrames(benchmark::State& state, double frameTime)
{
    OpenCore();
    Ptr<Game::InputTimeSource> inputTime = Game::InputTimeSource::Create();
    Ptr<Managers::EntityManager> entities = Managers::EntityManager::Create();
    Ptr<Managers::FocusManager> focus = Managers::FocusManager::Create();
    focus->OnActivate();
    Ptr<Graphics::Level> level = Graphics::Level::Create();
    level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(500, 100, 500)), 2));
    Util::GfxLevel::Set(level);
    {
        // The block around the table and the entity drops their local references before the
        // teardown below begins.
        Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
        t->BeginAddColumns();
        for (const Attr::AttributeDefinition* d :
             { &Attr::Transform, &Attr::CameraFocus, &Attr::CameraDistance, &Attr::CameraMinDistance, &Attr::CameraMaxDistance,
               &Attr::CameraDistanceStep, &Attr::CameraOffset, &Attr::CameraLowStop, &Attr::CameraHighStop,
               &Attr::CameraAngularVelocity, &Attr::CameraLinearGain, &Attr::CameraAngularGain, &Attr::CameraDefaultTheta })
        {
            t->AddColumn(*d);
        }
        t->EndAddColumns();
        Ptr<Game::Entity> e = Game::Entity::Create();
        e->SetCategory("Player");
        e->SetAttrTable(t);
        // This function writes no value into the new row, only its index into the entity, so the
        // camera starts from what AddRow leaves in the columns.
        e->SetAttrTableRowIndex(t->AddRow());
        e->AttachProperty(Properties::ChaseCameraProperty::Create());
        entities->AttachEntity(e);
        e->OnStart();
        matrix44 m;
        float x = 0.0f;
        for (auto _ : state)
        {
            // The step is 0.1 per frame whatever frameTime is: 6 units a second at 1/60 s, but 0.2
            // units a second at 0.5 s.
            x += 0.1f;
            m.set_translation(vector3(x, 0.0f, 0.0f));
            e->SetTransform(m);
            inputTime->UpdateTime(frameTime);
            e->OnRender();
        }
        benchmark::DoNotOptimize(level->GetCamera()->GetTransform());
    }
    entities->RemoveAllEntities();
    focus->OnDeactivate();
    // The level is withdrawn from the shared access point before its root cell and the level
    // itself go.
    Util::GfxLevel::Set(0);
    level->SetRootCell(0);
}

void BM_ChaseCameraFrameAfterHitch(benchmark::State& state) { ChaseCameraFrames(state, 0.5); }
// This step is 20 times the 0.5 s one. A result close to that of the shorter hitch shows that the
// catch-up work is bounded.
void BM_ChaseCameraFrameAfterLongHitch(benchmark::State& state) { ChaseCameraFrames(state, 10.0); }
void BM_ChaseCameraFrameSteady(benchmark::State& state) { ChaseCameraFrames(state, 1.0 / 60.0); }

/// an actor's position and heading loops, as its physics property sets them up
void
ActorLoopFrames(benchmark::State& state, double frameTime)
{
    Util::PositionFeedbackLoop position;
    Util::HeadingFeedbackLoop heading;
    position.Reset(0.0, 0.001f, -25.0f, vector3(0, 0, 0));
    heading.Reset(0.0, 0.001f, -6.0f, 0.0f);
    // Both loops were reset to time 0.0, where this clock starts too, so the first Update covers
    // exactly one frameTime. Update takes the absolute time, not the step, which is why it is
    // summed here.
    double now = 0.0;
    float x = 0.0f;
    for (auto _ : state)
    {
        now += frameTime;
        x += 0.1f;
        position.SetGoal(vector3(x, 0.0f, x));
        // x grows without end, so the heading goal is normalized first, while the position goal
        // takes x as it is.
        heading.SetGoal(Util::HeadingFeedbackLoop::Normalize(x));
        benchmark::DoNotOptimize(position.Update(now));
        benchmark::DoNotOptimize(heading.Update(now));
    }
}

void BM_ActorLoopsAfterHitch(benchmark::State& state) { ActorLoopFrames(state, 0.5); }
void BM_ActorLoopsSteady(benchmark::State& state) { ActorLoopFrames(state, 1.0 / 60.0); }
} // namespace

BENCHMARK(BM_ChaseCameraFrameAfterHitch);
BENCHMARK(BM_ChaseCameraFrameAfterLongHitch);
BENCHMARK(BM_ChaseCameraFrameSteady);
BENCHMARK(BM_ActorLoopsAfterHitch);
BENCHMARK(BM_ActorLoopsSteady);
