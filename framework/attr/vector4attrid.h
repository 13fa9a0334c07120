#pragma once
// An attribute id whose constructor from a name checks the type Vector4Type.
#include "framework/attr/attrid.h"

namespace Attr
{
AttrDeclareTypedId(Vector4AttrId, Vector4Type)
}
