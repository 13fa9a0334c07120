#pragma once
// An attribute id whose constructor from a name checks the type BoolType.
#include "framework/attr/attrid.h"

namespace Attr
{
AttrDeclareTypedId(BoolAttrId, BoolType)
}
