#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::BarMarker

    What the bar kinds without a visible object share: the hidden marker
    entity that the level editor sees while editing, and the check of the
    resource names a sequence gives them.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "foundation/core/ptr.h"

namespace Graphics { class Entity; }

namespace Sequencer
{
class TrackBar;

class BarMarker
{
public:
    /// a marker of the resource in the current graphics level, hidden, at the transform
    static Ptr<Graphics::Entity> Create(const zString& resource, const matrix44& transform);
    /// takes the entity out of the graphics level and releases it
    static void Remove(Ptr<Graphics::Entity>& entity);
    /// the marker matrix: a uniform scale, then the translation
    static matrix44 Matrix(const vector3& translation, float scale);
    /// a name a sequence may give: not empty, no "..", no leading "/", no assign prefix, no "\"
    static bool IsSafeResourceName(const zString& name);
    /// a message about the bar's data, under its sequence's name
    static void Report(const TrackBar& bar, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
};
} // namespace Sequencer
