//------------------------------------------------------------------------------
//  barmarker.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/barmarker.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "foundation/core/debug.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/level.h"
#include "framework/sequencer/trackbar.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/util/gfxlevel.h"

namespace Sequencer
{
// Creates and removes hidden marker entities in the current graphics level, checks resource names
// and reports problems of a bar. Create also works without a level: the entity is then returned
// unattached. Remove is its counterpart and clears the caller's pointer, so calling it twice does
// no harm.
Ptr<Graphics::Entity>
BarMarker::Create(const zString& resource, const matrix44& transform)
{
    Ptr<Graphics::Entity> e = Graphics::Entity::Create();
    e->SetResourceName(resource);
    e->SetTransform(transform);
    if (Graphics::Level* level = Util::GfxLevel::Get())
    {
        level->AttachEntity(e);
    }
    e->SetVisible(false);
    return e;
}

void
BarMarker::Remove(Ptr<Graphics::Entity>& entity)
{
    if (!entity.isvalid())
    {
        return;
    }
    // Only an active entity is taken out of the level; the caller's reference is dropped in either
    // case.
    if (entity->IsActive())
    {
        if (Graphics::Level* level = Util::GfxLevel::Get())
        {
            level->RemoveEntity(entity);
        }
    }
    entity = 0;
}

matrix44
BarMarker::Matrix(const vector3& translation, float scale)
{
    matrix44 m;
    m.scale(vector3(scale, scale, scale));
    m.translate(translation);
    return m;
}

bool
BarMarker::IsSafeResourceName(const zString& name)
{
    if (name.IsEmpty())
    {
        return false;
    }
    const char* s = name.Get();
    // A purely textual test: "meshes/box" passes, while "/box", "a:box" and even "a..b" fail. It
    // does not look whether the resource exists.
    return ('/' != s[0]) && (0 == strstr(s, "..")) && (0 == strchr(s, ':')) && (0 == strchr(s, '\\'));
}

void
BarMarker::Report(const TrackBar& bar, const char* fmt, ...)
{
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    // Longer text is cut to 1023 characters plus the terminator. The finished text is then passed
    // on as a "%s" argument, so percent signs in it are not formatted again.
    vsnprintf(buf, sizeof(buf), fmt, args);
    va_end(args);
    if (TrackSequencer* s = bar.GetSequencer())
    {
        s->Report("bar '%s': %s", Core::QuotedText(bar.GetName().Get()).Get(), buf);
    }
    else
    {
        z_printf("Sequencer bar '%s': %s\n", Core::QuotedText(bar.GetName().Get()).Get(), buf);
    }
}
} // namespace Sequencer
