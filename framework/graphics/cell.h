#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::Cell

    A node of a level's cell tree: an axis-aligned box, its child cells and
    the entities that live in it, one pool per entity type. Each cell counts
    the entities of its whole subtree (per type and in total), so the link
    walks skip empty subtrees without visiting them.

    An entity lives in the deepest cell whose box contains its box;
    containment is strict on the minimum side and inclusive on the maximum
    side, and the root takes whatever no cell contains.
*/
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector4.h"
#include "foundation/util/array.h"
#include "foundation/util/fixedarray.h"
#include "framework/foundation/refcounted.h"
#include "framework/graphics/entity.h"

namespace Graphics
{
class Level;

class Cell : public Foundation::RefCounted
{
    FoundationDeclareClass(Cell);
public:
    Cell();

    /// passed on to all child cells
    virtual void OnAttachToLevel(Level* level);
    virtual void OnRemoveFromLevel();

    // building the tree
    void BeginChildCells(int num);
    void SetChildCell(int index, Cell* cell);
    /// asserts that every child was set
    void EndChildCells();
    void SetTransform(const matrix44& m) { this->transform = m; }
    const matrix44& GetTransform() const { return this->transform; }
    void SetBox(const bbox3& b) { this->box = b; }
    const bbox3& GetBox() const { return this->box; }
    const vector4& GetDebugColor() const { return this->debugColor; }

    Cell* GetParentCell() const { return this->parentCell; }
    int GetNumChildCells() const { return this->childCellArray.Size(); }
    Cell* GetChildCellAt(int index) const;

    // entities
    int GetNumEntities(Entity::Type type) const { return this->entityPool[type].Size(); }
    Entity* GetEntityAt(Entity::Type type, int index) const;
    /// entities of a type in this cell and every cell below
    int GetNumEntitiesInHierarchy(Entity::Type type) const;
    int GetNumEntitiesInHierarchyAllTypes() const { return this->numEntitiesInHierarchyAllTypes; }
    /// sum over the types whose bit is set (1 shape, 2 light, 4 camera)
    int GetNumEntitiesInHierarchyByTypeMask(int typeMask) const;
    /// into the deepest cell of the tree that contains the entity's box
    void InsertEntity(Entity* entity);
    void AttachEntity(Entity* entity);
    void RemoveEntity(Entity* entity);
    /// the deepest cell around this one that contains the entity's box
    Cell* FindEntityContainmentCell(Entity* entity);

    // links
    /// clears both link types of every entity of the subtree
    void ClearLinks();
    /// links the observer with the entities of the masked types it sees
    void UpdateLinks(Entity* observerEntity, int entityTypeMask, Entity::LinkType linkType,
                     Entity::ClipStatus clipStatus = Entity::Invalid);
    /// debug boxes of the shape and light entities of the subtree
    void RenderDebug();

protected:
    ~Cell() override;

private:
    void UpdateNumEntitiesInHierarchy(Entity::Type type, int num);
    void LinkBothWays(Entity* observer, Entity* entity, Entity::LinkType linkType);

    Cell* parentCell;
    Util::FixedArray<Ptr<Cell>> childCellArray;
    matrix44 transform;
    bbox3 box;
    vector4 debugColor;
    int numEntitiesInHierarchyAllTypes;
    int numEntitiesInHierarchyByType[Entity::NumTypes];
    Util::Array<Ptr<Entity>> entityPool[Entity::NumTypes];
};
} // namespace Graphics

FoundationRegisterClass(Graphics::Cell);
