//------------------------------------------------------------------------------
//  hvstategfxutil.cc
//------------------------------------------------------------------------------
#include "game/tools/hvstategfxutil.h"

#include "engine/scene/ztransformnode.h"
#include "foundation/core/debug.h"
#include "framework/game/entity.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/message/entitymessages.h"
#include "framework/util/gfxresourcetree.h"
#include "game/graphics/hvgfxentity.h"

namespace HvStateGfxUtil
{
// Builds the graphics entities for an object with states, holding the resource only while its node
// tree is read. CreateStateGraphicsEntities first sends the state nodes to the entity, then makes
// a graphics entity for each node and has SetStateResourceNames point it at its part of the
// resource. With resource "a/b/" and state "open" the model name becomes "a/b/model/open".
void
SetStateResourceNames(Graphics::Entity* gfxEntity, bool hasShadow, const zString& resourceName,
                      const zString& stateName)
{
    zString base = resourceName;
    base.TrimRight("/");
    gfxEntity->SetResourceName(base + "/model/" + stateName);
    if (hasShadow)
    {
        gfxEntity->SetShadowResourceName(base + "/shadow/" + stateName);
    }
}

// A resource that does not load, or has no model, sends no ConfigureStates, but still gives the
// "default" entry unless noDefault is set. The same transform goes to every entity made here.
StateTable
CreateStateGraphicsEntities(Game::Entity* entity, const zString& resourceName, bool noDefault,
                            const matrix44& transform)
{
    z_assert2(resourceName.IsValid(), "resourceName.IsValid()");
    StateTable states;
    Graphics::ResourceManager* resources = Graphics::ResourceManager::Instance();
    Ptr<Graphics::Resource> resource = resources->LoadResource(resourceName);
    zRoot* root = resource.isvalid() ? (zRoot*)resource->GetNode() : 0;
    if (root && Util::GfxResourceTree::HasModel(root))
    {
        const Util::Array<zTransformNode*> nodes = Util::GfxResourceTree::FindStateNodes(root);
        Ptr<Message::ConfigureStates> configure = Message::ConfigureStates::Create();
        for (IndexT i = 0; i < nodes.Size(); i++)
        {
            configure->AddStateNode(nodes[i]);
        }
        // The node pointers lead into the loaded tree, so this must come before the resource is
        // released at the end.
        entity->SendSync(configure.get_unsafe());

        const bool hasShadow = Util::GfxResourceTree::HasShadow(root);
        for (IndexT i = 0; i < nodes.Size(); i++)
        {
            const zString name = nodes[i]->GetName();
            Ptr<Graphics::HvGfxEntity> gfx = Graphics::HvGfxEntity::Create();
            gfx->SetTransform(transform);
            SetStateResourceNames(gfx.get_unsafe(), hasShadow, resourceName, name);
            // two nodes of one name share the state
            if (!states.Contains(name))
            {
                states.Add(name, EntityArray());
            }
            // Nodes named "on", "off" and "on" give two entries: "on" with two entities and "off"
            // with one.
            states[name].Append(Ptr<Graphics::Entity>(gfx));
        }
    }
    if (states.IsEmpty() && !noDefault)
    {
        Ptr<Graphics::HvGfxEntity> gfx = Graphics::HvGfxEntity::Create();
        gfx->SetTransform(transform);
        gfx->SetResourceName(resourceName);
        EntityArray one;
        one.Append(Ptr<Graphics::Entity>(gfx));
        states.Add("default", one);
    }
    if (resource.isvalid())
    {
        // Pairs with the LoadResource above and is skipped when that gave nothing; the nodes are
        // not used past this point.
        resources->ReleaseResource(resource);
    }
    return states;
}
} // namespace HvStateGfxUtil
