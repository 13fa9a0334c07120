#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::FilterSet

    The exclusion filter of every ray and collide query: a shape is
    excluded when its category bits share no bit with the category mask,
    or its material, its physics entity's id or its rigid body's id is
    listed.
*/
#include "engine/mathlib/vector3.h"
#include "foundation/util/array.h"

namespace Physics
{
class Shape;

class FilterSet
{
public:
    FilterSet() : categoryMask(0xffffffff) {}

    /// true when the shape is excluded
    bool CheckShape(const Shape* shape) const;
    bool CheckEntityId(unsigned int id) const { return this->entityIds.FindIndex(id) != InvalidIndex; }
    bool CheckRigidBodyId(unsigned int id) const { return this->rigidBodyIds.FindIndex(id) != InvalidIndex; }
    bool CheckMaterialType(int t) const { return this->materialTypes.FindIndex(t) != InvalidIndex; }

    void AddEntityId(unsigned int id) { this->entityIds.Append(id); }
    void AddRigidBodyId(unsigned int id) { this->rigidBodyIds.Append(id); }
    void AddMaterialType(int t) { this->materialTypes.Append(t); }
    void SetCategoryMask(unsigned int m) { this->categoryMask = m; }
    unsigned int GetCategoryMask() const { return this->categoryMask; }
    const Util::Array<unsigned int>& GetEntityIds() const { return this->entityIds; }
    const Util::Array<unsigned int>& GetRigidBodyIds() const { return this->rigidBodyIds; }
    const Util::Array<int>& GetMaterialTypes() const { return this->materialTypes; }

private:
    Util::Array<unsigned int> entityIds;
    Util::Array<unsigned int> rigidBodyIds;
    Util::Array<int> materialTypes;
    unsigned int categoryMask;
};

/// casts four rays from start toward end, offset by radius along up, -up,
/// side and -side; true when any hit, distance the shortest hit distance
/// from the un-offset start (or |end - start| when none)
bool RayBundleCheck(const vector3& start, const vector3& end, const vector3& up, const vector3& side, float radius,
                    const FilterSet& excludeSet, float& outDistance);
} // namespace Physics
