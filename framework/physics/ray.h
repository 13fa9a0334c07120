#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::Ray

    A ray check against the current level: an origin, a vector whose
    length is the ray's, an exclusion filter and its own ODE ray geometry.
    DoRayCheck appends one contact per intersection (at most 16 per
    shape), in the order ODE visits the geometries.
*/
#include <ode/common.h>
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector3.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"
#include "framework/physics/contactpoint.h"
#include "framework/physics/filterset.h"

namespace Physics
{
class Ray : public Foundation::RefCounted
{
    FoundationDeclareClass(Ray);
public:
    Ray();

    /// casts the ray under the transform; returns the number of contacts appended
    virtual int DoRayCheck(const matrix44& transform, Util::Array<ContactPoint>& contacts, bool backFaceCulling);

    void SetOrigin(const vector3& v) { this->orig = v; }
    const vector3& GetOrigin() const { return this->orig; }
    void SetVector(const vector3& v);
    const vector3& GetVector() const { return this->vec; }
    const vector3& GetNormVector() const { return this->normVec; }
    void SetExcludeFilterSet(const FilterSet& f) { this->excludeFilterSet = f; }
    const FilterSet& GetExcludeFilterSet() const { return this->excludeFilterSet; }

protected:
    ~Ray() override;

private:
    static void OdeRayCallback(void* data, dGeomID o1, dGeomID o2);

    vector3 orig;
    vector3 vec;
    vector3 normVec;
    FilterSet excludeFilterSet;
    dGeomID odeRayId;
    vector3 worldStart;
    vector3 worldUnit;
    static Util::Array<ContactPoint>* contactsArray;
};
} // namespace Physics
FoundationRegisterClass(Physics::Ray);
