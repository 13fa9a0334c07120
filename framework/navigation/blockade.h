#pragma once
//------------------------------------------------------------------------------
/**
    @class Navigation::Blockade
    A region of the level that, while active, closes the navigation-map
    nodes inside it and makes their neighbours dearer (penalty + 0.25
    each) and border nodes, so that searches go around it. The transform
    carries the region's rotation, its scale per axis in the rotation rows
    and its position in the translation row.

    A blockade remembers what it applied and to which map: deactivating,
    unregistering or destroying it takes exactly that back. A node covered
    by several active blockades stays closed until the last of them is
    off. Covered node ids belong to the map that was current at
    SetTransform; when the navigation server's map has changed since, the
    blockade covers the region again on the new map before it applies.

    @class Navigation::BoxBlockade
    The unit box of half size 0.5 (plus 0.05 margin) under the transform.

    @class Navigation::SphereBlockade
    The nodes strictly closer to the position than the length of the
    transform's z row.
*/
#include "framework/foundation/refcounted.h"
#include "framework/navigation/map.h"
#include "engine/mathlib/matrix44.h"

namespace Navigation
{
class Blockade : public Foundation::RefCounted
{
    FoundationDeclareClass(Blockade);
public:
    Blockade();
    /// stores the transform and recomputes the covered nodes (the map changes at the next Apply)
    virtual void SetTransform(const matrix44& m);
    /// draws the blockade's shape
    virtual void RenderDebug();

    /// switches the blockade; the map changes only when the flag changes
    void SetActive(bool b);
    bool IsActive() const { return this->active; }
    /// brings the map in line with the active flag and the covered nodes
    void Apply();
    const matrix44& GetTransform() const { return this->transform; }
    /// covered node ids, of the map current at SetTransform
    const Util::Array<int>& GetCoveredNodes() const { return this->coveredNodes; }

protected:
    ~Blockade() override;
    /// takes back what an earlier Apply did; true when the map changed
    bool Withdraw();

    bool active;
    matrix44 transform;
    Util::Array<int> coveredNodes;
    /// the map the covered ids belong to
    Ptr<Map> coveredMap;
    /// what the last Apply closed, and on which map
    Util::Array<int> appliedNodes;
    Ptr<Map> appliedMap;
};

class BoxBlockade : public Blockade
{
    FoundationDeclareClass(BoxBlockade);
public:
    void SetTransform(const matrix44& m) override;
    void RenderDebug() override;
};

class SphereBlockade : public Blockade
{
    FoundationDeclareClass(SphereBlockade);
public:
    void SetTransform(const matrix44& m) override;
    void RenderDebug() override;
};
} // namespace Navigation
FoundationRegisterClass(Navigation::Blockade);
FoundationRegisterClass(Navigation::BoxBlockade);
FoundationRegisterClass(Navigation::SphereBlockade);
