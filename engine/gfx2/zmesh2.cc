//------------------------------------------------------------------------------
//  zmesh2.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zmesh2.h"
#include "engine/kernel/zclasspackage.h"

zImplementClass("zmesh2", zMesh2, "zresource", nullptr)

//------------------------------------------------------------------------------
zMesh2::zMesh2() :
    vertexUsage(WriteOnce),
    indexUsage(WriteOnce)
{
    this->SetType(zResource::Mesh);
}

//------------------------------------------------------------------------------
zMesh2::~zMesh2()
{
}

//------------------------------------------------------------------------------
void
zMesh2::SetNumGroups(int num)
{
    z_assert(num > 0);
    z_assert(this->groups.empty());
    this->groups.resize(num);
}

//------------------------------------------------------------------------------
zMeshGroup&
zMesh2::Group(int i)
{
    z_assert((i >= 0) && (i < (int)this->groups.size()));
    return this->groups[i];
}
