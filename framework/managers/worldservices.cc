//------------------------------------------------------------------------------
//  worldservices.cc
//------------------------------------------------------------------------------
#include "framework/managers/worldservices.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/mouse.h"
#include "framework/navigation/navigationserver.h"
#include "framework/ui/progressbarwindow.h"
#include "engine/audio3/zxactsoundserver3.h"
#include "engine/gfx2/zgfxserver2.h"

namespace Managers
{
// Passes world calls on to whichever service objects are installed, so that the managers can build
// a world without physics, trees or grass. File-wide pointers hold the current object, which
// Instance returns, and one object each for physics, trees and grass. A base method forwards to
// the matching object, and without one it does nothing or returns an empty result. Music,
// navigation and the mouse ray use the engine's servers directly, after a test that they exist.
FoundationImplementClass(Managers::WorldServices::GfxEntity, Foundation::RefCounted);
FoundationImplementClass(Managers::WorldServices::Shape, Foundation::RefCounted);
FoundationImplementClass(Managers::WorldServices::ProgressWindow, Foundation::RefCounted);
FoundationImplementClass(Managers::WorldServices::PostEffect, Foundation::RefCounted);

namespace
{
// A plain base object stands in while nothing is installed, so Instance does not return null and
// callers need no test.
WorldServices NoServices;
WorldServices* Current = &NoServices;
// These pointers own nothing: whoever installs an object keeps it alive and must set 0 before
// destroying it.
WorldServices* Physics = 0;
WorldServices* Trees = 0;
WorldServices* Grass = 0;
} // namespace

WorldServices*
WorldServices::Instance()
{
    return Current;
}

void
WorldServices::Set(WorldServices* services)
{
    Current = services ? services : &NoServices;
}

void
WorldServices::SetPhysics(WorldServices* physics)
{
    Physics = physics;
}

void
WorldServices::SetTrees(WorldServices* trees)
{
    Trees = trees;
}

void
WorldServices::SetGrass(WorldServices* grass)
{
    Grass = grass;
}

void
WorldServices::SetupGrassForEntity(GfxEntity* entity)
{
    // The second test stops endless recursion. If the installed grass object does not override
    // this method, the forwarded call lands here again with this equal to Grass, and without the
    // test it would call itself for ever. The tree and physics methods below keep the same rule.
    if (Grass && Grass != this)
    {
        Grass->SetupGrassForEntity(entity);
    }
}

void
WorldServices::OpenGrass()
{
    if (Grass && Grass != this)
    {
        Grass->OpenGrass();
    }
}

void
WorldServices::CloseGrass()
{
    if (Grass && Grass != this)
    {
        Grass->CloseGrass();
    }
}

void
WorldServices::UpdateGrass()
{
    if (Grass && Grass != this)
    {
        Grass->UpdateGrass();
    }
}

void
WorldServices::SetTreeLevelBox(const bbox3& box)
{
    if (Trees && Trees != this)
    {
        Trees->SetTreeLevelBox(box);
    }
}

void
WorldServices::ClearTreesInside(const bbox3& area)
{
    if (Trees && Trees != this)
    {
        Trees->ClearTreesInside(area);
    }
}

bool
WorldServices::HasPhysics() const
{
    // An installed physics object has to override this to be counted: the base version, reached
    // with this equal to Physics, answers false.
    return Physics && Physics != this && Physics->HasPhysics();
}

void
WorldServices::OpenMeshCache()
{
    if (Physics && Physics != this)
    {
        Physics->OpenMeshCache();
    }
}

void
WorldServices::CloseMeshCache()
{
    if (Physics && Physics != this)
    {
        Physics->CloseMeshCache();
    }
}

void
WorldServices::SetPhysicsLevel(const bbox3* box)
{
    // The box may be null, as when SetupManager removes the world, so it is handed on untested.
    if (Physics && Physics != this)
    {
        Physics->SetPhysicsLevel(box);
    }
}

bool
WorldServices::GetClosestContact(const line3& ray, int collideMask, Contact& contact)
{
    // Without physics the result is false and contact is not written, so read it only after true.
    return Physics && Physics != this && Physics->GetClosestContact(ray, collideMask, contact);
}

void
WorldServices::ProgressWindow::Open()
{
    // A window that is opened again starts at 0 of 100 with no text, whatever it showed before.
    this->maxValue = 100;
    this->value = 0;
    this->text.Clear();
    this->isOpen = true;
}

namespace
{
/// the engine audio server when it plays sound
zXACTSoundServer3*
SoundingAudioServer()
{
    if (!zXACTSoundServer3::HasInstance())
    {
        return 0;
    }
    zXACTSoundServer3* audio = zXACTSoundServer3::Instance();
    // A closed or muted server counts as none, so callers have a single null test to make.
    return (audio->IsOpen() && !audio->IsSoundDisabled()) ? audio : 0;
}
} // namespace

void
WorldServices::PlayLoadingMusic(const zString& cue)
{
    zXACTSoundServer3* audio = SoundingAudioServer();
    // Music that is already running is left alone, so a second request neither restarts it nor
    // changes the cue.
    if (audio && cue.IsValid() && !audio->IsAsyncPlaybackRunning())
    {
        audio->StartAsyncPlayback(cue.Get());
    }
}

bool
WorldServices::IsLoadingMusicPlaying() const
{
    zXACTSoundServer3* audio = SoundingAudioServer();
    return audio && audio->IsAsyncPlaybackRunning();
}

void
WorldServices::StopLoadingMusic()
{
    if (this->IsLoadingMusicPlaying())
    {
        // A true answer above means that a server was found, so the pointer is used here without a
        // test.
        SoundingAudioServer()->StopAsyncPlayback();
    }
}

void
WorldServices::OpenNavigation()
{
    if (!Navigation::NavigationServer::HasInstance())
    {
        return;
    }
    Navigation::NavigationServer* nav = Navigation::NavigationServer::Instance();
    // An open server is closed first, so that the new world does not begin with the navigation
    // state of the old one.
    if (nav->IsOpen())
    {
        nav->Close();
    }
    nav->Open();
}

void
WorldServices::CloseNavigation()
{
    if (Navigation::NavigationServer::HasInstance() && Navigation::NavigationServer::Instance()->IsOpen())
    {
        Navigation::NavigationServer::Instance()->Close();
    }
}

bool
WorldServices::LoadNavigationMap(const zString& file)
{
    // OpenNavigation has to come first: a map is not loaded into a closed server.
    if (!Navigation::NavigationServer::HasInstance() || !Navigation::NavigationServer::Instance()->IsOpen())
    {
        return false;
    }
    Ptr<Navigation::Map> map = Navigation::Map::Create();
    // The map reaches the server only once it has loaded, so a bad file leaves the server's
    // present map in place.
    if (!map->Load(file))
    {
        return false;
    }
    Navigation::NavigationServer::Instance()->SetMap(map);
    return true;
}

Ptr<WorldServices::Shape>
WorldServices::AttachStaticMeshShape(const matrix44& transform, const zString& material, const zString& meshFile, int meshGroup,
                                     int tag, int categoryBits)
{
    if (Physics && Physics != this)
    {
        return Physics->AttachStaticMeshShape(transform, material, meshFile, meshGroup, tag, categoryBits);
    }
    // Without physics the pointer is null, so callers must test it before use.
    return Ptr<Shape>();
}

Util::Array<Ptr<WorldServices::Shape>>
WorldServices::ReadMeshShapes(const zString& name, const matrix44& transform, int tag)
{
    if (Physics && Physics != this)
    {
        return Physics->ReadMeshShapes(name, transform, tag);
    }
    return Util::Array<Ptr<Shape>>();
}

void
WorldServices::AttachStaticShape(Shape* shape)
{
    if (Physics && Physics != this)
    {
        Physics->AttachStaticShape(shape);
    }
}

void
WorldServices::RemoveStaticShape(Shape* shape)
{
    if (Physics && Physics != this)
    {
        Physics->RemoveStaticShape(shape);
    }
}

Ptr<WorldServices::PostEffect>
WorldServices::CreatePostEffect()
{
    return PostEffect::Create();
}

void
WorldServices::PostEffect::SetTransform(const matrix44& m)
{
    this->transform = m;
    this->invTransform = m;
    // The inverse is worked out once here, because IsInside needs it for each point it tests. The
    // two matrices must be changed together.
    this->invTransform.invert_simple();
}

bool
WorldServices::PostEffect::IsInside(const vector3& point) const
{
    vector3 local;
    this->invTransform.Mult(point, local);
    // Any shape but Box is tested as a sphere of radius 1 in local space, while the box has sides
    // of 1, borders included. With a scale of 10 at the origin, a point at x = 6 becomes 0.6:
    // inside the sphere, outside the box.
    if (Box != this->shapeType)
    {
        return local.len() <= 1.0f;
    }
    return local.x >= -0.5f && local.x <= 0.5f && local.y >= -0.5f && local.y <= 0.5f && local.z >= -0.5f && local.z <= 0.5f;
}

Util::Array<unsigned int>
WorldServices::GetEntitiesInSphere(const vector3& centre, float radius)
{
    if (Physics && Physics != this)
    {
        return Physics->GetEntitiesInSphere(centre, radius);
    }
    return Util::Array<unsigned int>();
}

Util::Array<unsigned int>
WorldServices::GetEntitiesInBox(const vector3& scale, const matrix44& transform)
{
    if (Physics && Physics != this)
    {
        return Physics->GetEntitiesInBox(scale, transform);
    }
    return Util::Array<unsigned int>();
}

Util::Array<Ptr<WorldServices::GfxEntity>>
WorldServices::CreateGraphicsEntities(const zString& resource, const matrix44& transform)
{
    // There is no object to forward to here, so the base result is empty whatever the arguments.
    return Util::Array<Ptr<GfxEntity>>();
}

Util::Array<Ptr<WorldServices::GfxEntity>>
WorldServices::GetRootCellLights()
{
    return Util::Array<Ptr<GfxEntity>>();
}

/// the render device's ray through the input server's mouse position
bool
WorldServices::ComputeMouseRay(float length, line3& ray)
{
    // The mouse itself may be missing even when the input server exists. On false the ray is left
    // unwritten.
    if (!zGfxServer2::HasInstance() || !Input2::InputServer::HasInstance() ||
        !Input2::InputServer::Instance()->GetMouse().isvalid())
    {
        return false;
    }
    const vector2& pos = Input2::InputServer::Instance()->GetMouse()->GetNormalizedPosition();
    ray = zGfxServer2::Instance()->ComputeWorldMouseRay(pos, length);
    return true;
}

Ptr<WorldServices::ProgressWindow>
WorldServices::CreateProgressWindow(const zString& layout)
{
    return UI::ProgressBarWindow::CreateLoadingDisplay(layout);
}
} // namespace Managers
