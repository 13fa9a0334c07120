#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::CompositeLoader

    Reads physics composite files "physics:<name>.xml": a "Physics" root
    with one or more "Composite" elements of rigid bodies (box, sphere and
    capsule shapes), joints ("BallAndSocket", "Hinge", "UniversalJoint",
    "Slider", "Hinge2") and static "MeshShape"s. Joint stops and motor
    velocities are given in degrees (a slider's velocity as it stands);
    "rot" attributes are quaternions x, y, z, w.

    The files are data: a name that could leave the physics folder (".."
    or a leading "/", or characters other than letters, digits, "_", "/"
    and "-"), a file that does not parse, a missing attribute, counts that
    do not match the children, an unknown material or body name all give
    a message and no composites. A missing file gives none silently.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "foundation/core/ptr.h"

namespace Physics
{
class Composite;
class Shape;

class CompositeLoader
{
public:
    /// every composite of the file, in file order, filled and detached
    static Util::Array<Ptr<Composite>> Load(const zString& name);
    /// the mesh shapes of a file whose first composite has only mesh shapes,
    /// placed at the transform, not attached
    static Util::Array<Ptr<Shape>> LoadMeshShapes(const zString& name, const matrix44& transform, int userTag);
    /// a physics name that stays inside the physics folder
    static bool IsValidName(const zString& name);
    /// the rotation of a quaternion (not normalised) with a translation
    static matrix44 MakeTransform(const vector4& rot, const vector3& pos);
};
} // namespace Physics
