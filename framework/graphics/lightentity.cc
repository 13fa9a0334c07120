//------------------------------------------------------------------------------
//  lightentity.cc
//------------------------------------------------------------------------------
#include "framework/graphics/lightentity.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zlightnode.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/server.h"

namespace Graphics
{
// Holds a light description and, while active, mirrors it into a scene light node that the render
// context binds. SetLight stores the description and pushes it through UpdateLightNode if a node
// exists; otherwise activation does the push. The regular context update repeats just the diffuse
// colour and the matrix, so a new intensity needs no full push. The clip, lod and debug methods
// read the stored description and the transform, never the node.
FoundationImplementClass(Graphics::LightEntity, Graphics::Entity);

// Shared by all light entities and never counted down: a light switched off and on again may go
// from light0 to light1, so a new node does not meet an old name that is still held.
int LightEntity::NodeCounter = 0;

LightEntity::LightEntity() :
    intensity(1.0f)
{
}

LightEntity::~LightEntity()
{
    // the resource lets go of the node before the node goes
    if (this->active)
    {
        this->OnDeactivate();
    }
}

Entity::Type
LightEntity::GetType() const
{
    return Light;
}

void
LightEntity::SetLight(const zLight& l)
{
    // Stored before the push, because UpdateLightNode reads this copy. With no node yet the copy
    // is enough, as OnActivate pushes it later.
    this->light = l;
    if (this->refLightNode.isvalid())
    {
        this->UpdateLightNode();
    }
    // The transform of a point light is rebuilt from range and position: range 20 at (5, 0, 0)
    // gives scale 20 there, and any earlier rotation or scale is dropped.
    if (zLight::Point == this->light.GetType())
    {
        float r = this->light.GetRange();
        matrix44 m;
        m.scale(vector3(r, r, r));
        m.set_translation(this->transform.pos_component());
        this->SetTransform(m);
    }
}

//------------------------------------------------------------------------------
void
LightEntity::OnActivate()
{
    z_assert(!this->active);
    z_assert(!this->resource.isvalid());
    z_assert(!this->refLightNode.isvalid());
    zString name;
    name.Format("lights/light%d", NodeCounter++);
    zKernelServer* ks = zKernelServer::Instance();
    zRoot* pool = ks->New("zroot", "/res/gfx");
    ks->PushCwd(pool);
    this->refLightNode = (zLightNode*)ks->New("zlightnode", name.Get());
    ks->PopCwd();
    this->UpdateLightNode();
    // The base activation binds the resource by this name, so the name and a filled node must both
    // be in place before it runs.
    this->resourceName = name;
    Entity::OnActivate();
}

void
LightEntity::OnDeactivate()
{
    z_assert(this->refLightNode.isvalid());
    Entity::OnDeactivate();
    this->refLightNode->Release();
    // Emptied even if other holders keep the node alive: the next OnActivate asserts an empty
    // reference, and SetLight tests it to decide whether to push.
    this->refLightNode.invalidate();
}

void
LightEntity::UpdateLightNode()
{
    zLightNode* node = this->refLightNode.get();
    node->SetType(this->light.GetType());
    node->SetCastShadows(this->light.GetCastShadows());
    node->SetVector(zShaderState::LightDiffuse, this->light.GetDiffuse() * this->intensity);
    node->SetVector(zShaderState::LightSpecular, this->light.GetSpecular());
    node->SetVector(zShaderState::LightAmbient, this->light.GetAmbient());
    node->SetVector(zShaderState::LightBackColor, this->light.GetBackLightColor());
    node->SetFloat(zShaderState::LightBackFactor, this->light.GetBackLightFactor());
    node->SetFloat(zShaderState::LightShadowIntensity, this->light.GetShadowIntensity());
    // A directional light gets a fixed 100000 whatever range its description holds. The box and
    // the range variable use the same value, so they agree.
    float r = (zLight::Directional == this->light.GetType()) ? 100000.0f : this->light.GetRange();
    node->SetLocalBox(bbox3(vector3(0.0f, 0.0f, 0.0f), vector3(r, r, r)));
    node->SetFloat(zShaderState::LightRange, r);
    this->renderContext.SetFlag(zRenderContext::CastShadows, this->light.GetCastShadows());
}

void
LightEntity::UpdateRenderContextVariables()
{
    Entity::UpdateRenderContextVariables();
    if (this->refLightNode.isvalid())
    {
        this->refLightNode->SetVector(zShaderState::LightDiffuse, this->light.GetDiffuse() * this->intensity);
    }
    this->renderContext.SetTransform(this->lightNodeMatrix * this->transform);
}

//------------------------------------------------------------------------------
Entity::ClipStatus
LightEntity::GetBoxClipStatus(const bbox3& box)
{
    if (zLight::Directional == this->light.GetType())
    {
        return Inside;
    }
    // point, and spot by the sphere around its cone
    vector3 c = this->transform.pos_component();
    float r = this->light.GetRange();
    if ((c.x - r < box.vmin.x) && (c.y - r < box.vmin.y) && (c.z - r < box.vmin.z) && (c.x + r > box.vmax.x) &&
        (c.y + r > box.vmax.y) && (c.z + r > box.vmax.z))
    {
        return Inside;
    }
    // Squared distance from the light to the nearest point of the box, summed per axis; an axis on
    // which the centre lies between min and max adds nothing. Range 5 at the origin and a box from
    // (3, 4, -1) to (6, 7, 1) give 9 + 16 + 0 = 25, which equals 5 * 5 and still counts as
    // Clipped.
    float d2 = 0.0f;
    const float cv[3] = { c.x, c.y, c.z };
    const float mn[3] = { box.vmin.x, box.vmin.y, box.vmin.z };
    const float mx[3] = { box.vmax.x, box.vmax.y, box.vmax.z };
    for (int i = 0; i < 3; i++)
    {
        if (cv[i] < mn[i])
        {
            d2 += (mn[i] - cv[i]) * (mn[i] - cv[i]);
        }
        else if (cv[i] > mx[i])
        {
            d2 += (cv[i] - mx[i]) * (cv[i] - mx[i]);
        }
    }
    return (d2 <= r * r) ? Clipped : Outside;
}

bool
LightEntity::TestLodVisibility()
{
    if (this->alwaysVisible || (zLight::Directional == this->light.GetType()))
    {
        return true;
    }
    if (!this->visibilityChecker.TestClusters() || !this->visibilityChecker.TestBoxes())
    {
        return false;
    }
    vector3 pos = this->transform.pos_component();
    return this->TestDistanceAndSize(pos, pos, this->light.GetRange());
}

void
LightEntity::RenderDebug()
{
    if ((zLight::Directional == this->light.GetType()) || !zGfxServer2::HasInstance())
    {
        return;
    }
    float r = this->light.GetRange();
    matrix44 m;
    m.scale(vector3(r, r, r));
    m.translate(this->transform.pos_component());
    zGfxServer2::Instance()->DrawShape(zGfxServer2::Sphere, m, vector4(1.0f, 1.0f, 0.0f, 0.05f));
}
} // namespace Graphics
