//------------------------------------------------------------------------------
//  gfxentitybuilders.cc
//------------------------------------------------------------------------------
#include "framework/util/gfxentitybuilders.h"
#include "engine/scene/ztransformnode.h"
#include "foundation/core/debug.h"
#include "framework/graphics/charentity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/util/gfxlevel.h"
#include "framework/util/gfxresourcetree.h"

namespace Util
{
namespace
{
/// bakes the body's initial transform into the entity's sub-resource roots
void
Bake(Graphics::Entity* entity, GfxPhysicsBody* body)
{
    // Works on resources that are already loaded: one that isn't there is skipped in silence and
    // its root stays unbaked. Example with translations only: a node at x = 5 and a body that
    // starts at x = 3 give a baked root at x = 2. With the entity following the body, the model
    // appears at 3 + 2 = 5 at the start and at 10 + 2 = 12 once the body has moved to x = 10.
    z_assert(0 != body);
    z_assert(0 != entity);
    if (entity->GetResource())
    {
        GfxResourceTree::BakeMatrix(entity->GetResource()->GetNode(), body->GetInitialTransform());
    }
    // A body can have a model link without a shadow link, so both the link and the loaded resource
    // are tested. The shadow takes the same initial transform as the model, so that both follow
    // the body alike.
    if (body->GetLinkName(GfxPhysicsBody::ShadowLink).IsValid() && entity->GetShadowResource())
    {
        GfxResourceTree::BakeMatrix(entity->GetShadowResource()->GetNode(), body->GetInitialTransform());
    }
}

/// the bodies with a model link, in body order
Util::Array<GfxPhysicsBody*>
ModelBodies(GfxPhysicsComposite* composite)
{
    // Uses the same test as HasLinkType(ModelLink), so the result is non-empty exactly when that
    // returns true. Link indices are handed out in this order when the entities are created.
    Util::Array<GfxPhysicsBody*> bodies;
    for (int i = 0; i < composite->GetNumBodies(); i++)
    {
        GfxPhysicsBody* body = composite->GetBodyAt(i);
        if (body->GetLinkName(GfxPhysicsBody::ModelLink).IsValid())
        {
            bodies.Append(body);
        }
    }
    return bodies;
}

/// each model body's entity (at its link index) takes the body's transform
void
FollowBodies(GfxPhysicsComposite* composite, const GfxEntityArray& entities)
{
    Util::Array<GfxPhysicsBody*> bodies = ModelBodies(composite);
    for (int i = 0; i < bodies.Size(); i++)
    {
        // The link index, not the loop counter, picks the entity, so the array must be the one
        // built for this composite. The initial -1 of a body that never got an index trips the
        // assert.
        const int linkIndex = bodies[i]->GetLinkIndex();
        z_assert((linkIndex >= 0) && (linkIndex < entities.Size()));
        entities[linkIndex]->SetTransform(bodies[i]->GetTransform());
    }
}
} // namespace

//------------------------------------------------------------------------------
GfxEntityArray
PhysicsGfxUtil::CreateGraphicsEntities(GfxPhysicsEntity* physicsEntity)
{
    z_assert(physicsEntity);
    GfxPhysicsComposite* composite = physicsEntity->GetComposite();
    z_assert(composite);
    GfxEntityArray entities;
    // These three cases must stay in step with SetupGraphicsEntities and UpdateGraphicsEntities,
    // which choose by the same tests and expect what is created here: one CharEntity, one entity
    // per linked body, or a single entity.
    if (composite->IsRagdoll())
    {
        entities.Append(Graphics::CharEntity::Create());
    }
    else if (composite->HasLinkType(GfxPhysicsBody::ModelLink))
    {
        Util::Array<GfxPhysicsBody*> bodies = ModelBodies(composite);
        for (int i = 0; i < bodies.Size(); i++)
        {
            // Set before the append, so the current size is the slot the new entity will take.
            // With bodies A, B and C where only B has no model link, A gets 0, C gets 1 and B
            // keeps the index it had.
            bodies[i]->SetLinkIndex(entities.Size());
            entities.Append(Graphics::Entity::Create());
        }
    }
    else
    {
        entities.Append(Graphics::Entity::Create());
    }
    return entities;
}

//------------------------------------------------------------------------------
void
PhysicsGfxUtil::SetupBodyEntity(Graphics::Entity* entity, const zString& resourceName, GfxPhysicsBody* body,
                                bool attachToLevel)
{
    entity->SetTransform(body->GetTransform());
    entity->SetResourceName(GfxResourceTree::SubResourceName(resourceName, body->GetLinkName(GfxPhysicsBody::ModelLink)));
    const zString shadowLink = body->GetLinkName(GfxPhysicsBody::ShadowLink);
    if (shadowLink.IsValid())
    {
        entity->SetShadowResourceName(GfxResourceTree::SubResourceName(resourceName, shadowLink));
    }
    if (attachToLevel)
    {
        GfxLevel::Get()->AttachEntity(entity);
    }
    else
    {
        // An entity that isn't attached has its resource validated here instead, because the bake
        // below needs it.
        entity->ValidateResource();
    }
    // Has to stay last: it reads the resources that the names set above lead to.
    Bake(entity, body);
}

//------------------------------------------------------------------------------
bool
PhysicsGfxUtil::SetupGraphicsEntities(const zString& resourceName, GfxPhysicsEntity* physicsEntity,
                                      const GfxEntityArray& graphicsEntities, bool attachToLevel)
{
    z_assert(physicsEntity);
    GfxPhysicsComposite* composite = physicsEntity->GetComposite();
    Graphics::Level* graphicsLevel = GfxLevel::Get();
    if (composite && composite->IsRagdoll())
    {
        Graphics::Entity* graphicsEntity = graphicsEntities.Size() > 0 ? graphicsEntities[0].get_unsafe() : 0;
        // The cast below is unchecked, so the type is asserted first. CreateGraphicsEntities puts
        // the character in slot 0.
        z_assert(graphicsEntity && graphicsEntity->IsA(Graphics::CharEntity::RTTI));
        z_assert(graphicsLevel);
        Graphics::CharEntity* charEntity = (Graphics::CharEntity*)graphicsEntity;
        charEntity->SetTransform(physicsEntity->GetTransform());
        charEntity->SetResourceName(resourceName);
        if (attachToLevel)
        {
            graphicsLevel->AttachEntity(charEntity);
        }
        // Fetched only after the resource name is set, since the character must exist by now.
        // Binding it is what lets WriteJoints in UpdateGraphicsEntities reach its joints, so setup
        // has to run before the first update.
        zCharacter2* zepCharacter = charEntity->GetCharacter();
        z_assert(zepCharacter);
        composite->BindCharacter(zepCharacter);
        return true;
    }

    z_assert(resourceName.IsValid());
    z_assert(composite);
    z_assert(graphicsEntities.Size() > 0);
    // A level is required here even when attachToLevel is false.
    z_assert(graphicsLevel);
    if (composite->HasLinkType(GfxPhysicsBody::ModelLink))
    {
        Util::Array<GfxPhysicsBody*> bodies = ModelBodies(composite);
        for (int i = 0; i < bodies.Size(); i++)
        {
            // The index was stored by CreateGraphicsEntities, so that must have run for this
            // physics entity, and the array must still have its original order.
            const int linkIndex = bodies[i]->GetLinkIndex();
            z_assert(linkIndex >= 0 && linkIndex < graphicsEntities.Size());
            SetupBodyEntity(graphicsEntities[linkIndex].get(), resourceName, bodies[i], attachToLevel);
        }
        return true;
    }
    // Without model links the one entity shows the whole resource and follows the composite. No
    // root matrix is baked in this case.
    z_assert(graphicsEntities.Size() == 1);
    Graphics::Entity* entity = graphicsEntities[0].get();
    entity->SetResourceName(resourceName);
    entity->SetTransform(composite->GetTransform());
    if (attachToLevel)
    {
        graphicsLevel->AttachEntity(entity);
    }
    return false;
}

//------------------------------------------------------------------------------
bool
PhysicsGfxUtil::UpdateGraphicsEntities(GfxPhysicsEntity* physicsEntity, const GfxEntityArray& graphicsEntities)
{
    z_assert(physicsEntity);
    GfxPhysicsComposite* composite = physicsEntity->GetComposite();
    z_assert(composite);
    if (composite->IsRagdoll())
    {
        Graphics::Entity* graphicsEntity = graphicsEntities.Size() > 0 ? graphicsEntities[0].get_unsafe() : 0;
        z_assert(graphicsEntity && graphicsEntity->IsA(Graphics::CharEntity::RTTI));
        // Moves the character as a whole, from the physics entity's transform rather than the
        // composite's; the joints are written separately by the next call.
        graphicsEntity->SetTransform(physicsEntity->GetTransform());
        composite->WriteJoints();
        return true;
    }
    z_assert(graphicsEntities.Size() > 0);
    if (composite->HasLinkType(GfxPhysicsBody::ModelLink))
    {
        FollowBodies(composite, graphicsEntities);
        return true;
    }
    // No body has a model link, so there are no link indices to go by and each entity gets the
    // same composite transform.
    for (int i = 0; i < graphicsEntities.Size(); i++)
    {
        graphicsEntities[i]->SetTransform(composite->GetTransform());
    }
    return false;
}

//------------------------------------------------------------------------------
GfxEntityArray
SegmentedGfxUtil::CreateGraphicsEntities(const zString& resourceName, const matrix44& transform, bool attachToLevel)
{
    Graphics::Level* graphicsLevel = GfxLevel::Get();
    z_assert(graphicsLevel);
    // Loaded only to read the node tree; the entities are given names, not this pointer. The
    // matching release is at the end, after the last use of root and segments.
    Ptr<Graphics::Resource> res = Graphics::ResourceManager::Instance()->LoadResource(resourceName);
    zRoot* root = res->GetNode();
    GfxEntityArray entities;
    Util::Array<zTransformNode*> segments = GfxResourceTree::FindSegmentNodes(root);
    for (int i = 0; i < segments.Size(); i++)
    {
        const zString name = segments[i]->GetName();
        Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
        entity->SetResourceName(GfxResourceTree::SubResourceName(resourceName, "model/" + name));
        entity->SetTransform(transform);
        // Asked per segment, as a segment may lack a shadow node of its name. A segment "x" of
        // resource "a/b" is named "a/b/model/x", and "a/b/shadow/x" only if that node exists.
        if (GfxResourceTree::HasShadow(root, name.Get()))
        {
            entity->SetShadowResourceName(GfxResourceTree::SubResourceName(resourceName, "shadow/" + name));
        }
        if (attachToLevel)
        {
            graphicsLevel->AttachEntity(entity.get());
        }
        entities.Append(entity);
    }
    // A resource without segment nodes still yields one entity, so the returned array is never
    // empty.
    if (entities.IsEmpty())
    {
        Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
        entity->SetResourceName(resourceName);
        entity->SetTransform(transform);
        if (attachToLevel)
        {
            graphicsLevel->AttachEntity(entity.get());
        }
        entities.Append(entity);
    }
    Graphics::ResourceManager::Instance()->ReleaseResource(res);
    return entities;
}

//------------------------------------------------------------------------------
StateGfxUtil::StateEntities
StateGfxUtil::CreateStateGraphicsEntities(const zString& resourceName, GfxPhysicsStateEntity* physicsEntity,
                                          const matrix44& transform, Util::Array<zTransformNode*>* stateNodesOut)
{
    z_assert(resourceName.IsValid());
    Ptr<Graphics::Resource> res = Graphics::ResourceManager::Instance()->LoadResource(resourceName);
    zRoot* root = res->GetNode();
    Util::Array<zTransformNode*> stateNodes = GfxResourceTree::FindStateNodes(root);
    // The list holds bare pointers into the resource's tree and keeps no node alive by itself.
    if (stateNodesOut)
    {
        *stateNodesOut = stateNodes;
    }
    const bool hasShadow = GfxResourceTree::HasShadow(root);
    StateEntities states;
    for (int i = 0; i < stateNodes.Size(); i++)
    {
        const zString stateName = stateNodes[i]->GetName();
        GfxEntityArray entities;
        // Without a physics entity, or when it has no state of this name, the index is -1 and
        // composite stays null, which leads to the single-entity branch below.
        const int stateIndex = physicsEntity ? physicsEntity->FindStateIndex(stateName) : -1;
        GfxPhysicsComposite* composite = (stateIndex >= 0) ? physicsEntity->GetStateComposite(stateIndex) : 0;
        if (stateIndex >= 0)
        {
            z_assert(0 != composite);
        }
        if (composite && composite->HasLinkType(GfxPhysicsBody::ModelLink))
        {
            Util::Array<GfxPhysicsBody*> bodies = ModelBodies(composite);
            for (int b = 0; b < bodies.Size(); b++)
            {
                bodies[b]->SetLinkIndex(entities.Size());
                Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
                // Loads and bakes the sub-resources but leaves the entity unattached; no entity
                // made in this method is attached to a level.
                PhysicsGfxUtil::SetupBodyEntity(entity.get(), resourceName, bodies[b], false);
                entities.Append(entity);
            }
        }
        else
        {
            // Starts at the caller's transform, even where the state has a composite;
            // UpdateStateGraphicsEntities later moves it to the composite's transform.
            Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
            entity->SetTransform(transform);
            entity->SetResourceName(GfxResourceTree::SubResourceName(resourceName, "model/" + stateName));
            if (hasShadow)
            {
                entity->SetShadowResourceName(GfxResourceTree::SubResourceName(resourceName, "shadow/" + stateName));
            }
            entities.Append(entity);
        }
        // If two state nodes share a name, the first one's entities are kept and the later set is
        // dropped. Link indices stay valid, because both passes number the same bodies from 0.
        if (!states.Contains(stateName))
        {
            states.Add(stateName, entities);
        }
    }
    if (0 == states.Size())
    {
        GfxEntityArray entities;
        if (physicsEntity)
        {
            // Creation must come first, since setup finds each body's entity by the link index
            // stored there.
            entities = PhysicsGfxUtil::CreateGraphicsEntities(physicsEntity);
            PhysicsGfxUtil::SetupGraphicsEntities(resourceName, physicsEntity, entities, false);
        }
        else
        {
            Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
            entity->SetTransform(transform);
            entity->SetResourceName(resourceName);
            entities.Append(entity);
        }
        states.Add("default", entities);
    }
    // Root and the state nodes are read until here, so the release can't move further up.
    Graphics::ResourceManager::Instance()->ReleaseResource(res);
    return states;
}

//------------------------------------------------------------------------------
void
StateGfxUtil::UpdateStateGraphicsEntities(const zString& stateName, GfxPhysicsStateEntity* physicsEntity,
                                          StateEntities& states)
{
    z_assert(0 != physicsEntity);
    z_assert(stateName.IsValid());
    const int stateIndex = physicsEntity->FindStateIndex(stateName);
    GfxPhysicsComposite* stateComposite = (stateIndex >= 0) ? physicsEntity->GetStateComposite(stateIndex) : 0;
    // The name must be a state known to physics; an unknown one stops at this assert.
    z_assert(0 != stateComposite);
    const IndexT arrayIndex = states.FindIndex(stateName);
    // Physics may have a state for which the resource has no node. There is then nothing to move.
    if (InvalidIndex == arrayIndex)
    {
        return;
    }
    // A reference, so the stored array is used in place without a copy.
    GfxEntityArray& stateGraphicsEntities = states.ValueAtIndex(arrayIndex);
    if (stateComposite->HasLinkType(GfxPhysicsBody::ModelLink))
    {
        FollowBodies(stateComposite, stateGraphicsEntities);
        return;
    }
    for (int i = 0; i < stateGraphicsEntities.Size(); i++)
    {
        // Entities that have no resource yet are passed over and keep their earlier transform
        // until an update finds one.
        if (stateGraphicsEntities[i]->GetResource())
        {
            stateGraphicsEntities[i]->SetTransform(stateComposite->GetTransform());
        }
    }
}
} // namespace Util
