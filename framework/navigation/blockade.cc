//------------------------------------------------------------------------------
//  blockade.cc
//------------------------------------------------------------------------------
#include "framework/navigation/blockade.h"
#include <cmath>
#include "engine/gfx2/zgfxserver2.h"
#include "framework/navigation/navigationserver.h"

namespace Navigation
{
FoundationImplementClass(Navigation::Blockade, Foundation::RefCounted);
FoundationImplementClass(Navigation::BoxBlockade, Navigation::Blockade);
FoundationImplementClass(Navigation::SphereBlockade, Navigation::Blockade);

namespace
{
/// the navigation server's map, or null
Map*
CurrentMap()
{
    return NavigationServer::HasInstance() ? NavigationServer::Instance()->GetMap() : 0;
}

vector4
DebugColour(bool active)
{
    return active ? vector4(1.0f, 0.2f, 0.2f, 0.3f) : vector4(0.2f, 1.0f, 0.2f, 0.3f);
}
} // namespace

//------------------------------------------------------------------------------
Blockade::Blockade() : active(false)
{
}

/// a blockade that goes away opens what it closed
Blockade::~Blockade()
{
    // Withdraw comes first in the condition, so the nodes reopen even when no current map is left;
    // only the notice depends on one.
    if (this->Withdraw() && CurrentMap())
    {
        NavigationServer::Instance()->NotifyMapChanged();
    }
}

void
Blockade::SetTransform(const matrix44& m)
{
    // The base has no shape and covers no nodes. The box and the sphere override this to fill
    // coveredNodes and coveredMap.
    this->transform = m;
}

void
Blockade::RenderDebug()
{
}

void
Blockade::SetActive(bool b)
{
    if (b != this->active)
    {
        // The flag changes before the call because Apply reads it.
        this->active = b;
        this->Apply();
    }
}

//------------------------------------------------------------------------------
bool
Blockade::Withdraw()
{
    if (!this->appliedMap.isvalid())
    {
        return false;
    }
    // The ids in appliedNodes index this map, which may no longer be the server's current one.
    Map* map = this->appliedMap.get();
    for (int c : this->appliedNodes)
    {
        Map::Node& node = map->GetNode(c);
        if (node.blockers > 0)
        {
            node.blockers--;
        }
        // With two blockades on a node, the first withdrawal takes blockers from 2 to 1 and the
        // node stays closed; the second opens it.
        node.free = (0 == node.blockers);
        for (int j = 0; j < node.numNeighbors; j++)
        {
            Map::Node& v = map->GetNode(map->GetNeighbor(c, j));
            // An inner neighbour at 0.125 was raised to 0.375 and returns to 0.125, under the 0.2
            // limit, so it stops being border. A border node at 0.25 went to 0.5, returns to 0.25
            // and stays border.
            v.penalty -= 0.25f;
            v.border = v.penalty > 0.2f;
        }
    }
    this->appliedNodes.Clear();
    this->appliedMap = 0;
    return true;
}

/**
    Takes back what was applied, then, while active, closes the covered
    nodes of the current map (covering the region again when the map has
    changed since SetTransform) and raises the cost around them.
*/
void
Blockade::Apply()
{
    Map* map = CurrentMap();
    // Taking back first means that repeated calls don't count the same blockade twice. The result
    // is kept because switching off also has to be announced.
    bool changed = this->Withdraw();
    if (this->active && map)
    {
        // Node ids mean nothing on another map. The call is virtual, so the actual shape picks its
        // nodes anew.
        if (this->coveredMap.get_unsafe() != map)
        {
            this->SetTransform(this->transform);
        }
        for (int c : this->coveredNodes)
        {
            Map::Node& node = map->GetNode(c);
            node.blockers++;
            node.free = false;
            for (int j = 0; j < node.numNeighbors; j++)
            {
                Map::Node& v = map->GetNode(map->GetNeighbor(c, j));
                v.penalty += 0.25f;
                v.border = true;
            }
        }
        // A copy, because a later SetTransform replaces coveredNodes while Withdraw still needs
        // the ids closed here.
        this->appliedNodes = this->coveredNodes;
        this->appliedMap = map;
        changed = true;
    }
    if (changed && map)
    {
        NavigationServer::Instance()->NotifyMapChanged();
    }
}

//------------------------------------------------------------------------------
void
BoxBlockade::SetTransform(const matrix44& m)
{
    this->coveredNodes.Clear();
    this->transform = m;
    Map* map = CurrentMap();
    this->coveredMap = map;
    if (!map)
    {
        return;
    }
    // The inverse brings each node into the box's own space, where rotation and scale are gone and
    // one comparison per axis is enough.
    matrix44 inv = m;
    inv.invert();
    for (int i = 0; i < map->GetNumNodes(); i++)
    {
        vector3 q = inv.transform_coord(map->GetNode(i).position);
        // The 0.05 margin is in box units and grows with the scale: on an axis scaled by 10 the
        // box reaches 5.5 units from its centre, half a unit more than its face.
        if (std::fabs(q.x) <= 0.55f && std::fabs(q.y) <= 0.55f && std::fabs(q.z) <= 0.55f)
        {
            this->coveredNodes.Append(i);
        }
    }
}

void
BoxBlockade::RenderDebug()
{
    if (zGfxServer2::HasInstance())
    {
        zGfxServer2::Instance()->DrawShape(zGfxServer2::Box, this->transform, DebugColour(this->active));
    }
}

//------------------------------------------------------------------------------
void
SphereBlockade::SetTransform(const matrix44& m)
{
    this->coveredNodes.Clear();
    this->transform = m;
    Map* map = CurrentMap();
    this->coveredMap = map;
    if (!map)
    {
        return;
    }
    // A z row of (0, 0, 3) gives a radius of 3; the scales in the x and y rows play no part.
    float radius = m.z_component().len();
    this->coveredNodes = map->GetNodesInRadius(m.pos_component(), radius);
}

void
SphereBlockade::RenderDebug()
{
    if (zGfxServer2::HasInstance())
    {
        zGfxServer2::Instance()->DrawShape(zGfxServer2::Sphere, this->transform, DebugColour(this->active));
    }
}
} // namespace Navigation
