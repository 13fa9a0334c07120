#pragma once
// An attribute id whose constructor from a name checks the type StringType.
#include "framework/attr/attrid.h"

namespace Attr
{
AttrDeclareTypedId(StringAttrId, StringType)
}
