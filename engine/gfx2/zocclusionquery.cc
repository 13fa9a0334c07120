//------------------------------------------------------------------------------
//  zocclusionquery.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zocclusionquery.h"

// The do-nothing fallback: the query count stays 0, so a loop over the results has no passes, and
// the status is false for any index, so no shape is skipped as hidden.
zOcclusionQuery::~zOcclusionQuery() {}
void zOcclusionQuery::Begin() {}
void zOcclusionQuery::AddShapeQuery(zGfxServer2::ShapeType, const matrix44&, const void*) {}
void zOcclusionQuery::End() {}
int zOcclusionQuery::GetNumQueries() const { return 0; }
const void* zOcclusionQuery::GetUserData(int) const { return 0; }
bool zOcclusionQuery::GetOcclusionStatus(int) { return false; }
void zOcclusionQuery::Clear() {}
