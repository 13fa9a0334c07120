#pragma once
// An attribute id whose constructor from a name checks the type IntType.
#include "framework/attr/attrid.h"

namespace Attr
{
AttrDeclareTypedId(IntAttrId, IntType)
}
