#pragma once
//------------------------------------------------------------------------------
/**
    @class zD3D9OcclusionQuery

    Occlusion queries on the GL device: each shape is drawn with the effect
    "shaders:occlusionquery.fx" (depth tested, no colour, no depth writes)
    inside its own samples-passed query. The effect is loaded by the first
    Begin and kept; it stays the render server's current shader after End.
    Results are read without waiting: a query whose result is not there
    yet, or that the device could not create, counts as visible, so a
    hidden object is at worst drawn, never wrongly culled.
*/
#include <vector>
#include "engine/gfx2/zocclusionquery.h"
#include "engine/gfx2/zshader2.h"
#include "engine/kernel/zref.h"

class zD3D9OcclusionQuery : public zOcclusionQuery
{
public:
    zD3D9OcclusionQuery();
    void Begin() override;
    void AddShapeQuery(zGfxServer2::ShapeType type, const matrix44& model, const void* userData) override;
    void End() override;
    int GetNumQueries() const override;
    const void* GetUserData(int index) const override;
    bool GetOcclusionStatus(int index) override;
    void Clear() override;

protected:
    ~zD3D9OcclusionQuery() override;

private:
    struct Entry
    {
        unsigned query;
        const void* userData;
    };
    std::vector<Entry> queries;
    zRef<zShader2> refOcclusionShader;
    bool inBegin;
};
