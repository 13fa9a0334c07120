//------------------------------------------------------------------------------
//  cell.cc
//------------------------------------------------------------------------------
#include "framework/graphics/cell.h"
#include "foundation/util/random.h"

namespace Graphics
{
// Keeps entities in a tree of boxes and links observers, cameras or lights, with what they can
// see. Insertion looks up the deepest fitting cell, pools the entity there and adds to the
// counters of that cell and its ancestors; removal undoes this. UpdateLinks reads those counters
// to skip subtrees and hands its clip result down, so that children of a fully visible cell need
// no test. In each frame the old links are cleared first, then the camera pass runs, then the
// light passes, which consider just those entities that already have a camera link.
FoundationImplementClass(Graphics::Cell, Foundation::RefCounted);

Cell::Cell() :
    parentCell(0),
    numEntitiesInHierarchyAllTypes(0)
{
    this->box.vmin.zero();
    this->box.vmax.zero();
    float r = (float)Util::Rand() / (float)Util::RandMax;
    float g = (float)Util::Rand() / (float)Util::RandMax;
    float b = (float)Util::Rand() / (float)Util::RandMax;
    this->debugColor.set(r, g, b, 0.1f);
    for (int i = 0; i < Entity::NumTypes; i++)
    {
        this->numEntitiesInHierarchyByType[i] = 0;
    }
}

/**
    Children go first; entities still pooled here leave the hierarchy
    without being deactivated.
*/
Cell::~Cell()
{
    // Releasing the children while this cell still stands lets their destructors walk up
    // parentCell and take their entities off this cell's counters, which the assert at the end
    // expects to be zero.
    this->childCellArray.Delete();
    for (int type = 0; type < Entity::NumTypes; type++)
    {
        Util::Array<Ptr<Entity>>& pool = this->entityPool[type];
        while (!pool.IsEmpty())
        {
            // This reference keeps the entity alive through OnRemoveFromCell and the erase, even
            // when the pool held the last one.
            Ptr<Entity> entity = pool.Back();
            this->UpdateNumEntitiesInHierarchy((Entity::Type)type, -1);
            entity->OnRemoveFromCell();
            pool.EraseIndex(pool.Size() - 1);
        }
    }
    z_assert(0 == this->numEntitiesInHierarchyAllTypes);
}

void
Cell::OnAttachToLevel(Level* level)
{
    for (IndexT i = 0; i < this->childCellArray.Size(); i++)
    {
        this->childCellArray[i]->OnAttachToLevel(level);
    }
}

void
Cell::OnRemoveFromLevel()
{
    for (IndexT i = 0; i < this->childCellArray.Size(); i++)
    {
        this->childCellArray[i]->OnRemoveFromLevel();
    }
}

//------------------------------------------------------------------------------
void
Cell::BeginChildCells(int num)
{
    z_assert(num > 0);
    z_assert(0 == this->childCellArray.Size());
    this->childCellArray.SetSize(num);
}

void
Cell::SetChildCell(int index, Cell* cell)
{
    z_assert(cell);
    z_assert2(!this->childCellArray[index].isvalid(), "this->childCellArray[index] == 0");
    this->childCellArray[index] = cell;
    // The way up is a plain pointer while the way down is counted, so parent and child do not keep
    // each other alive. Entities already in the child are not added to this cell's counters, so
    // link the cells before filling them.
    cell->parentCell = this;
}

void
Cell::EndChildCells()
{
    for (IndexT i = 0; i < this->childCellArray.Size(); i++)
    {
        z_assert2(this->childCellArray[i].isvalid(), "this->childCellArray[i] != 0");
    }
}

Cell*
Cell::GetChildCellAt(int index) const
{
    z_assert2(this->childCellArray[index].isvalid(), "childCellArray[index] != 0");
    return this->childCellArray[index].get();
}

Entity*
Cell::GetEntityAt(Entity::Type type, int index) const
{
    z_assert2(this->entityPool[type][index].isvalid(), "entityPool[type][index] != 0");
    return this->entityPool[type][index].get();
}

int
Cell::GetNumEntitiesInHierarchy(Entity::Type type) const
{
    z_assert((type >= 0) && (type < Entity::NumTypes));
    return this->numEntitiesInHierarchyByType[type];
}

// Bit n of the mask stands for type n. With 5 shapes, 2 lights and 1 camera below, mask 3 gives 5
// + 2 = 7.
int
Cell::GetNumEntitiesInHierarchyByTypeMask(int typeMask) const
{
    int num = 0;
    for (int type = 0; type < Entity::NumTypes; type++)
    {
        if (typeMask & (1 << type))
        {
            num += this->numEntitiesInHierarchyByType[type];
        }
    }
    return num;
}

void
Cell::UpdateNumEntitiesInHierarchy(Entity::Type type, int num)
{
    z_assert((type >= 0) && (type < Entity::NumTypes));
    // Walks from this cell to the root, so an insertion or removal costs one step for each level
    // of the tree, and reading a subtree's count costs none.
    for (Cell* p = this; p; p = p->parentCell)
    {
        p->numEntitiesInHierarchyAllTypes += num;
        p->numEntitiesInHierarchyByType[type] += num;
        z_assert(p->numEntitiesInHierarchyAllTypes >= 0);
    }
}

//------------------------------------------------------------------------------
Cell*
Cell::FindEntityContainmentCell(Entity* entity)
{
    const bbox3& entityBox = entity->GetBox();
    Cell* cell = this;
    // The root ends the climb without a test, which is how an entity outside every box still gets
    // a cell.
    while (cell->parentCell && !cell->box.Contains(entityBox))
    {
        cell = cell->parentCell;
    }
    bool descended = true;
    while (descended)
    {
        descended = false;
        for (IndexT i = 0; i < cell->childCellArray.Size(); i++)
        {
            Cell* child = cell->childCellArray[i].get();
            if (child->box.Contains(entityBox))
            {
                cell = child;
                descended = true;
                // The first fitting child wins and the search goes on among its own children. A
                // box that straddles two children fits neither and stays with the parent.
                break;
            }
        }
    }
    return cell;
}

void
Cell::InsertEntity(Entity* entity)
{
    Cell* cell = this->FindEntityContainmentCell(entity);
    z_assert(cell);
    cell->AttachEntity(entity);
}

// Puts the entity into this very cell without looking at its box; InsertEntity is the way in that
// picks the cell. The entity must have left its former cell.
void
Cell::AttachEntity(Entity* entity)
{
    z_assert(entity);
    z_assert(entity->GetCell() == 0);
    entity->OnAttachToCell(this);
    Entity::Type type = entity->GetType();
    this->entityPool[type].Append(entity);
    this->UpdateNumEntitiesInHierarchy(type, +1);
}

void
Cell::RemoveEntity(Entity* entity)
{
    z_assert(entity);
    z_assert(entity->GetCell() == this);
    // The pool may hold the last reference, so this one keeps the entity valid until the method
    // returns.
    Ptr<Entity> keep(entity);
    entity->OnRemoveFromCell();
    Entity::Type type = entity->GetType();
    Util::Array<Ptr<Entity>>& pool = this->entityPool[type];
    IndexT index = InvalidIndex;
    for (IndexT i = 0; i < pool.Size(); i++)
    {
        if (pool[i].get_unsafe() == entity)
        {
            index = i;
            break;
        }
    }
    z_assert2(InvalidIndex != index, "0 != iter");
    this->UpdateNumEntitiesInHierarchy(type, -1);
    pool.EraseIndex(index);
}

//------------------------------------------------------------------------------
void
Cell::ClearLinks()
{
    if (0 == this->numEntitiesInHierarchyAllTypes)
    {
        return;
    }
    for (int type = 0; type < Entity::NumTypes; type++)
    {
        Util::Array<Ptr<Entity>>& pool = this->entityPool[type];
        for (IndexT i = 0; i < pool.Size(); i++)
        {
            pool[i]->ClearLinks(Entity::CameraLink);
            pool[i]->ClearLinks(Entity::LightLink);
        }
    }
    for (IndexT i = 0; i < this->childCellArray.Size(); i++)
    {
        this->childCellArray[i]->ClearLinks();
    }
}

void
Cell::LinkBothWays(Entity* observer, Entity* entity, Entity::LinkType linkType)
{
    // Both directions are needed: the observer's list is what a camera renders from, and the
    // entity's own CameraLink count is what admits it to the light pass.
    observer->AddLink(linkType, entity);
    entity->AddLink(linkType, observer);
}

/**
    Inside subtrees are linked without further box tests; Clipped cells
    test each entity, a shape's shadow box against the camera.
*/
void
Cell::UpdateLinks(Entity* observerEntity, int entityTypeMask, Entity::LinkType linkType, Entity::ClipStatus clipStatus)
{
    z_assert(observerEntity);
    if (0 == this->GetNumEntitiesInHierarchyByTypeMask(entityTypeMask))
    {
        return;
    }
    // Invalid is the starting value and Clipped comes from a parent cut by the view; both say
    // nothing certain about this box, so it is tested. Inside is inherited as it stands.
    if ((Entity::Invalid == clipStatus) || (Entity::Clipped == clipStatus))
    {
        clipStatus = observerEntity->GetBoxClipStatus(this->box);
    }
    if (Entity::Outside == clipStatus)
    {
        return;
    }
    const int visibleFlags = zRenderContext::ShapeVisible | zRenderContext::ShadowVisible;
    for (int type = 0; type < Entity::NumTypes; type++)
    {
        if (0 == (entityTypeMask & (1 << type)))
        {
            continue;
        }
        Util::Array<Ptr<Entity>>& pool = this->entityPool[type];
        for (IndexT i = 0; i < pool.Size(); i++)
        {
            Entity* entity = pool[i].get();
            // An entity no camera sees needs no lights. This makes the camera pass a precondition
            // of the light pass.
            if ((Entity::LightLink == linkType) && (0 == entity->GetNumLinks(Entity::CameraLink)))
            {
                continue;
            }
            if (!entity->GetVisible())
            {
                continue;
            }
            if (Entity::Inside == clipStatus)
            {
                if (entity->TestLodVisibility())
                {
                    this->LinkBothWays(observerEntity, entity, linkType);
                    // the camera pass alone decides what is drawn; a light must
                    // not show a shape whose shadow alone is in view
                    if (Entity::CameraLink == linkType)
                    {
                        entity->SetRenderFlag(visibleFlags, true);
                    }
                }
                continue;
            }
            bool shadowCase = (Entity::CameraLink == linkType) && (Entity::Shape == type);
            // A shape out of view can still throw a shadow into it, so the camera tests the shadow
            // box.
            const bbox3& testBox = shadowCase ? entity->GetShadowBox() : entity->GetBox();
            if ((Entity::Outside != observerEntity->GetBoxClipStatus(testBox)) && entity->TestLodVisibility())
            {
                this->LinkBothWays(observerEntity, entity, linkType);
                if (shadowCase)
                {
                    entity->SetRenderFlag(zRenderContext::ShadowVisible, true);
                    // The shape's own box decides this flag separately. A character just past the
                    // screen edge with its shadow reaching in gets ShadowVisible true and
                    // ShapeVisible false.
                    bool shapeVisible = Entity::Outside != observerEntity->GetBoxClipStatus(entity->GetBox());
                    entity->SetRenderFlag(zRenderContext::ShapeVisible, shapeVisible);
                }
            }
        }
    }
    for (IndexT i = 0; i < this->childCellArray.Size(); i++)
    {
        this->childCellArray[i]->UpdateLinks(observerEntity, entityTypeMask, linkType, clipStatus);
    }
}

void
Cell::RenderDebug()
{
    // Relies on Shape and Light being neighbours in the enum, with Camera after them.
    for (int type = Entity::Shape; type <= Entity::Light; type++)
    {
        Util::Array<Ptr<Entity>>& pool = this->entityPool[type];
        for (IndexT i = 0; i < pool.Size(); i++)
        {
            pool[i]->RenderDebug();
        }
    }
    for (IndexT i = 0; i < this->childCellArray.Size(); i++)
    {
        this->childCellArray[i]->RenderDebug();
    }
}
} // namespace Graphics
