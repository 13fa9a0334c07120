#pragma once
//------------------------------------------------------------------------------
/**
    Index and size types of the containers, and the index that means
    "not found".
*/
typedef int IndexT;
typedef int SizeT;
static constexpr IndexT InvalidIndex = -1;
