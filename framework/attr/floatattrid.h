#pragma once
// An attribute id whose constructor from a name checks the type FloatType.
#include "framework/attr/attrid.h"

namespace Attr
{
AttrDeclareTypedId(FloatAttrId, FloatType)
}
