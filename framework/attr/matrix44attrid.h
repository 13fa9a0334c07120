#pragma once
// An attribute id whose constructor from a name checks the type Matrix44Type.
#include "framework/attr/attrid.h"

namespace Attr
{
AttrDeclareTypedId(Matrix44AttrId, Matrix44Type)
}
