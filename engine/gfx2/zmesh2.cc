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
