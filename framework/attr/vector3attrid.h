#pragma once
// An attribute id whose constructor from a name checks the type Vector3Type.
#include "framework/attr/attrid.h"

namespace Attr
{
AttrDeclareTypedId(Vector3AttrId, Vector3Type)
}
